#include "LufsTestSignals.h"

using namespace lufs_test;

namespace
{
constexpr double ebuTolerance = 0.1;

// How the audio arrives and how often the worker gets to it.
struct Host
{
    int blockSize;
    double stepSeconds;
};

std::vector<Host> hosts()
{
    std::vector<Host> all;
    for (const auto step : { 0.1, 1.0 })
        for (const auto block : { 64, 512, 4096, 8192, 16384 })
            all.push_back ({ block, step });
    return all;
}

juce::String describe (double rate, const Host& host)
{
    return juce::String (rate) + " Hz, blocks of " + juce::String (host.blockSize) + ", worker every "
           + juce::String (host.stepSeconds) + " s";
}

// Every reading of the worker's steps over the whole signal, the last one taken after the end.
Feeder& measure (Measurement& run, const juce::AudioBuffer<float>& signal, double rate, const Host& host)
{
    run.feeder.stepSamples = (int) std::lround (host.stepSeconds * rate);
    run.feed (signal, host.blockSize);
    run.feeder.step();
    EXPECT_EQ (run.feeder.dropped, 0);
    return run.feeder;
}

// Burst k of the EBU maxima tests starts k x 20 ms later than burst 0 relative to its segment, so it falls at every
// position between two 100 ms hops.
double burstLead (int k)
{
    return 0.02 * k;
}
} // namespace

// Tech 3341 cases 10 and 13: one tone burst at -23 LUFS, 3 s or 0.4 s long, in 20 positions; its maximum short-term
// or momentary loudness reads -23. Two more positions fall between the 10 ms slices of the sliding windows.
TEST (LufsMaxima, EbuTech3341Cases10And13ABurstAnywhereReadsItsLevel)
{
    struct Case
    {
        const char* name;
        double length;
        double expectedShortTerm;
    };

    const std::vector<Case> cases { { "case 10", 3.0, -23.0 },
                                    // The 3 s window holds the whole 0.4 s burst and silence.
                                    { "case 13", 0.4, -23.0 + 10.0 * std::log10 (0.4 / 3.0) } };
    std::vector<double> leads;
    for (int k = 0; k < 20; ++k)
        leads.push_back (burstLead (k));
    leads.push_back (0.005);
    leads.push_back (0.0137);

    for (const auto& c : cases)
    {
        for (const auto rate : { 44100.0, 48000.0 })
        {
            for (const auto lead : leads)
            {
                const auto signal = tone (rate, { { silenceDb, lead }, { -23.0, c.length }, { silenceDb, 0.25 } });

                for (const auto& host : hosts())
                {
                    SCOPED_TRACE (juce::String (c.name) + ", burst after " + juce::String (lead) + " s at "
                                  + describe (rate, host));
                    Measurement run (rate, 2, host.blockSize);
                    const auto last = measure (run, signal, rate, host).readings.back();
                    EXPECT_NEAR (last.maxMomentary, -23.0, ebuTolerance);
                    EXPECT_NEAR (last.maxShortTerm, c.expectedShortTerm, ebuTolerance);
                }
            }
        }
    }
}

// Tech 3341 cases 11 and 14: 20 segments, burst k at -38 + k LUFS in its own position; after each burst the maximum
// reads that burst's level. The readings in the gap after a burst are checked wherever the worker stepped there.
TEST (LufsMaxima, EbuTech3341Cases11And14SuccessiveBurstsReadTheirLevels)
{
    struct Case
    {
        const char* name;
        double segment, length;
        bool shortTerm;
    };

    for (const auto& c : { Case { "case 11", 6.0, 3.0, true }, Case { "case 14", 0.8, 0.4, false } })
    {
        for (const auto rate : { 44100.0, 48000.0 })
        {
            std::vector<Segment> segments;
            std::vector<std::int64_t> starts, ends;

            for (int k = 0; k < 20; ++k)
            {
                const auto lead = burstLead (k);
                segments.push_back ({ silenceDb, lead });
                segments.push_back ({ -38.0 + k, c.length });
                segments.push_back ({ silenceDb, c.segment - lead - c.length });
                starts.push_back (std::llround ((k * c.segment + lead) * rate));
                ends.push_back (starts.back() + std::llround (c.length * rate));
            }

            const auto signal = tone (rate, segments);

            for (const auto& host : hosts())
            {
                SCOPED_TRACE (juce::String (c.name) + " at " + describe (rate, host));
                Measurement run (rate, 2, host.blockSize);
                const auto& readings = measure (run, signal, rate, host).readings;
                const auto maximum = [&] (const Reading& r) { return c.shortTerm ? r.maxShortTerm : r.maxMomentary; };
                int seen = 0;

                for (int k = 0; k < 20; ++k)
                {
                    const auto next = k + 1 < 20 ? starts[(size_t) k + 1] : std::numeric_limits<std::int64_t>::max();
                    const Reading* between = nullptr;
                    for (const auto& r : readings)
                        if (r.samplesMeasured >= ends[(size_t) k] && r.samplesMeasured <= next)
                            between = &r;

                    if (between != nullptr)
                    {
                        EXPECT_NEAR (maximum (*between), -38.0 + k, ebuTolerance) << "burst " << k;
                        ++seen;
                    }
                }

                // Wherever the gap outlasts a step of the worker plus a block and a hop, every burst is seen.
                const auto gap = c.segment - c.length + 0.02;
                if (gap > host.stepSeconds + host.blockSize / rate + 0.1)
                {
                    EXPECT_EQ (seen, 20);
                }
                EXPECT_NEAR (maximum (readings.back()), -19.0, ebuTolerance);
            }
        }
    }
}

// The maxima rise with every louder window and never fall; the published values stay at their 100 ms cadence.
TEST (LufsMaxima, NeverBelowAPublishedValueAndNeverFalling)
{
    Measurement run (48000.0);
    PinkishNoise left (5), right (6);
    juce::AudioBuffer<float> noise (2, 48000 * 12);
    for (int n = 0; n < noise.getNumSamples(); ++n)
    {
        // A level that swells and fades every few seconds.
        const auto gain = 0.3f * (1.1f + (float) std::sin (n * juce::MathConstants<double>::twoPi / (3.7 * 48000.0)));
        noise.setSample (0, n, gain * left.next());
        noise.setSample (1, n, gain * right.next());
    }

    const auto& readings = run.feed (noise).readings;
    ASSERT_EQ (readings.size(), 120u);
    float highestMomentary = -300.0f, highestShortTerm = -300.0f;

    for (size_t hop = 0; hop < readings.size(); ++hop)
    {
        const auto& r = readings[hop];
        highestMomentary = juce::jmax (highestMomentary, r.momentary);
        highestShortTerm = juce::jmax (highestShortTerm, r.shortTerm);
        ASSERT_GE (r.maxMomentary, highestMomentary) << hop;
        ASSERT_GE (r.maxShortTerm, highestShortTerm) << hop;
        if (hop > 0)
        {
            ASSERT_GE (r.maxMomentary, readings[hop - 1].maxMomentary) << hop;
            ASSERT_GE (r.maxShortTerm, readings[hop - 1].maxShortTerm) << hop;
        }
    }

    // Steps of 10 ms find windows louder than the hops show.
    EXPECT_GT (readings.back().maxMomentary, highestMomentary);
    EXPECT_LT (readings.back().maxMomentary, highestMomentary + 1.0f);
}

// What each reset of the loudness page clears of the three maxima. The read-out's SHORT clears the maxima beside the
// bars with its own; INTEGRATED and RANGE leave them; each maximum's box clears its own. A cleared maximum reads
// -300 at once and then follows only what comes after the reset.
TEST (LufsMaxima, EachResetClearsTheMaximaItNames)
{
    struct Case
    {
        const char* name;
        void (VN2_LufsCalculator::*reset)();
        bool momentary, shortTerm, truePeak;
    };

    const std::vector<Case> cases {
        { "all", &VN2_LufsCalculator::resetAll, true, true, true },
        { "SHORT", &VN2_LufsCalculator::resetShortTerm, true, true, true },
        { "INTEGRATED", &VN2_LufsCalculator::resetIntegrated, false, false, false },
        { "RANGE", &VN2_LufsCalculator::resetRange, false, false, false },
        { "highest momentary box", &VN2_LufsCalculator::resetMaxMomentary, true, false, false },
        { "highest true peak box", &VN2_LufsCalculator::resetMaxTruePeak, false, false, true },
    };

    // Loud, then long enough a silence that every window is empty again when the reset comes.
    const auto before = tone (48000.0, { { -20.0, 4.0 }, { silenceDb, 4.0 } });
    const auto after = tone (48000.0, { { -30.0, 4.0 } });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Measurement run (48000.0);
        auto& calculator = run.calculator;
        run.feeder.withTruePeak = true;
        run.feed (before);
        ASSERT_NEAR (calculator.maxMomentaryLufs.load(), -20.0, 0.05);
        ASSERT_NEAR (calculator.maxShortTermLufs.load(), -20.0, 0.05);
        ASSERT_NEAR (calculator.maxTruePeakDb.load(), -20.0, 0.2);

        (calculator.*c.reset)();
        EXPECT_EQ (calculator.maxMomentaryLufs.load() == -300.0f, c.momentary);
        EXPECT_EQ (calculator.maxShortTermLufs.load() == -300.0f, c.shortTerm);
        EXPECT_EQ (calculator.maxTruePeakDb.load() == -300.0, c.truePeak);

        run.feed (after);
        EXPECT_NEAR (calculator.maxMomentaryLufs.load(), c.momentary ? -30.0 : -20.0, 0.05);
        EXPECT_NEAR (calculator.maxShortTermLufs.load(), c.shortTerm ? -30.0 : -20.0, 0.05);
        EXPECT_NEAR (calculator.maxTruePeakDb.load(), c.truePeak ? -30.0 : -20.0, 0.2);
    }
}
