#pragma once

// Signals and a driver for the loudness and true-peak tests: the EBU test signals are generated here.
#include <gtest/gtest.h>
#include <qf_meters/include_qf_meters.h>

#include <numeric>

namespace lufs_test
{
constexpr double silenceDb = -1000.0;

struct Segment
{
    double dbfs;    // per-channel peak level of the sine; silenceDb for silence
    double seconds;
};

// A 1 kHz (by default) sine with the same level on every channel, segment after segment, phase running on.
inline juce::AudioBuffer<float> tone (double sampleRate, const std::vector<Segment>& segments,
                                      int channels = 2, double frequency = 1000.0)
{
    int total = 0;
    for (const auto& s : segments)
        total += (int) std::lround (s.seconds * sampleRate);

    juce::AudioBuffer<float> buffer (channels, total);
    auto* out = buffer.getWritePointer (0);
    const auto step = juce::MathConstants<double>::twoPi * frequency / sampleRate;

    // The sine repeats exactly after `period` samples at whole-number rates and frequencies: one table of it.
    const auto wholeNumbers = sampleRate == std::floor (sampleRate) && frequency == std::floor (frequency);
    const auto period = wholeNumbers ? (int) (sampleRate / (double) std::gcd ((long) sampleRate, (long) frequency))
                                     : total;
    std::vector<double> cycle ((size_t) juce::jmin (period, total));
    for (size_t i = 0; i < cycle.size(); ++i)
        cycle[i] = std::sin (step * (double) i);

    int n = 0;

    for (const auto& s : segments)
    {
        const auto gain = s.dbfs <= silenceDb ? 0.0 : juce::Decibels::decibelsToGain (s.dbfs, -2000.0);
        const auto end = n + (int) std::lround (s.seconds * sampleRate);
        for (; n < end; ++n)
            out[n] = (float) (gain * cycle[(size_t) (n % period)]);
    }

    for (int c = 1; c < channels; ++c)
        buffer.copyFrom (c, 0, buffer, 0, 0, total);

    return buffer;
}

// Filtered white noise with a gentle downward tilt, roughly pink over the audible band.
class PinkishNoise
{
public:
    explicit PinkishNoise (unsigned seed) : rng ((juce::int64) seed) {}

    float next()
    {
        const auto white = 2.0 * rng.nextDouble() - 1.0;
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        return (float) ((b0 + b1 + b2 + white * 0.1848) * 0.25);
    }

private:
    juce::Random rng;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};

struct Reading
{
    float momentary, shortTerm, integrated, range;
    float maxMomentary = -300.0f, maxShortTerm = -300.0f;
    std::int64_t samplesMeasured = 0;
};

// Feeds a calculator the way the audio callback does, block by block, and runs the worker's step by hand after
// each block, so the readings are those after every hop. The true peak, which costs the most, only when asked.
struct Feeder
{
    explicit Feeder (VN2_LufsCalculator& c) : calculator (c) {}

    bool withTruePeak = false;
    // When set, the worker steps only once this much audio has arrived since its last step, as a worker woken
    // late or a large host block would have it.
    int stepSamples = 0;

    void feed (const juce::AudioBuffer<float>& signal, int blockSize)
    {
        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            const auto count = juce::jmin (blockSize, signal.getNumSamples() - start);
            const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()),
                                                  signal.getNumChannels(), start, count);
            dropped += count - (withTruePeak ? calculator.addBuffer (block) : calculator.writeToFifo (block));
            maxTruePeakDb = juce::jmax (maxTruePeakDb, calculator.truePeakDb.load());

            if ((sinceStep += count) >= stepSamples)
                step();
        }
    }

    // The worker's step: everything complete that is waiting.
    void step()
    {
        sinceStep = 0;
        if (calculator.measurePendingAudio() > 0)
            readings.push_back (current());
    }

    Reading current() const
    {
        return { calculator.momentaryLufs.load(), calculator.shortTermLufs.load(),
                 calculator.integratedLufs.load(), calculator.loudnessRange.load(),
                 calculator.maxMomentaryLufs.load(), calculator.maxShortTermLufs.load(),
                 calculator.getNumHopsMeasured() * calculator.getHopSize() };
    }

    VN2_LufsCalculator& calculator;
    std::vector<Reading> readings;
    double maxTruePeakDb = -300.0;
    int dropped = 0;
    int sinceStep = 0;
};

// A prepared calculator with its driver.
struct Measurement
{
    explicit Measurement (double sampleRate, int channels = 2, int blockSize = 512)
    {
        calculator.prepareToPlay (sampleRate, blockSize, channels);
    }

    Feeder& feed (const juce::AudioBuffer<float>& signal, int blockSize = 512)
    {
        feeder.feed (signal, blockSize);
        return feeder;
    }

    VN2_LufsCalculator calculator;
    Feeder feeder { calculator };
};

inline float samplePeakDb (const juce::AudioBuffer<float>& signal)
{
    return juce::Decibels::gainToDecibels (signal.getMagnitude (0, signal.getNumSamples()), -300.0f);
}
} // namespace lufs_test
