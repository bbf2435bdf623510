#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"

#include <thread>

namespace
{
int held (const QF_OSC_Processor& p)
{
    return p.ring.getNumReady();
}

std::vector<float> chunkOf (const QF_OSC_Processor& p)
{
    const auto* samples = p.chunkBuffer.getReadPointer (0);
    return { samples, samples + p.chunkBuffer.getNumSamples() };
}

std::vector<float> rampValues (int64_t from, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back (RampSource::valueAt (0, from + i));
    return values;
}
} // namespace

TEST (OscProcessor, ChunkIsFiveMillisecondsAndTheFifoEightChunks)
{
    struct Row
    {
        double rate;
        int chunk;
    };
    for (const auto& row : { Row { 48000.0, 240 }, Row { 44100.0, 220 }, Row { 96000.0, 480 },
                             Row { 22050.0, 110 }, Row { 8000.0, 40 }, Row { 100.0, 1 } })
    {
        SCOPED_TRACE (row.rate);
        QF_OSC_Processor p;
        p.prepareToPlay (row.rate);
        EXPECT_EQ (p.chunkSize, row.chunk);
        EXPECT_EQ (p.ring.getSize(), 8 * row.chunk);
        EXPECT_EQ (p.fifoBuffer.getNumSamples(), 8 * row.chunk);
        EXPECT_EQ (p.chunkBuffer.getNumSamples(), row.chunk);
        EXPECT_EQ (p.sampleRate, (float) row.rate);
    }

    QF_OSC_Processor fresh;
    EXPECT_EQ (fresh.chunkSize, 220);
    EXPECT_EQ (fresh.sampleRate, 44100.0f);
    EXPECT_FALSE (fresh.enabled.load());
    EXPECT_FALSE (fresh.readChunk());
}

TEST (OscProcessor, WritesChannelZeroOnlyWhileEnabled)
{
    QF_OSC_Processor p;
    p.prepareToPlay (48000.0);
    RampSource ramp (300);

    p.addBuffer (ramp.next (300));
    EXPECT_EQ (held (p), 0);

    p.enabled = true;
    p.addBuffer (ramp.next (300));
    EXPECT_EQ (held (p), 300);
    ASSERT_TRUE (p.readChunk());
    EXPECT_EQ (chunkOf (p), rampValues (300, 240));
    EXPECT_FALSE (p.readChunk()); // 60 left, less than a chunk
}

TEST (OscProcessor, AChunkThatWrapsTheFifoIsReadInTimeOrder)
{
    QF_OSC_Processor p;
    p.prepareToPlay (48000.0);
    p.enabled = true;

    // Chunks taken one after another never straddle the end (the FIFO is eight of them), so bring both indices
    // to 100 samples before the end: fill up to there and drop what waits.
    RampSource ramp (p.ring.getSize());
    p.addBuffer (ramp.next (p.ring.getSize() - 100));
    p.ring.skipAll();
    ASSERT_EQ (p.ring.getReadIndex(), p.ring.getSize() - 100);

    p.addBuffer (ramp.next (240));
    EXPECT_EQ (p.ring.getWriteIndex(), 140);

    ASSERT_TRUE (p.readChunk());
    EXPECT_EQ (chunkOf (p), rampValues (p.ring.getSize() - 100, 240));
    EXPECT_EQ (p.ring.getReadIndex(), 140);
}

TEST (OscProcessor, AFullFifoDropsNewAudio)
{
    QF_OSC_Processor p;
    p.prepareToPlay (48000.0);
    p.enabled = true;
    RampSource ramp (4000);
    p.addBuffer (ramp.next (4000));
    EXPECT_EQ (held (p), p.ring.getCapacity());

    for (int chunk = 0; chunk < 7; ++chunk)
        ASSERT_TRUE (p.readChunk());
    EXPECT_EQ (chunkOf (p), rampValues (6 * 240, 240));
    EXPECT_FALSE (p.readChunk()); // 239 left
}

TEST (OscProcessor, SegmentPeaksKeepTheSignOfTheStrongestSample)
{
    QF_OSC_Processor p;
    p.prepareToPlay (48000.0);
    p.enabled = true;

    // Segment i covers round(2.4 i) and the sample after it.
    juce::AudioBuffer<float> block (1, 240);
    block.clear();
    block.setSample (0, 0, 0.25f);   // segment 0: +0.25 against -0.1
    block.setSample (0, 1, -0.1f);
    block.setSample (0, 2, -0.75f);  // segment 1 starts at round(2.4) = 2
    block.setSample (0, 3, 0.5f);
    block.setSample (0, 5, 0.6f);    // segment 2 starts at round(4.8) = 5
    block.setSample (0, 6, -0.6f);   // as strong: the positive one wins
    block.setSample (0, 4, 0.9f);    // between segments 1 and 2: nobody's
    block.setSample (0, 238, -0.3f); // segment 99 starts at round(237.6) = 238
    p.addBuffer (block);

    std::vector<float> peaks (100, 99.0f);
    ASSERT_TRUE (p.readChunk (peaks.data(), 100));
    EXPECT_EQ (peaks[0], 0.25f);
    EXPECT_EQ (peaks[1], -0.75f);
    EXPECT_EQ (peaks[2], 0.6f);
    EXPECT_EQ (peaks[3], 0.0f);
    EXPECT_EQ (peaks[99], -0.3f);

    QF_OSC_Processor silent;
    silent.prepareToPlay (48000.0);
    QF_OSC_Processor::findSegmentPeaks (silent.chunkBuffer, peaks.data(), 100);
    EXPECT_EQ (std::count (peaks.begin(), peaks.end(), 0.0f), 100);
}

TEST (OscProcessor, AtLowRatesEverySegmentStillHoldsASample)
{
    for (const auto rate : { 16000.0, 11025.0, 8000.0, 1000.0 })
    {
        SCOPED_TRACE (rate);
        QF_OSC_Processor p;
        p.prepareToPlay (rate);
        p.enabled = true;
        ASSERT_LT (p.chunkSize, 100);

        // Every sample distinct and positive: each peak must be one of the chunk's own samples.
        RampSource ramp (p.chunkSize);
        p.addBuffer (ramp.next (p.chunkSize));

        std::vector<float> peaks (100, 0.0f);
        ASSERT_TRUE (p.readChunk (peaks.data(), 100));
        for (int i = 0; i < 100; ++i)
        {
            EXPECT_GE (peaks[(size_t) i], 1.0f) << "segment " << i;
            EXPECT_LE (peaks[(size_t) i], (float) p.chunkSize) << "segment " << i;
        }
        EXPECT_EQ (peaks.back(), (float) p.chunkSize);
        EXPECT_TRUE (std::is_sorted (peaks.begin(), peaks.end()));
    }
}

TEST (OscProcessorConcurrency, AudioWritesWhileTheViewReadsAndTheHostPreparesAgain)
{
    QF_OSC_Processor p;
    p.prepareToPlay (48000.0);
    p.enabled = true;

    std::atomic<bool> stop { false };
    std::atomic<int> preparations { 0 };

    // The host thread: blocks of random size, paced so that nothing is dropped, and now and then a new rate
    // (the audio thread is idle while the host prepares, so the same thread does both).
    std::thread host ([&]
    {
        std::mt19937 random (11);
        std::uniform_int_distribution<int> sizes (1, 1024);
        RampSource ramp (1024, 1);
        const double rates[] = { 44100.0, 48000.0, 96000.0, 32000.0 };
        for (int block = 1; ! stop.load(); ++block)
        {
            if (block % 500 == 0)
            {
                p.prepareToPlay (rates[block / 500 % 4]);
                ramp.restart();
                ++preparations;
            }

            const auto n = sizes (random);
            while (! stop.load() && p.ring.getFreeSpace() < n)
                std::this_thread::yield();
            p.addBuffer (ramp.next (n));
        }
    });

    // The view: the peaks of every chunk it gets rise through one short run of one stream, so no chunk mixes
    // two preparations, leaves a gap or comes out of order.
    int chunks = 0, broken = 0;
    std::vector<float> peaks (100);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 1000.0 * stressSeconds();
    while (juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        if (! p.readChunk (peaks.data(), 100))
            continue;
        ++chunks;
        broken += ! std::is_sorted (peaks.begin(), peaks.end()) || peaks.front() < 1.0f
                  || peaks.back() - peaks.front() >= 480.0f;
    }

    stop = true;
    host.join();
    EXPECT_GT (chunks, 100);
    EXPECT_GT (preparations.load(), 0);
    EXPECT_EQ (broken, 0);
}
