#include "LufsTestSignals.h"

using namespace lufs_test;

namespace
{
constexpr double ebuTolerance = 0.1;

// How far below a steady level a window reads when only `filled` of its `hops` hops hold audio.
double partialWindowDb (int filled, int hops)
{
    return 10.0 * std::log10 ((double) filled / hops);
}
} // namespace

TEST (LufsCalculator, WindowsAreWholeHopsAtEveryRate)
{
    struct Case
    {
        double rate;
        int block, hop, shortTerm, slice;
    };

    const std::vector<Case> cases {
        { 44100.0, 17640, 4410, 132300, 441 },  // 30 hops, not 132 000
        { 48000.0, 19200, 4800, 144000, 480 },
        { 96000.0, 38400, 9600, 288000, 960 },
        { 192000.0, 76800, 19200, 576000, 1920 },
        { 22050.0, 8820, 2205, 66150, 245 },    // no whole 10 ms slices: nine to a hop
        { 11025.0, 4408, 1102, 33060, 551 },    // 0.4 s is not a whole number of hops here
    };

    VN2_LufsCalculator calculator;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        calculator.prepareToPlay (c.rate, 512, 2);
        EXPECT_EQ (calculator.getBlockLength(), c.block);
        EXPECT_EQ (calculator.getHopSize(), c.hop);
        EXPECT_EQ (calculator.getShortTermLength(), c.shortTerm);
        EXPECT_EQ (calculator.getSliceLength(), c.slice);
        // Room for a second of audio beyond the part of a hop the worker leaves waiting, and four host blocks, beyond
        // the one slot that stays empty.
        EXPECT_GE (calculator.getFifoSize() - 1, (int) c.rate + c.hop + 4 * 512);
    }

    // A larger host block grows the ring; the windows stay as they are.
    calculator.prepareToPlay (48000.0, 512, 2);
    calculator.prepareToPlay (48000.0, 16384, 2);
    EXPECT_GE (calculator.getFifoSize() - 1, 48000 + 4 * 16384);
    EXPECT_EQ (calculator.getHopSize(), 4800);
}

TEST (LufsCalculator, SilenceReadsTheFloorAndNoRange)
{
    Measurement run (48000.0);
    const auto& readings = run.feed (tone (48000.0, { { silenceDb, 5.0 } })).readings;
    ASSERT_EQ (readings.size(), 50u);

    const auto last = readings.back();
    EXPECT_FLOAT_EQ (last.momentary, -300.0f);
    EXPECT_FLOAT_EQ (last.shortTerm, -300.0f);
    EXPECT_FLOAT_EQ (last.integrated, -300.0f);
    EXPECT_FLOAT_EQ (last.range, -1.0f);
}

// EBU Tech 3341, stereo 1 kHz sines at the given per-channel peak levels.
TEST (LufsCalculator, EbuTech3341MinimumRequirements)
{
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
        bool checkMomentary, checkShortTerm;
        double expected;
        int steadyMomentaryFrom = -1;   // every momentary reading from this hop on
        int steadyShortTermFrom = -1;   // every short-term reading from this hop on
    };

    const std::vector<Case> cases {
        { "case 1", { { -23.0, 20.0 } }, true, true, -23.0 },
        { "case 2", { { -33.0, 20.0 } }, true, true, -33.0 },
        { "case 3", { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }, false, false, -23.0 },
        { "case 4", { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } },
          false, false, -23.0 },
        { "case 5", { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }, false, false, -23.0 },
    };

    for (const auto rate : { 48000.0, 44100.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));
            Measurement run (rate);
            const auto& readings = run.feed (tone (rate, c.segments)).readings;
            ASSERT_FALSE (readings.empty());
            const auto last = readings.back();

            EXPECT_NEAR (last.integrated, c.expected, ebuTolerance);
            if (c.checkMomentary)
                EXPECT_NEAR (last.momentary, c.expected, ebuTolerance);
            if (c.checkShortTerm)
                EXPECT_NEAR (last.shortTerm, c.expected, ebuTolerance);
        }

        SCOPED_TRACE (rate);

        // Case 9: 1.34 s at -20 and 1.66 s at -30, five times; short-term constant after 3 s.
        {
            Measurement run (rate);
            const auto signal = tone (rate, { { -20.0, 1.34 }, { -30.0, 1.66 }, { -20.0, 1.34 }, { -30.0, 1.66 },
                                              { -20.0, 1.34 }, { -30.0, 1.66 }, { -20.0, 1.34 }, { -30.0, 1.66 },
                                              { -20.0, 1.34 }, { -30.0, 1.66 } });
            const auto& readings = run.feed (signal).readings;
            ASSERT_EQ (readings.size(), 150u);
            for (size_t hop = 29; hop < readings.size(); ++hop)
                ASSERT_NEAR (readings[hop].shortTerm, -23.0, ebuTolerance) << "case 9, hop " << hop;
        }

        // Case 12: 0.18 s at -20 and 0.22 s at -30, 25 times; momentary constant after 1 s.
        {
            Measurement run (rate);
            const auto period = tone (rate, { { -20.0, 0.18 }, { -30.0, 0.22 } });
            juce::AudioBuffer<float> signal (2, period.getNumSamples() * 25);
            for (int i = 0; i < 25; ++i)
                for (int c = 0; c < 2; ++c)
                    signal.copyFrom (c, i * period.getNumSamples(), period, c, 0, period.getNumSamples());

            const auto& readings = run.feed (signal).readings;
            ASSERT_EQ (readings.size(), 100u);
            for (size_t hop = 9; hop < readings.size(); ++hop)
                ASSERT_NEAR (readings[hop].momentary, -23.0, ebuTolerance) << "case 12, hop " << hop;
        }
    }
}

TEST (LufsCalculator, EbuTech3342LoudnessRange)
{
    struct Case
    {
        const char* name;
        std::vector<Segment> segments;
        double expected;
    };

    const std::vector<Case> cases {
        { "case 1", { { -20.0, 20.0 }, { -30.0, 20.0 } }, 10.0 },
        { "case 2", { { -20.0, 20.0 }, { -15.0, 20.0 } }, 5.0 },
        { "case 3", { { -40.0, 20.0 }, { -20.0, 20.0 } }, 20.0 },
        { "case 4", { { -50.0, 20.0 }, { -35.0, 20.0 }, { -20.0, 20.0 }, { -35.0, 20.0 }, { -50.0, 20.0 } }, 15.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Measurement run (48000.0);
        const auto signal = tone (48000.0, c.segments);
        const auto first = run.feed (signal).readings.back();
        EXPECT_NEAR (first.range, c.expected, 1.0);

        // Measured again after a reset: the same reading.
        run.calculator.resetAll();
        const auto again = run.feed (signal).readings.back();
        EXPECT_NEAR (again.range, first.range, 0.05);
        EXPECT_NEAR (again.integrated, first.integrated, 0.05);

        // The programme played twice in a row: the same spread of levels.
        const auto twice = run.feed (signal).readings.back();
        EXPECT_NEAR (twice.range, first.range, 0.2);
    }
}

TEST (LufsCalculator, SteadyToneReadsNoRangeBecausePartialWindowsStayOutOfTheGates)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        Measurement run (rate);
        const auto& readings = run.feed (tone (rate, { { -23.0, 10.0 } })).readings;
        ASSERT_EQ (readings.size(), 100u);

        // The windows fill up from the rings' zeros ...
        EXPECT_NEAR (readings[0].momentary, -23.0 + partialWindowDb (1, 4), 0.05);
        EXPECT_NEAR (readings[2].momentary, -23.0 + partialWindowDb (3, 4), 0.05);
        EXPECT_NEAR (readings[28].shortTerm, -23.0 + partialWindowDb (29, 30), 0.05);
        // ... but only full ones are gated and ranged.
        EXPECT_FLOAT_EQ (readings[2].integrated, -300.0f);
        EXPECT_NEAR (readings[3].integrated, -23.0, 0.05);
        EXPECT_FLOAT_EQ (readings[28].range, -1.0f);
        EXPECT_FLOAT_EQ (readings[29].range, 0.0f);
        EXPECT_FLOAT_EQ (readings.back().range, 0.0f);
        EXPECT_NEAR (readings.back().integrated, -23.0, 0.05);
    }
}

TEST (LufsCalculator, AbsoluteGateAtMinus70)
{
    struct Case
    {
        double level;
        float integrated, range;
    };

    for (const auto& c : { Case { -69.0, -69.0f, 0.0f }, Case { -71.0, -300.0f, -1.0f } })
    {
        SCOPED_TRACE (c.level);
        Measurement run (48000.0);
        const auto last = run.feed (tone (48000.0, { { c.level, 6.0 } })).readings.back();
        EXPECT_NEAR (last.momentary, c.level, 0.05);
        EXPECT_NEAR (last.integrated, c.integrated, 0.05);
        EXPECT_FLOAT_EQ (last.range, c.range);
    }
}

TEST (LufsCalculator, ChannelWeightsAndChannelCounts)
{
    // Tech 3341 case 6: L, R, C, Ls, Rs at -28, -28, -24, -30, -30 dBFS read -23.0; a sixth channel has no
    // weight and is left out.
    {
        Measurement run (48000.0, 6);
        juce::AudioBuffer<float> signal (6, 48000 * 10);
        const double levels[] { -28.0, -28.0, -24.0, -30.0, -30.0, 0.0 };
        for (int c = 0; c < 6; ++c)
            signal.copyFrom (c, 0, tone (48000.0, { { levels[c], 10.0 } }, 1), 0, 0, signal.getNumSamples());

        EXPECT_EQ (run.calculator.getNumChannels(), VN2_LufsCalculator::maxChannels);
        EXPECT_NEAR (run.feed (signal).readings.back().integrated, -23.0, ebuTolerance);
    }

    // A mono block on a stereo calculator is measured as one channel; a stereo block on a mono calculator only
    // by its first channel.
    const auto mono = tone (48000.0, { { -20.0, 5.0 } }, 1);
    const auto stereo = tone (48000.0, { { -20.0, 5.0 } }, 2);
    const auto oneChannelDb = -20.0 - 10.0 * std::log10 (2.0);

    Measurement stereoRun (48000.0, 2);
    EXPECT_NEAR (stereoRun.feed (mono).readings.back().integrated, oneChannelDb, 0.05);

    Measurement monoRun (48000.0, 1);
    EXPECT_NEAR (monoRun.feed (stereo).readings.back().integrated, oneChannelDb, 0.05);
}

TEST (LufsCalculator, CountsShortTermValuesOutsideTheLimitsAboveTheRelativeGate)
{
    Measurement run (48000.0);
    auto& calculator = run.calculator;
    calculator.setShortTermMinimum (-24.0);
    calculator.setShortTermMaximum (-23.5);
    calculator.countingEnabled = true;

    // A steady -23 programme: short-term values in the first 3 s come from half-empty windows and are not
    // counted as too quiet; every full one is above the maximum. The relative gate settles at -33.
    const auto& readings = run.feed (tone (48000.0, { { -23.0, 10.0 } })).readings;
    EXPECT_EQ (calculator.belowMinimumCount.load(), 0);
    EXPECT_EQ (calculator.aboveMaximumCount.load(), 100 - 29);

    // Short-term -25 with the minimum at -24 counts ...
    const auto before = readings.size();
    run.feed (tone (48000.0, { { -25.0, 10.0 } }));
    const auto quieter = std::count_if (readings.begin() + (long) before, readings.end(),
                                        [] (const Reading& r) { return r.shortTerm < -24.0f; });
    EXPECT_GT (quieter, 60);
    EXPECT_EQ (calculator.belowMinimumCount.load(), quieter);

    // ... a value below the gate (here -40 under a gate near -34) does not.
    run.feed (tone (48000.0, { { -40.0, 4.0 } }));
    const auto afterFall = calculator.belowMinimumCount.load();
    run.feed (tone (48000.0, { { -40.0, 6.0 } }));
    EXPECT_EQ (calculator.belowMinimumCount.load(), afterFall);

    // A new limit starts its counter again; a short-term reset also stops counting until the page resumes it.
    calculator.setShortTermMaximum (-12.0);
    EXPECT_EQ (calculator.aboveMaximumCount.load(), 0);
    calculator.resetShortTerm();
    EXPECT_FALSE (calculator.countingEnabled.load());
    EXPECT_EQ (calculator.belowMinimumCount.load(), 0);
    run.feed (tone (48000.0, { { -25.0, 5.0 } }));
    EXPECT_EQ (calculator.belowMinimumCount.load(), 0);
}

TEST (LufsCalculator, ResetsClearWhatTheyNameOnTheNextHop)
{
    Measurement run (48000.0);
    run.feeder.withTruePeak = true;
    auto& calculator = run.calculator;
    const auto hop = [&] (double level) { return run.feed (tone (48000.0, { { level, 0.1 } }), 4800).readings.back(); };
    run.feed (tone (48000.0, { { -30.0, 5.0 }, { -20.0, 5.0 } }));
    const auto rangeBefore = run.feeder.current().range;
    ASSERT_GT (rangeBefore, 5.0f);

    // The integrated value restarts from the next block; the range keeps its history.
    calculator.resetIntegrated();
    auto r = hop (-20.0);
    EXPECT_NEAR (r.integrated, r.momentary, 0.05);
    EXPECT_NEAR (r.range, rangeBefore, 0.5);

    // The short-term window starts empty; the momentary one is untouched.
    calculator.resetShortTerm();
    r = hop (-20.0);
    EXPECT_NEAR (r.momentary, -20.0, 0.05);
    EXPECT_NEAR (r.shortTerm, -20.0 + partialWindowDb (1, 30), 0.05);

    // Everything, true peak included, which reads the floor at once.
    calculator.resetAll();
    EXPECT_EQ (calculator.truePeakDb.load(), -300.0);
    r = hop (-20.0);
    EXPECT_NEAR (r.momentary, -20.0 + partialWindowDb (1, 4), 0.05);
    EXPECT_NEAR (r.shortTerm, -20.0 + partialWindowDb (1, 30), 0.05);
    EXPECT_FLOAT_EQ (r.integrated, -300.0f);
    EXPECT_FLOAT_EQ (r.range, -1.0f);
    EXPECT_NEAR (calculator.truePeakDb.load(), -20.0, 0.2);
}

TEST (LufsCalculator, OneWakeUpMeasuresEverythingThatArrivedInABurst)
{
    // An offline bounce in one-second blocks: four of them arrive before the worker gets to run.
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (48000.0, 48000, 2);
    const auto signal = tone (48000.0, { { -23.0, 4.0 } });

    for (int second = 0; second < 4; ++second)
    {
        const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()), 2,
                                              second * 48000, 48000);
        ASSERT_EQ (calculator.addBuffer (block), 48000);
    }

    EXPECT_EQ (calculator.measurePendingAudio(), 40);
    EXPECT_EQ (calculator.getNumHopsMeasured(), 40);
    EXPECT_NEAR (calculator.momentaryLufs.load(), -23.0, 0.05);
    EXPECT_NEAR (calculator.shortTermLufs.load(), -23.0, 0.05);
    EXPECT_NEAR (calculator.integratedLufs.load(), -23.0, 0.05);
    EXPECT_EQ (calculator.measurePendingAudio(), 0);
}

TEST (LufsCalculator, ContainersFollowTheirGates)
{
    VN2_LufsCalculator::IntegratedLufsContainer integrated;
    VN2_LufsCalculator::LoudnessRangeContainer range;
    const auto power = [] (double lufs) { return std::pow (10.0, (lufs + 0.691) / 10.0); };

    EXPECT_EQ (integrated.pushBackShortAndGetIntegrated (power (-80.0)), -300.0);
    EXPECT_EQ (range.pushBackShortAndGetIntegrated (power (-80.0)), -1.0);

    // Ten blocks at -20 and one at -35: the quiet block falls under the relative gate (-30.4).
    for (int i = 0; i < 10; ++i)
        integrated.pushBackShortAndGetIntegrated (power (-20.0));
    EXPECT_NEAR (integrated.pushBackShortAndGetIntegrated (power (-35.0)), -20.0, 1.0e-6);
    EXPECT_EQ (integrated.getRelativeGateBin(), -304);

    // Range: 100 values spread evenly from -30.0 to -20.1: the 10th and 95th percentiles.
    for (int i = 0; i < 100; ++i)
        range.pushBackShortAndGetIntegrated (power (-30.0 + 0.1 * i));
    EXPECT_NEAR (range.getResult(), (-20.6) - (-29.0), 1.0e-9);

    // Non-finite powers are ignored rather than poisoning the sums.
    EXPECT_NEAR (integrated.pushBackShortAndGetIntegrated (std::numeric_limits<double>::infinity()), -20.0, 1.0e-6);
    EXPECT_NEAR (integrated.pushBackShortAndGetIntegrated (std::nan ("")), -20.0, 1.0e-6);

    // Very loud blocks add bins above the pre-filled range.
    integrated.reset();
    EXPECT_NEAR (integrated.pushBackShortAndGetIntegrated (power (12.3)), 12.3, 1.0e-6);
}
