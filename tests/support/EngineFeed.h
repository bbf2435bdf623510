#pragma once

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
