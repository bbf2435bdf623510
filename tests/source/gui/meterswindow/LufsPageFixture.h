#pragma once

#include "MetersWindowFixture.h"

#include <InstanceRig.h>
#include <gui/meterswindow/VN2_LufsMeter.h>

// The loudness page in a real instance's meters window, with time in the test's hands: the face's frames and
// the measuring clock are stepped, and the calculator's worker, stopped once the face has started it, measures
// when the test says so. Audio goes through the instance's processBlock.
class LufsPageTest : public MetersWindowFixture
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    // 1 kHz on both channels, where the peak level in dBFS is also the loudness in LUFS.
    enum Signal
    {
        silence,
        sine,         // -23 dBFS peak: -23 LUFS
        loud,         // -13 dBFS peak: -13 LUFS
        nearFullScale // -1 dBFS peak
    };

    static float gainOf (Signal signal)
    {
        switch (signal)
        {
            case sine:          return juce::Decibels::decibelsToGain (-23.0f);
            case loud:          return juce::Decibels::decibelsToGain (-13.0f);
            case nearFullScale: return juce::Decibels::decibelsToGain (-1.0f);
            case silence:
            default:            return 0.0f;
        }
    }

    LufsPageTest()
    {
        prepareInstance (*instance, sampleRate, blockSize);
        setNa (ParamData::windowMeterLufsAutoPlay, false);
    }

    ~LufsPageTest() override { calculator().stopThread (1000); }

    VN2_LufsCalculator& calculator() { return instance->lufsCalculator; }

    VN2_LufsMeter& showLufs()
    {
        setNa (ParamData::windowMeterType, 1);
        auto* page = pageAs<VN2_LufsMeter>();
        EXPECT_NE (page, nullptr);
        auto frameSource = std::make_unique<ManualFrameSource>();
        frames = frameSource.get();
        page->face.setFrameSource (std::move (frameSource));
        page->propertySlider.setClock (clock.function());
        calculator().stopThread (1000);
        current = page;
        return *page;
    }

    void startMeasuring() { setNa (ParamData::windowMeterLufsPlay, 1); }

    void feed (Signal signal, double ms)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        const auto blocks = juce::roundToInt (ms * sampleRate / 1000.0 / blockSize);
        const auto gain = gainOf (signal);

        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = gain * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (double) samplePosition++
                                                        / sampleRate);
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }
            processBlock (*instance, block);
        }
    }

    void frame()
    {
        ASSERT_NE (frames, nullptr);
        frames->step();
    }

    // 100 ms: the audio, the worker's hops, a clock tick and a display frame.
    void step (Signal signal)
    {
        feed (signal, 100.0);
        calculator().measurePendingAudio();
        clock.advance (100.0);
        if (current != nullptr && current->propertySlider.isTimerRunning (VN2d_LufsPropertySlider::clockTimer))
            current->propertySlider.timerCallback (VN2d_LufsPropertySlider::clockTimer);
        frame();
    }

    void passIntegrationTime (Signal signal = silence)
    {
        const auto tenths = current != nullptr ? current->face.integrationTimeMs / 100 : 50;
        for (int tenth = 0; tenth <= tenths; ++tenth)
            step (signal);
    }

    ManualClock clock;
    ManualFrameSource* frames = nullptr;
    VN2_LufsMeter* current = nullptr;
    juce::int64 samplePosition = 0;
};
