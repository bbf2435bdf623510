#include "LufsTestSignals.h"

#include <ebur128.h>

using namespace lufs_test;

namespace
{
// libebur128 measuring the same stereo buffers in the same hops.
class Reference
{
public:
    explicit Reference (double sampleRate)
        : state (ebur128_init (2, (unsigned long) sampleRate,
                               EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA
                                   | EBUR128_MODE_TRUE_PEAK))
    {
    }

    ~Reference() { ebur128_destroy (&state); }

    void add (const juce::AudioBuffer<float>& signal, int start, int count)
    {
        interleaved.resize ((size_t) count * 2);
        for (int n = 0; n < count; ++n)
            for (int c = 0; c < 2; ++c)
                interleaved[(size_t) (2 * n + c)] = signal.getSample (c, start + n);
        ebur128_add_frames_float (state, interleaved.data(), (size_t) count);
    }

    double momentary() const { return read (ebur128_loudness_momentary); }
    double shortTerm() const { return read (ebur128_loudness_shortterm); }
    double integrated() const { return read (ebur128_loudness_global); }

    double range() const
    {
        double value = 0.0;
        ebur128_loudness_range (state, &value);
        return value;
    }

    double truePeakDb() const
    {
        double peak = 0.0;
        for (unsigned c = 0; c < 2; ++c)
        {
            double channelPeak = 0.0;
            ebur128_true_peak (state, c, &channelPeak);
            peak = std::max (peak, channelPeak);
        }
        return juce::Decibels::gainToDecibels (peak, -300.0);
    }

private:
    double read (int (*function) (ebur128_state*, double*)) const
    {
        double value = 0.0;
        function (state, &value);
        return value;
    }

    ebur128_state* state;
    std::vector<float> interleaved;
};

// Tech 3342 over a series of short-term values: absolute gate at -70, relative gate 20 LU under the mean power,
// then the 95th minus the 10th percentile (nearest rank).
double rangeOf (const std::vector<double>& shortTerm)
{
    std::vector<double> gated;
    double power = 0.0;
    for (const auto v : shortTerm)
        if (v > -70.0)
            gated.push_back (v), power += std::pow (10.0, v / 10.0);

    const auto relativeGate = 10.0 * std::log10 (power / (double) gated.size()) - 20.0;
    std::vector<double> kept;
    std::copy_if (gated.begin(), gated.end(), std::back_inserter (kept), [&] (double v) { return v >= relativeGate; });
    std::sort (kept.begin(), kept.end());
    const auto at = [&] (double p) { return kept[(size_t) std::lround ((double) (kept.size() - 1) * p)]; };
    return at (0.95) - at (0.10);
}

juce::AudioBuffer<float> noiseInSteps (double sampleRate)
{
    const double gainsDb[] { -20.0, -30.0, -14.0, -26.0, -45.0, -18.0, -75.0, -22.0 };
    const auto segment = (int) (4.0 * sampleRate);
    juce::AudioBuffer<float> buffer (2, segment * 8);
    PinkishNoise left (21), right (22);

    for (int n = 0; n < buffer.getNumSamples(); ++n)
    {
        const auto gain = (float) juce::Decibels::decibelsToGain (gainsDb[n / segment]);
        buffer.setSample (0, n, gain * left.next());
        buffer.setSample (1, n, gain * right.next());
    }

    return buffer;
}

// A minute of contrasting material: modulated noise, a chord, silence, bursts, a loud sweep that peaks between
// the samples, then different content on the two sides.
juce::AudioBuffer<float> syntheticProgramme (double sampleRate)
{
    const auto total = (int) (60.0 * sampleRate);
    juce::AudioBuffer<float> buffer (2, total);
    PinkishNoise left (31), right (32);
    const auto twoPi = juce::MathConstants<double>::twoPi;
    const auto db = [] (double d) { return juce::Decibels::decibelsToGain (d); };
    double sweepPhase = 0.0;

    for (int n = 0; n < total; ++n)
    {
        const auto t = n / sampleRate;
        const auto noiseL = (double) left.next(), noiseR = (double) right.next();
        double l = 0.0, r = 0.0;

        if (t < 10.0)
        {
            const auto swell = db (-20.0) * (1.0 + 0.5 * std::sin (twoPi * 0.3 * t));
            l = swell * noiseL;
            r = swell * noiseR;
        }
        else if (t < 20.0)
        {
            for (const auto f : { 220.0, 277.18, 329.63 })
                for (int h = 1; h <= 3; ++h)
                {
                    l += db (-24.0) / h * std::sin (twoPi * f * h * t);
                    r += db (-24.0) / h * std::sin (twoPi * f * h * t + 0.3 * h);
                }
        }
        else if (t >= 24.0 && t < 36.0)
        {
            const auto burst = std::fmod (t, 0.5) < 0.2 ? db (-12.0) : 0.0;
            const auto bed = db (-40.0) * std::sin (twoPi * 5000.0 * t);
            l = burst * noiseL + bed;
            r = burst * noiseR + bed;
        }
        else if (t >= 36.0 && t < 48.0)
        {
            const auto frequency = 40.0 * std::pow (400.0, (t - 36.0) / 12.0);
            sweepPhase += twoPi * frequency / sampleRate;
            const auto fadeIn = juce::jmin (1.0, (t - 36.0) / 4.0);
            l = r = db (-10.0) * fadeIn * fadeIn * std::sin (sweepPhase);
        }
        else if (t >= 48.0)
        {
            const auto mix = (t - 48.0) / 12.0;
            l = db (-24.0) * noiseL * (1.0 - 0.5 * mix);
            r = db (-28.0) * std::sin (twoPi * 1000.0 * t) * (0.5 + mix);
        }

        buffer.setSample (0, n, (float) l);
        buffer.setSample (1, n, (float) r);
    }

    return buffer;
}
} // namespace

TEST (LufsReference, AgreesWithLibebur128OnTheSameBuffers)
{
    struct Signal
    {
        const char* name;
        juce::AudioBuffer<float> (*make) (double);
    };

    for (const auto rate : { 44100.0, 48000.0 })
    {
        for (const auto& s : { Signal { "noise in steps", noiseInSteps }, Signal { "programme", syntheticProgramme } })
        {
            SCOPED_TRACE (juce::String (s.name) + " at " + juce::String (rate));
            const auto signal = s.make (rate);

            Measurement ours (rate, 2);
            ours.feeder.withTruePeak = true;
            Reference reference (rate);
            const auto hop = ours.calculator.getHopSize();
            double worstMomentary = 0.0, worstShortTerm = 0.0;
            std::vector<double> referenceShortTerm;

            // Hop by hop, so both are read at the same instants.
            for (int start = 0, index = 0; start + hop <= signal.getNumSamples(); start += hop, ++index)
            {
                const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()), 2,
                                                      start, hop);
                ours.feeder.feed (block, 512);
                reference.add (signal, start, hop);
                ASSERT_EQ ((int) ours.feeder.readings.size(), index + 1);
                const auto reading = ours.feeder.readings.back();

                if (index >= 3 && reference.momentary() > -70.0)
                    worstMomentary = std::max (worstMomentary, std::abs (reading.momentary - reference.momentary()));
                if (index >= 29)
                    referenceShortTerm.push_back (reference.shortTerm());
                if (index >= 29 && reference.shortTerm() > -70.0)
                    worstShortTerm = std::max (worstShortTerm, std::abs (reading.shortTerm - reference.shortTerm()));
            }

            const auto last = ours.feeder.readings.back();
            EXPECT_LE (worstMomentary, 0.05);
            EXPECT_LE (worstShortTerm, 0.05);
            EXPECT_NEAR (last.integrated, reference.integrated(), 0.1);
            // libebur128 1.2.6 takes one short-term value per second for its range, where Tech 3342 (2016) asks
            // for ten or more; across level changes the two spreads differ by up to 2 LU. So the range is compared
            // with the one computed from libebur128's short-term values at every hop, by a computation that
            // reproduces libebur128's own range from its values once a second.
            std::vector<double> oncePerSecond;
            for (size_t i = 0; i < referenceShortTerm.size(); i += 10)
                oncePerSecond.push_back (referenceShortTerm[i]);
            ASSERT_NEAR (rangeOf (oncePerSecond), reference.range(), 0.05);
            EXPECT_NEAR (last.range, rangeOf (referenceShortTerm), 0.5);
            EXPECT_NEAR (ours.feeder.maxTruePeakDb, reference.truePeakDb(), 0.3);
            EXPECT_EQ (ours.feeder.dropped, 0);
        }
    }
}
