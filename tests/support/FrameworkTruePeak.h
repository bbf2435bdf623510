#pragma once

#include <qf_dsp/include_qf_dsp.h>

#include <vector>

// The true-peak up-sampling as the framework computes it: juce::dsp::Oversampling with half-band equiripple FIR
// stages, kept as the reference our own up-sampler must reproduce.
namespace framework_true_peak
{
// The chain for a rate: x2 stages up to about 192 kHz, at most four, the first one the steepest.
inline std::vector<QfHalfBandUpsampler::StageDesign> designsFor (double sampleRate)
{
    const auto ratio = (int) std::nearbyint (192000.0f / (float) (std::int64_t) sampleRate);
    const auto stages = ratio < 2 ? 0 : juce::jmin ((int) std::log2 ((double) ratio), 4);
    std::vector<QfHalfBandUpsampler::StageDesign> designs;

    for (int k = 0; k < stages; ++k)
        designs.push_back ({ k == 0 ? 0.05f : 0.10f, -90.0f + 10.0f * (float) k });

    return designs;
}

struct Reference
{
    Reference (int channels, int maxBlock, const std::vector<QfHalfBandUpsampler::StageDesign>& designs)
        : oversampling ((size_t) channels)
    {
        using Oversampler = juce::dsp::Oversampling<float>;
        oversampling.clearOversamplingStages();

        for (size_t k = 0; k < designs.size(); ++k)
            oversampling.addOversamplingStage (Oversampler::filterHalfBandFIREquiripple, designs[k].transitionWidth,
                                               designs[k].stopbandDb, k == 0 ? 0.06f : 0.12f,
                                               -75.0f + 10.0f * (float) k);

        oversampling.initProcessing ((size_t) maxBlock);
        oversampling.reset();
    }

    // The largest absolute value of the up-sampled block.
    float peak (const juce::AudioBuffer<float>& block)
    {
        const juce::dsp::AudioBlock<const float> input (block);
        const auto up = oversampling.processSamplesUp (input);
        auto result = 0.0f;

        for (size_t c = 0; c < up.getNumChannels(); ++c)
            for (size_t i = 0; i < up.getNumSamples(); ++i)
                result = juce::jmax (result, std::abs (up.getSample ((int) c, (int) i)));

        return result;
    }

    juce::dsp::Oversampling<float> oversampling;
};
} // namespace framework_true_peak
