#pragma once

#include <core/PluginInstance.h>
#include <core/ParameterTools.h>
#include "HostEditorClosing.h"
#include "MessagePump.h"

#include <optional>

// A host's play head whose answers the test sets. Answers without allocating, so the audio callback can be
// measured with it.
struct TestPlayHead : juce::AudioPlayHead
{
    bool hasPosition = true;
    std::optional<double> bpm;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        return info;
    }
};

// The four spectrum engines of an instance, in the order the audio callback feeds them.
inline std::array<QfFftProcessor*, 4> spectrumEnginesOf (Varnel2PluginInstance& instance)
{
    return { &instance.colourFftProcessor, &instance.sideChainFftProcessor, &instance.analyserFftProcessor,
             &instance.rtaFftProcessor };
}

// What a host does before playing. The spectrum engines take their new sizes on their own 100 ms timer once
// prepared; the test turns that timer at once instead of waiting for it.
inline void prepareInstance (Varnel2PluginInstance& instance, double sampleRate, int blockSize)
{
    instance.prepareToPlay (sampleRate, blockSize);

    for (auto* engine : spectrumEnginesOf (instance))
        engine->timerCallback();
}

// A sine per channel that runs on from block to block.
struct StereoTone
{
    double sampleRate = 48000.0;
    std::array<double, 2> frequency { 750.0, 1500.0 };
    std::array<float, 2> gain { 0.5f, 0.5f };
    juce::int64 position = 0;

    void fill (juce::AudioBuffer<float>& block)
    {
        for (int channel = 0; channel < juce::jmin (2, block.getNumChannels()); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, gain[(size_t) channel]
                                                 * (float) std::sin (juce::MathConstants<double>::twoPi * frequency[(size_t) channel]
                                                                     * (double) (position + i) / sampleRate));

        position += block.getNumSamples();
    }
};

inline void processBlock (Varnel2PluginInstance& instance, juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    instance.processBlock (block, midi);
}

// What the message thread does between blocks: its drain takes what the audio thread left in atomics (the
// tempo's release, the transport's play state, host automation), then the posted messages run.
inline void deliverAfterBlocks (Varnel2PluginInstance& instance)
{
    instance.realtimeDrain.drainNow();
    pumpMessages (2);
}
