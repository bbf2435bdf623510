#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"

namespace
{
enum class Kind { rms, kmeter, vscope };

std::unique_ptr<QF_DspProcessor> makeProcessor (Kind kind)
{
    switch (kind)
    {
        case Kind::rms:    return std::make_unique<QF_RmsProcessor>();
        case Kind::kmeter: return std::make_unique<QF_KMeterProcessor>();
        case Kind::vscope: return std::make_unique<QF_VScopeProcessor>();
    }
    return {};
}

const char* nameOf (Kind kind)
{
    switch (kind)
    {
        case Kind::rms:    return "rms";
        case Kind::kmeter: return "kmeter";
        case Kind::vscope: return "vscope";
    }
    return "?";
}

void PrintTo (Kind kind, std::ostream* os)
{
    *os << nameOf (kind);
}

int heldSamples (const QF_DspProcessor& p)
{
    return p.ring.getNumReady();
}
} // namespace

TEST (DspProcessor, SizesFollowTheRateTheBlockSizeAndTheWindow)
{
    struct Row
    {
        Kind kind;
        double rate;
        int block;
        int sampleRate, hop, windowLength, numWindows, fifoSize;
    };

    const std::vector<Row> rows {
        { Kind::rms, 48000.0, 512, 48000, 800, 14400, 18, 3200 },
        { Kind::rms, 48000.0, 800, 48000, 800, 14400, 18, 3200 },
        { Kind::rms, 48000.0, 801, 48000, 800, 14400, 18, 3204 },
        { Kind::kmeter, 48000.0, 512, 48000, 800, 28800, 36, 3200 },
        { Kind::vscope, 48000.0, 512, 48000, 800, 2400, 3, 12800 },
        { Kind::vscope, 48000.0, 1024, 48000, 800, 2400, 3, 16384 },
        { Kind::rms, 44100.0, 512, 44100, 735, 13230, 18, 2940 },
        { Kind::kmeter, 44100.0, 512, 44100, 735, 26460, 36, 2940 },
        { Kind::vscope, 44100.0, 512, 44100, 735, 2205, 3, 11760 },
        { Kind::rms, 96000.0, 64, 96000, 1600, 28800, 18, 6400 },
        { Kind::rms, 47999.6, 512, 48000, 800, 14400, 18, 3200 },
        // Rates where the nominal window is not a whole number of hops get the nearest whole number.
        { Kind::rms, 32000.0, 512, 32000, 533, 18 * 533, 18, 2132 },
        { Kind::kmeter, 32000.0, 512, 32000, 533, 36 * 533, 36, 2132 },
        { Kind::vscope, 32000.0, 512, 32000, 533, 3 * 533, 3, 8528 },
        { Kind::rms, 22050.0, 512, 22050, 368, 18 * 368, 18, 2048 }, // hop 367.5 rounds to even
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (nameOf (row.kind)) + " at " + std::to_string (row.rate) + " Hz, block "
                      + std::to_string (row.block));
        auto p = makeProcessor (row.kind);
        p->prepareToPlay (row.rate, row.block, 2);

        EXPECT_EQ (p->sampleRate, row.sampleRate);
        EXPECT_EQ (p->hopSize, row.hop);
        EXPECT_EQ (p->windowLength, row.windowLength);
        EXPECT_EQ (p->ring.getSize(), row.fifoSize);
        EXPECT_EQ (p->blockSize, row.block);
        EXPECT_EQ (p->numChannels, 2);
        EXPECT_EQ ((int) p->windows.size(), row.numWindows);
        ASSERT_EQ ((int) p->windowWritePositions.size(), row.numWindows);
        for (int k = 0; k < row.numWindows; ++k)
            EXPECT_EQ (p->windowWritePositions[(size_t) k], k * row.hop);
        EXPECT_EQ (p->fifoBuffer.getNumSamples(), row.fifoSize);
        EXPECT_EQ (p->outputBuffer.getNumSamples(), row.windowLength);
        EXPECT_EQ (p->windows.front().getNumSamples(), row.windowLength);
    }

    EXPECT_EQ (QF_VScopeProcessor().windowLength, 800);
}

TEST (DspProcessor, NothingToReadUntilOneHopHasArrivedThenTheWindowEndsWithIt)
{
    for (auto kind : { Kind::rms, Kind::kmeter, Kind::vscope })
    {
        SCOPED_TRACE (nameOf (kind));
        auto p = makeProcessor (kind);
        EXPECT_FALSE (p->readBuffer()); // never prepared

        p->prepareToPlay (48000.0, 512, 2);
        RampSource ramp (512);
        EXPECT_FALSE (p->readBuffer());

        p->addBuffer (ramp.next (500));
        EXPECT_FALSE (p->readBuffer());
        EXPECT_EQ (heldSamples (*p), 500);

        p->addBuffer (ramp.next (500));
        ASSERT_TRUE (p->readBuffer());
        EXPECT_EQ (heldSamples (*p), 200);
        // A full window: silence, then the first hop at its end.
        EXPECT_EQ (firstMismatch (p->outputBuffer, 800, p->windowLength), -1);
        EXPECT_FALSE (p->readBuffer());
    }
}

TEST (DspProcessor, ABlockLargerThanTheFreeSpaceFillsTheFifoAndTheRestIsLost)
{
    QF_RmsProcessor p;
    p.prepareToPlay (48000.0, 512, 2);
    RampSource ramp (4000);

    p.addBuffer (ramp.next (3000));
    p.addBuffer (ramp.next (1000)); // 199 of these fit
    EXPECT_EQ (heldSamples (p), p.ring.getCapacity());
    p.addBuffer (ramp.next (10));
    EXPECT_EQ (heldSamples (p), p.ring.getCapacity());

    // Three hops of what was kept; position 3199 onward never went in.
    for (int hop = 1; hop <= 3; ++hop)
        ASSERT_TRUE (p.readBuffer());
    EXPECT_EQ (firstMismatch (p.outputBuffer, 2400, p.windowLength), -1);

    // Room again: the next block lands right after the kept audio, so the stream shows the gap.
    p.addBuffer (ramp.next (800));
    ASSERT_TRUE (p.readBuffer());
    const auto end = p.windowLength;
    EXPECT_EQ (p.outputBuffer.getSample (0, end - 800), 2401.0f);
    EXPECT_EQ (p.outputBuffer.getSample (0, end - 2), 3199.0f);
    EXPECT_EQ (p.outputBuffer.getSample (0, end - 1), 4011.0f);
}

TEST (DspProcessor, BlocksWithOtherChannelCountsStayInRange)
{
    QF_RmsProcessor p;
    p.prepareToPlay (48000.0, 512, 2);

    juce::AudioBuffer<float> mono (1, 400), wide (4, 400), empty (2, 0);
    mono.clear();
    wide.clear();
    for (int i = 0; i < 400; ++i)
    {
        mono.setSample (0, i, 0.5f);
        for (int c = 0; c < 4; ++c)
            wide.setSample (c, i, (float) (c + 1));
    }

    p.addBuffer (mono);  // the missing channel reads as silence
    p.addBuffer (wide);  // the extra channels are ignored
    p.addBuffer (empty);
    ASSERT_TRUE (p.readBuffer());

    const auto end = p.windowLength;
    EXPECT_EQ (p.outputBuffer.getSample (0, end - 800), 0.5f);
    EXPECT_EQ (p.outputBuffer.getSample (1, end - 800), 0.0f);
    EXPECT_EQ (p.outputBuffer.getSample (0, end - 1), 1.0f);
    EXPECT_EQ (p.outputBuffer.getSample (1, end - 1), 2.0f);

    // A processor prepared for more channels than any block has.
    QF_VScopeProcessor many;
    many.prepareToPlay (48000.0, 512, 6);
    many.addBuffer (mono);
    many.addBuffer (mono);
    ASSERT_TRUE (many.readBuffer());
    EXPECT_EQ (many.outputBuffer.getNumChannels(), 6);
    EXPECT_EQ (many.outputBuffer.getSample (0, many.windowLength - 1), 0.5f);
    EXPECT_EQ (many.outputBuffer.getSample (5, many.windowLength - 1), 0.0f);
}

TEST (DspProcessor, ABlockMarkedClearOverwritesOlderAudioWithSilence)
{
    QF_RmsProcessor p;
    p.prepareToPlay (48000.0, 512, 1);

    // Four hops go once round the whole FIFO, so every slot holds audio.
    juce::AudioBuffer<float> loud (1, 800), silent (1, 800);
    for (int i = 0; i < 800; ++i)
        loud.setSample (0, i, 1.0f);
    silent.clear();
    for (int hop = 0; hop < 4; ++hop)
    {
        p.addBuffer (loud);
        ASSERT_TRUE (p.readBuffer());
    }

    p.addBuffer (silent);
    ASSERT_TRUE (p.readBuffer());
    EXPECT_EQ (p.outputBuffer.getMagnitude (0, p.windowLength - 800, 800), 0.0f);
    EXPECT_EQ (p.outputBuffer.getSample (0, p.windowLength - 801), 1.0f);
}

TEST (DspProcessor, PreparingAgainEmptiesTheFifoAndSilencesTheOutput)
{
    QF_RmsProcessor p;
    p.prepareToPlay (48000.0, 512, 2);
    RampSource ramp (2000);
    p.addBuffer (ramp.next (2000));
    ASSERT_TRUE (p.readBuffer());

    p.prepareToPlay (44100.0, 512, 2);
    EXPECT_EQ (heldSamples (p), 0);
    EXPECT_FALSE (p.readBuffer());
    EXPECT_EQ (p.outputBuffer.getMagnitude (0, p.windowLength), 0.0f);

    ramp.restart();
    p.addBuffer (ramp.next (735));
    ASSERT_TRUE (p.readBuffer());
    EXPECT_EQ (firstMismatch (p.outputBuffer, 735, p.windowLength), -1);
}

// Every window handed to the face holds exactly the newest windowLength samples, with random block sizes and a
// display that runs slower than, at, or faster than the hop rate.
class DspProcessorRamp : public ::testing::TestWithParam<std::tuple<Kind, double, double>>
{
};

TEST_P (DspProcessorRamp, EveryWindowIsTheNewestAudio)
{
    const auto [kind, rate, frameHz] = GetParam();
    auto p = makeProcessor (kind);
    p->prepareToPlay (rate, 4096, 2);

    RecordingVisualiser face (*p);
    face.setVisible (true);

    int64_t consumed = 0;
    int64_t badWindows = 0, firstBadAt = -1;
    face.onHop = [&] (juce::AudioBuffer<float>& window)
    {
        consumed += p->hopSize;
        if (firstMismatch (window, consumed, p->windowLength) >= 0 && badWindows++ == 0)
            firstBadAt = consumed;
    };

    std::mt19937 random (1234);
    std::uniform_int_distribution<int> blockSizes (1, 4096);
    RampSource ramp (4096);
    const auto totalSamples = (int64_t) (rate * 1.5);
    const auto samplesPerFrame = rate / frameHz;
    int64_t frame = 1;

    while (ramp.produced < totalSamples)
    {
        p->addBuffer (ramp.next (blockSizes (random)));

        // The frames that fall while this block plays out.
        for (; (double) frame * samplesPerFrame < (double) ramp.produced; ++frame)
            face.frameAt ((double) frame * 1000.0 / frameHz);
    }
    face.frameAt ((double) frame * 1000.0 / frameHz);

    EXPECT_EQ (badWindows, 0) << "first bad window ends at " << firstBadAt;
    EXPECT_EQ (consumed, ramp.produced / p->hopSize * p->hopSize) << "audio was dropped";
    EXPECT_EQ (face.hopsSeen, ramp.produced / p->hopSize);
}

INSTANTIATE_TEST_SUITE_P (RatesAndDisplays, DspProcessorRamp,
                          ::testing::Combine (::testing::Values (Kind::rms, Kind::kmeter, Kind::vscope),
                                              ::testing::Values (32000.0, 44100.0, 48000.0, 96000.0),
                                              ::testing::Values (30.0, 60.0, 144.0)),
                          [] (const auto& info)
                          {
                              return std::string (nameOf (std::get<0> (info.param))) + "_"
                                     + std::to_string ((int) std::get<1> (info.param)) + "Hz_"
                                     + std::to_string ((int) std::get<2> (info.param)) + "fps";
                          });
