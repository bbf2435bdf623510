#include <random>

#include "FrameworkTruePeak.h"
#include "LufsTestSignals.h"

using namespace lufs_test;

namespace
{
// The meter works in double, the test's sample peak in float.
constexpr double peakRounding = 1.0e-4;

// A sine at sampleRate / divisor with a starting phase, `dbfs` being the level of its continuous waveform. Unless
// told otherwise it fades in and out over 10 ms: a sudden start rings in any band-limited reconstruction, and
// that overshoot is a true peak of its own.
juce::AudioBuffer<float> sineAtFraction (double sampleRate, double divisor, double phaseDegrees, double dbfs,
                                         double seconds, bool fades = true)
{
    const auto total = (int) (sampleRate * seconds);
    const auto gain = juce::Decibels::decibelsToGain (dbfs);
    const auto phase = juce::degreesToRadians (phaseDegrees);
    const auto fadeLength = fades ? (int) (0.01 * sampleRate) : 0;
    juce::AudioBuffer<float> buffer (2, total);

    for (int n = 0; n < total; ++n)
    {
        const auto edge = juce::jmin (n, total - 1 - n);
        const auto fade = edge < fadeLength ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * edge / fadeLength)
                                            : 1.0;
        buffer.setSample (0, n, (float) (fade * gain * std::sin (juce::MathConstants<double>::twoPi * n / divisor + phase)));
    }

    buffer.copyFrom (1, 0, buffer, 0, 0, total);
    return buffer;
}

double measuredTruePeak (double sampleRate, const juce::AudioBuffer<float>& signal, int blockSize = 512,
                         int preparedBlockSize = 512, int channels = 2)
{
    Measurement run (sampleRate, channels, preparedBlockSize);
    run.feeder.withTruePeak = true;
    return run.feed (signal, blockSize).maxTruePeakDb;
}

// Windowed-sinc low-pass at four times the rate, cut off just below the final Nyquist frequency.
std::vector<double> decimationLowPass()
{
    constexpr int taps = 255;
    constexpr double cutoff = 0.45 / 4.0; // of the 4x rate
    std::vector<double> h (taps);
    double sum = 0.0;

    for (int i = 0; i < taps; ++i)
    {
        const auto m = i - taps / 2;
        const auto sinc = m == 0 ? 2.0 * cutoff
                                 : std::sin (juce::MathConstants<double>::twoPi * cutoff * m) / (juce::MathConstants<double>::pi * m);
        const auto window = 0.42 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (taps - 1))
                            + 0.08 * std::cos (2.0 * juce::MathConstants<double>::twoPi * i / (taps - 1));
        h[(size_t) i] = sinc * window;
        sum += h[(size_t) i];
    }

    for (auto& v : h)
        v /= sum;
    return h;
}
} // namespace

TEST (TruePeak, OversamplingFollowsTheRate)
{
    struct Case
    {
        double rate;
        int factor;
    };

    VN2_LufsCalculator calculator;

    for (const auto& c : std::vector<Case> { { 44100.0, 4 }, { 48000.0, 4 }, { 32000.0, 4 }, { 22050.0, 8 },
                                             { 88200.0, 2 }, { 96000.0, 2 }, { 176400.0, 1 }, { 192000.0, 1 } })
    {
        SCOPED_TRACE (c.rate);
        calculator.prepareToPlay (c.rate, 512, 2);
        EXPECT_EQ (calculator.getTruePeakOversamplingFactor(), c.factor);
    }
}

// Block after block of rising noise: the reading holds the framework's up-sampled peak (or the sample peak, where
// that is higher) at every rate, whatever the host's block sizes.
TEST (TruePeak, EachBlockReadsTheFrameworksUpSampledPeak)
{
    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        VN2_LufsCalculator calculator;
        calculator.prepareToPlay (rate, 512, 2);
        framework_true_peak::Reference reference (2, 1024, framework_true_peak::designsFor (rate));
        std::mt19937 random ((unsigned) rate);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
        std::uniform_int_distribution<int> length (1, 1024);
        double expectedHeld = 0.0, expectedDb = -300.0;

        for (int block = 0; block < 60; ++block)
        {
            juce::AudioBuffer<float> audio (2, length (random));
            const auto gain = juce::Decibels::decibelsToGain (-60.0f + (float) block);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (c, i, gain * noise (random));

            const auto peak = (double) juce::jmax (reference.peak (audio), audio.getMagnitude (0, audio.getNumSamples()));
            expectedDb = peak > expectedHeld ? 20.0 * std::log10 (peak) : expectedDb - 0.25;
            expectedHeld = std::pow (10.0, expectedDb / 20.0);
            calculator.updateTruePeak (audio);
            ASSERT_NEAR (calculator.truePeakDb.load(), expectedDb, 1.0e-5) << block;
        }
    }
}

// EBU Tech 3341 cases 15 to 19: the samples miss the crest of the waveform by a known phase.
TEST (TruePeak, EbuTech3341SinesBetweenTheSamples)
{
    struct Case
    {
        const char* name;
        double divisor, phase, dbfs;
    };

    const std::vector<Case> cases { { "case 15", 4.0, 0.0, -6.0 }, { "case 16", 4.0, 45.0, -6.0 },
                                    { "case 17", 6.0, 60.0, -6.0 }, { "case 18", 8.0, 67.5, -6.0 },
                                    { "case 19", 4.0, 45.0, 3.0 } };

    for (const auto rate : { 48000.0, 44100.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));
            const auto signal = sineAtFraction (rate, c.divisor, c.phase, c.dbfs, 0.5);
            const auto truePeak = measuredTruePeak (rate, signal);
            EXPECT_LE (truePeak, c.dbfs + 0.2);
            EXPECT_GE (truePeak, c.dbfs - 0.4);
            EXPECT_GE (truePeak, samplePeakDb (signal) - peakRounding);
        }
    }
}

// EBU Tech 3341 cases 20 to 23: an fs/4 burst at full scale inside an fs/6 sine, made at four times the rate,
// low-passed and taken at each of the four sample offsets.
TEST (TruePeak, EbuTech3341BurstDecimatedAtEachOffset)
{
    const double rate = 48000.0;
    const int total4x = (int) (rate * 4 * 0.25);
    std::vector<double> signal4x ((size_t) total4x);

    // Both sines cross zero together every 48 samples at the 4x rate; the burst starts and ends on such crossings.
    const int burstStart = 48 * 100, burstLength = 48 * 40;
    for (int n = 0; n < total4x; ++n)
    {
        const auto inBurst = n >= burstStart && n < burstStart + burstLength;
        signal4x[(size_t) n] = inBurst ? std::sin (juce::MathConstants<double>::twoPi * n / 16.0)
                                       : 0.5 * std::sin (juce::MathConstants<double>::twoPi * n / 24.0);
    }

    const auto lowPass = decimationLowPass();
    const auto half = (int) lowPass.size() / 2;

    for (int offset = 0; offset < 4; ++offset)
    {
        SCOPED_TRACE ("offset " + juce::String (offset));
        const auto total = total4x / 4 - 64;
        juce::AudioBuffer<float> decimated (2, total);

        for (int m = 0; m < total; ++m)
        {
            const auto centre = 4 * m + offset + half;
            double y = 0.0;
            for (int k = 0; k < (int) lowPass.size(); ++k)
                if (const auto index = centre - k; index >= 0 && index < total4x)
                    y += lowPass[(size_t) k] * signal4x[(size_t) index];
            decimated.setSample (0, m, (float) y);
        }

        decimated.copyFrom (1, 0, decimated, 0, 0, total);
        const auto truePeak = measuredTruePeak (rate, decimated);
        EXPECT_LE (truePeak, 0.2);
        EXPECT_GE (truePeak, -0.4);
        EXPECT_GE (truePeak, samplePeakDb (decimated) - peakRounding);
    }
}

TEST (TruePeak, NeverBelowTheSamplePeakAndTheSamplesThemselvesWithoutOversampler)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        PinkishNoise left (11), right (12);
        juce::AudioBuffer<float> noise (2, (int) rate / 2);
        for (int n = 0; n < noise.getNumSamples(); ++n)
        {
            noise.setSample (0, n, 0.5f * left.next());
            noise.setSample (1, n, 0.5f * right.next());
        }

        const auto truePeak = measuredTruePeak (rate, noise);
        EXPECT_GE (truePeak, samplePeakDb (noise) - peakRounding);

        if (rate > 128000.0)
            EXPECT_NEAR (truePeak, samplePeakDb (noise), 1.0e-4);
        else
            EXPECT_LT (truePeak, samplePeakDb (noise) + 3.0);
    }
}

TEST (TruePeak, HeldPeakFallsAQuarterDecibelPerQuieterBlock)
{
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (48000.0, 512, 2);
    const auto loud = sineAtFraction (48000.0, 4.0, 0.0, 0.0, 512.0 / 48000.0, false);
    const auto quiet = sineAtFraction (48000.0, 4.0, 0.0, -40.0, 512.0 / 48000.0, false);

    calculator.updateTruePeak (loud);
    EXPECT_NEAR (calculator.truePeakDb.load(), 0.0, 0.2);
    // The filters' delay carries the loud tail into the first quieter block, which may hold or fall.
    calculator.updateTruePeak (quiet);
    const auto held = calculator.truePeakDb.load();
    EXPECT_NEAR (held, 0.0, 0.3);

    for (int block = 1; block <= 40; ++block)
    {
        calculator.updateTruePeak (quiet);
        ASSERT_NEAR (calculator.truePeakDb.load(), held - 0.25 * block, 1.0e-9) << block;
    }

    EXPECT_NEAR (calculator.truePeakDb.load(), held - 10.0, 1.0e-9);
}

TEST (TruePeak, AnyBlockSizeAndChannelCountIsMeasuredWithinThePreparedBuffers)
{
    const auto rate = 48000.0;
    auto signal = sineAtFraction (rate, 6.0, 60.0, -6.0, 0.2);

    // Blocks larger than prepared are up-sampled piece by piece, with the same result.
    const auto preparedBlocks = measuredTruePeak (rate, signal, 64, 64);
    EXPECT_EQ (measuredTruePeak (rate, signal, 1000, 64), preparedBlocks);

    // More channels than prepared: the extra ones are still seen through their samples.
    juce::AudioBuffer<float> wide (4, signal.getNumSamples());
    wide.clear();
    wide.copyFrom (3, 0, signal, 0, 0, signal.getNumSamples());
    EXPECT_GE (measuredTruePeak (rate, wide), samplePeakDb (signal) - peakRounding);

    // A mono block on a stereo preparation, and a calculator that was never prepared.
    juce::AudioBuffer<float> mono (1, signal.getNumSamples());
    mono.copyFrom (0, 0, signal, 0, 0, signal.getNumSamples());
    EXPECT_NEAR (measuredTruePeak (rate, mono), preparedBlocks, 1.0e-6);

    VN2_LufsCalculator unprepared;
    EXPECT_EQ (unprepared.addBuffer (signal), 0);
    EXPECT_NEAR (unprepared.truePeakDb.load(), samplePeakDb (signal), 1.0e-4);
}

// One 0 dBTP transient at an eighth of the rate whose crest falls between the samples, in quiet noise. The highest true peak holds it from
// the block that carries it on, whatever the block size and whenever a display reads it, while the bar's value falls
// away; clearing it reads -300 at once and then only what follows.
TEST (TruePeak, HighestPeakHoldsASingleTransientAtAnyBlockSize)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        const auto total = (int) rate;
        const auto crest = 0.5 * rate + 0.37;
        const auto halfWidth = 0.001 * rate;
        juce::AudioBuffer<float> signal (2, total);
        PinkishNoise left (41), right (42);

        for (int n = 0; n < total; ++n)
        {
            const auto t = n - crest;
            const auto window = std::abs (t) < halfWidth ? 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * t / halfWidth)
                                                         : 0.0;
            const auto transient = window * std::cos (juce::MathConstants<double>::twoPi * t / 8.0);
            signal.setSample (0, n, (float) (0.001 * left.next() + transient));
            signal.setSample (1, n, 0.001f * right.next());
        }

        // The samples alone miss the crest by more than the meter may.
        ASSERT_LT (samplePeakDb (signal), -0.2f);

        for (const auto blockSize : { 64, 512 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of " + juce::String (blockSize));
            Measurement run (rate, 2, blockSize);
            auto& calculator = run.calculator;
            // From the end of the first block that ends after the transient, allowing for the up-sampler's delay.
            const auto heldFrom = (int) (crest + halfWidth) + blockSize + 64;

            for (int start = 0; start < total; start += blockSize)
            {
                const auto count = juce::jmin (blockSize, total - start);
                calculator.updateTruePeak ({ signal.getArrayOfWritePointers(), 2, start, count });
                const auto highest = calculator.maxTruePeakDb.load();

                if (start + count < crest - halfWidth)
                {
                    ASSERT_LT (highest, -40.0) << start;
                }
                else if (start + count >= heldFrom)
                {
                    ASSERT_NEAR (highest, 0.0, 0.2) << start;
                }

                ASSERT_GE (highest, calculator.truePeakDb.load()) << start;
            }

            EXPECT_LT (calculator.truePeakDb.load(), -10.0);

            calculator.resetMaxTruePeak();
            EXPECT_EQ (calculator.maxTruePeakDb.load(), -300.0);
            calculator.updateTruePeak ({ signal.getArrayOfWritePointers(), 2, 0, blockSize });
            EXPECT_LT (calculator.maxTruePeakDb.load(), -40.0);
            EXPECT_GT (calculator.maxTruePeakDb.load(), -100.0);
        }
    }
}
