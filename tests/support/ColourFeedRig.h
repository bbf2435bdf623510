#pragma once

#include "EngineFeed.h"
#include "ManualTime.h"

#include <core/PluginInstance.h>

// A colour spectrum engine whose FFT side the test steps, with a hand-stepped clock, fed with a generated signal
// in blocks. The registry is a real instance's; the engine is the rig's own, prepared like the instance's.
struct ColourEngineRig
{
    explicit ColourEngineRig (double rate = 48000.0) : sampleRate (rate)
    {
        engine.setClock (clock.function());
        QfFftBufferSetLayout layout ((int) rate, blockSize);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (rate, layout);
        engine.setActive (true);
        block.setSize (1, blockSize);
    }

    void set (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    // Plays a signal for a time, stepping one display frame every 60th of a second: before each frame the audio
    // up to that moment goes in and the FFT side runs.
    void play (double ms, const std::function<float (juce::int64)>& signal, ManualFrameSource& frames)
    {
        const auto end = clock.nowMs + ms;

        while (clock.nowMs + 1.0e-9 < end)
        {
            clock.advance (juce::jmin (1000.0 / 60.0, end - clock.nowMs));
            const auto target = (juce::int64) std::llround ((clock.nowMs - startMs) * sampleRate / 1000.0);
            qf_test::feedEngineUntil (engine, block, sampleIndex, target, signal);
            frames.step();
        }
    }

    void playSine (double ms, double frequency, float amplitude, ManualFrameSource& frames)
    {
        const auto rate = sampleRate;
        play (ms, [=] (juce::int64 i) { return amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / rate); },
              frames);
    }

    double binFrequency (int bin) const { return bin * sampleRate / engine.getTransformSize(); }

    double sampleRate;
    static constexpr int blockSize = 256;
    ManualClock clock;
    double startMs = clock.nowMs;
    juce::int64 sampleIndex = 0;
    juce::AudioBuffer<float> block;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
};
