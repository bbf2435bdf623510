#pragma once

#include "ManualTime.h"

#include <qf_meters/include_qf_meters.h>

#include <functional>

namespace qf_test
{
// Hands a generated signal (a sample for each sample index) to an engine whose FFT side the test steps, in
// blocks of the buffer's length, up to a sample index; the FFT side runs after each block.
inline void feedEngineUntil (QfFftProcessor& engine, juce::AudioBuffer<float>& block, juce::int64& sampleIndex,
                             juce::int64 sampleTarget, const std::function<float (juce::int64)>& signal)
{
    while (sampleIndex < sampleTarget)
    {
        const int n = (int) juce::jmin ((juce::int64) block.getNumSamples(), sampleTarget - sampleIndex);
        block.clear();

        for (int i = 0; i < n; ++i)
            block.setSample (0, i, signal (sampleIndex + i));

        engine.addBufferSet (&block, n);
        sampleIndex += n;

        while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
    }
}
} // namespace qf_test

// Audio for a spectrum engine whose FFT side the test steps, in time with display frames on a hand-stepped clock:
// before each frame the audio up to that moment goes in and the FFT side runs until it is out of data. The
// signal is a sample for each sample index, counted from the feed's start.
struct EngineFeed
{
    using Signal = std::function<float (juce::int64)>;

    EngineFeed (QfFftProcessor& engineToFeed, ManualClock& clockToStep, double rate, int blockLength)
        : engine (engineToFeed), clock (clockToStep), sampleRate (rate), startMs (clockToStep.nowMs)
    {
        block.setSize (1, blockLength);
    }

    // A time's worth of frames, one every frameMs; afterFrame runs after each.
    void play (double ms, const Signal& signal, ManualFrameSource& frames, double frameMs,
               const std::function<void()>& afterFrame = {})
    {
        const auto end = clock.nowMs + ms;

        while (clock.nowMs + 1.0e-9 < end)
        {
            clock.advance (juce::jmin (frameMs, end - clock.nowMs));
            feedUntil ((juce::int64) std::llround ((clock.nowMs - startMs) * sampleRate / 1000.0), signal);
            frames.step();
            if (afterFrame)
                afterFrame();
        }
    }

    void feedUntil (juce::int64 sampleTarget, const Signal& signal)
    {
        qf_test::feedEngineUntil (engine, block, sampleIndex, sampleTarget, signal);
    }

    Signal sine (double frequency, float amplitude) const
    {
        const auto rate = sampleRate;
        return [=] (juce::int64 i)
        { return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / rate); };
    }

    QfFftProcessor& engine;
    ManualClock& clock;
    double sampleRate;
    double startMs;
    juce::int64 sampleIndex = 0;
    juce::AudioBuffer<float> block;
};
