#include "MetersWindowFixture.h"

#include <HostTimedFeed.h>

#include <gui/meters/VN2_PpmDetector.h>

using namespace ParamData;

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;
constexpr int vu1Page = 2, vu2Page = 3, ppmPage = 5;
// The reference level the pages are set to, and the level of the reference tone.
constexpr float referenceDb = -6.0f;

// How a host and a display interleave: the rate, the host's block and the frames (0 Hz: jittered 4-30 ms).
struct Timing
{
    double rate;
    int block;
    double frameHz;
};

juce::String describe (const Timing& t)
{
    return juce::String (t.rate) + " Hz, blocks of " + juce::String (t.block) + ", frames "
         + (t.frameHz > 0.0 ? "at " + juce::String (t.frameHz) + " Hz" : juce::String ("jittered 4-30 ms"));
}

std::vector<Timing> everyTiming()
{
    std::vector<Timing> timings;
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto block : { 64, 512, 4096, 8192 })
            for (const auto hz : { 30.0, 60.0, 144.0, 0.0 })
                timings.push_back ({ rate, block, hz });
    return timings;
}

// A tone on the left channel between two times of the signal, at the reference level plus gainDb.
HostTimedFeed::Signal leftTone (double hz, double phase = 0.3, double from = 0.0, double to = 1.0e9, double gainDb = 0.0)
{
    const auto amplitude = std::pow (10.0, (referenceDb + gainDb) / 20.0);
    return [=] (int channel, double t)
    { return channel == 0 && t >= from && t < to ? (float) (amplitude * std::sin (twoPi * hz * (t - from) + phase)) : 0.0f; };
}

// What one display frame showed: the left face's reading against the reference, and the time of the signal (s)
// that the page had taken in by then (whole hops of the processor, less the instance's latency).
struct Shown
{
    double audioSeconds;
    float db;
    double wallSeconds;
};

// The ideal movement's response to a tone switched on at t = 0, as a fraction of its steady deflection.
double idealVuRise (double t)
{
    const auto w = twoPi * 2.13, sigma = 0.81 * w, wd = w * std::sqrt (1.0 - 0.81 * 0.81);
    return 1.0 - std::exp (-sigma * t) * (std::cos (wd * t) + sigma / wd * std::sin (wd * t));
}

double deflectionOf (float db)
{
    return std::pow (10.0, (double) db / 20.0);
}
} // namespace

class VuPpmHostTimedTest : public MetersWindowFixture
{
protected:
    void SetUp() override
    {
        for (const auto id : { vu1WindowMeterReferenceLevel, vu2WindowMeterReferenceLevel, ppmWindowMeterReferenceLevel })
            setNa (id, (int) referenceDb);
    }

    // A fresh page of the type, fed by a host with the timing; every frame's reading lands in `shown`.
    std::unique_ptr<HostTimedFeed> start (int pageType, const Timing& timing)
    {
        // Another page first, so the faces start from rest.
        setNa (windowMeterType, 0);
        setNa (windowMeterType, pageType);
        auto& page = needlePage();
        auto source = std::make_unique<ManualFrameSource>();
        auto* frames = source.get();
        page.setFrameSource (std::move (source));
        page.setClock (clock.function());

        auto feed = std::make_unique<HostTimedFeed> (*instance, clock, timing.rate, timing.block);
        feed->prepare();
        if (timing.frameHz > 0.0)
            feed->setFrameRate (timing.frameHz);
        else
            feed->setJitteredFrames (4.0, 30.0);

        shown.clear();
        feed->onFrame = [this, frames, &page, f = feed.get()]
        {
            frames->step();
            const auto hop = (juce::int64) page.processor.hopSize;
            const auto taken = f->samplesPlayed() / hop * hop - instance->getLatencySamples();
            const auto& face = *page.faces[0];
            shown.push_back ({ (double) taken / f->sampleRate, face.levelDb + face.refOffsetDb, f->now() });
        };
        return feed;
    }

    ManualClock clock;
    std::vector<Shown> shown;
};

TEST_F (VuPpmHostTimedTest, TheVuHoldsTheReferenceToneStillAndRisesAsAStandardIndicator)
{
    const auto timings = everyTiming();
    for (size_t row = 0; row < timings.size(); ++row)
    {
        const auto& timing = timings[row];
        // Both designs share the movement: they take the rows in turn.
        const auto page = row % 2 == 0 ? vu1Page : vu2Page;
        SCOPED_TRACE (describe (timing) + (page == vu1Page ? ", VU 1" : ", VU 2"));
        auto feed = start (page, timing);
        feed->play (1.2, leftTone (1000.0));

        double highest = 0.0, lastBelow = 0.0, firstAbove = 10.0;
        bool sawThePeak = false;
        for (const auto& [t, db, wall] : shown)
        {
            const auto d = deflectionOf (db);
            if (t >= 0.8)
            {
                EXPECT_NEAR (db, 0.0f, 0.1f) << "at " << t << " s of audio";
            }
            if (t > 0.05)
            {
                EXPECT_NEAR (d, idealVuRise (t), 0.01) << "the movement at " << t << " s of audio";
            }

            highest = std::max (highest, d);
            sawThePeak = sawThePeak || (t >= 0.37 && t <= 0.44);
            if (d < 0.99)
                lastBelow = std::max (lastBelow, t);
            else
                firstAbove = std::min (firstAbove, t);
        }

        EXPECT_LE (lastBelow, 0.33) << "99 % by 330 ms";
        EXPECT_GE (firstAbove, 0.27) << "not before 270 ms";
        EXPECT_LE (highest, 1.015) << "overshoot";
        if (sawThePeak)
        {
            EXPECT_GE (highest, 1.010) << "overshoot";
        }
    }
}

namespace
{
struct PhaseRow
{
    int page;
    Timing timing;
    float tolerance;
};
} // namespace

TEST_F (VuPpmHostTimedTest, ATonesReadingDoesNotDependOnItsPhaseOrFrequency)
{
    // The rates each with another host and display, so the table stays short.
    const PhaseRow rows[] = { { vu1Page, { 44100.0, 8192, 30.0 }, 0.3f }, { vu2Page, { 48000.0, 512, 0.0 }, 0.3f },
                              { vu1Page, { 96000.0, 64, 144.0 }, 0.3f },  { ppmPage, { 44100.0, 4096, 60.0 }, 0.5f },
                              { ppmPage, { 48000.0, 64, 0.0 }, 0.5f },    { ppmPage, { 96000.0, 8192, 30.0 }, 0.5f } };
    for (const auto& row : rows)
    {
        const auto rate = row.timing.rate;
        const auto seconds = row.page == ppmPage ? 0.4 : 0.9;
        const auto readingOf = [&] (double hz, double phase)
        {
            auto feed = start (row.page, row.timing);
            feed->play (seconds, leftTone (hz, phase));
            return shown.back().db;
        };

        const auto reference = readingOf (1000.0, 0.0);
        for (const auto hz : { 40.0, 1000.0, 10000.0, rate / 4.0, rate / 3.0 })
            for (const auto phase : { 0.0, 0.4, 0.9, 1.3 })
            {
                SCOPED_TRACE (describe (row.timing) + (row.page == ppmPage ? ", PPM, " : ", VU, ") + juce::String (hz) + " Hz at phase "
                              + juce::String (phase));
                EXPECT_NEAR (readingOf (hz, phase), reference, row.tolerance);
            }
    }
}

TEST_F (VuPpmHostTimedTest, ThePpmHoldsASteadyToneReadsABurstAndReturnsInAudioTime)
{
    // A 10 ms burst, a pause, a steady tone, then silence for the return.
    const auto burstAt = 0.05, toneFrom = 0.5, toneTo = 1.0;
    const auto burst = leftTone (5000.0, 0.3, burstAt, burstAt + 0.010);
    const auto tone = leftTone (5000.0, 0.3, toneFrom, toneTo);
    const HostTimedFeed::Signal signal = [&] (int c, double t) { return burst (c, t) + tone (c, t); };

    for (const auto& timing : everyTiming())
    {
        SCOPED_TRACE (describe (timing));
        auto feed = start (ppmPage, timing);
        feed->play (toneTo + 3.15, signal);

        float burstReading = -200.0f;
        std::vector<float> steady;
        for (const auto& [t, db, wall] : shown)
        {
            if (t < toneFrom)
                burstReading = std::max (burstReading, db);
            else if (t >= toneFrom + 0.2 && t <= toneTo)
                steady.push_back (db);
        }
        ASSERT_FALSE (steady.empty());
        const auto steadyReading = steady.back();
        EXPECT_NEAR (steadyReading, 0.0f, 0.1f) << "the reference tone points at \"4\"";
        for (const auto db : steady)
            EXPECT_NEAR (db, steadyReading, 0.1f) << "a steady tone stands still";
        EXPECT_NEAR (burstReading - steadyReading, -2.0f, 0.5f) << "10 ms burst";

        const auto crossing = std::find_if (shown.begin(), shown.end(),
                                            [&] (const Shown& s) { return s.audioSeconds > toneTo && s.db <= steadyReading - 24.0f; });
        ASSERT_NE (crossing, shown.end()) << "24 dB down";
        EXPECT_NEAR (crossing->audioSeconds - toneTo, 2.8, 0.3) << "24 dB in 2.8 s of audio";
    }
}

TEST_F (VuPpmHostTimedTest, WhenTheHostStopsTheNeedlesWaitABlockAndTwoFramesThenFall)
{
    struct Row
    {
        int page;
        Timing timing;
    };
    const Row rows[] = { { ppmPage, { 44100.0, 8192, 30.0 } }, { ppmPage, { 48000.0, 64, 144.0 } }, { ppmPage, { 96000.0, 4096, 0.0 } },
                         { vu1Page, { 48000.0, 8192, 60.0 } }, { vu2Page, { 44100.0, 512, 0.0 } } };
    for (const auto& [pageType, timing] : rows)
    {
        SCOPED_TRACE (describe (timing) + (pageType == ppmPage ? ", PPM" : ", VU"));
        auto feed = start (pageType, timing);
        feed->play (1.0, leftTone (1000.0));
        const auto framesBefore = shown.size();
        feed->stop (2.0);
        ASSERT_GT (shown.size(), framesBefore);

        // The quiet begins with the frame that took the host's last block in.
        const auto lastAudio = shown.back().audioSeconds;
        const auto first = std::find_if (shown.begin(), shown.end(), [&] (const Shown& s) { return s.audioSeconds == lastAudio; });
        const auto top = first->db;
        const auto quietFrom = first->wallSeconds;

        // However long the host's blocks, the needle stands still for one of them: the host may still be playing.
        const auto blockSeconds = timing.block / timing.rate;
        const auto longestFrame = timing.frameHz > 0.0 ? 1.0 / timing.frameHz : 0.030;
        const auto shortestWait = std::max (0.1, blockSeconds);
        const auto longestWait = std::max (0.1, blockSeconds + 2.0 * longestFrame);
        for (auto k = first; k != shown.end() && k->wallSeconds <= quietFrom + shortestWait; ++k)
            EXPECT_NEAR (k->db, top, 0.02f) << k->wallSeconds - quietFrom << " s into the quiet";

        // Then it falls as over silence, by the time beyond the wait.
        const auto last = shown.back().db;
        if (pageType == ppmPage)
        {
            const auto rate = (float) VN2_PpmDetector::returnDbPerSecond;
            const auto quiet = shown.back().wallSeconds - quietFrom;
            EXPECT_LE (last, top - rate * (float) (quiet - longestWait) + 0.02f);
            EXPECT_GE (last, top - rate * (float) (quiet - shortestWait) - 0.02f);
        }
        else
        {
            EXPECT_LT (last, -40.0f) << "at rest";
        }
    }
}
