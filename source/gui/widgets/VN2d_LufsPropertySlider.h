#pragma once

#include "VN2d_FlatSlider.h"

#include <core/ParamsManager.h>

// Edits the loudness setting NA 70 selects (NA 71-74), or in its timer view shows how long the measurement
// has run. Keeps the measuring time and a stopwatch for the loudness page on a 100 ms clock.
class VN2d_LufsPropertySlider : public VN2d_FlatSlider,
                                private juce::MultiTimer,
                                public QfParamsManager::NonAutomatableParamListener
{
public:
    enum TimerId
    {
        clockTimer = 0,
        blinkTimer = 1
    };

    explicit VN2d_LufsPropertySlider (Varnel2ParamsManager& registry);
    ~VN2d_LufsPropertySlider() override;

    float getNormalisableSliderValue (float typedValue) override;
    juce::String getValueBoxTextForValue (const float& value) override;
    void timerCallback (int timerId) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // For tests and unusual hosts: the monotonic clock in milliseconds the time is measured on.
    void setClock (std::function<double()> millisecondClock);
    using juce::MultiTimer::isTimerRunning;

    static const juce::NormalisableRange<double>& rangeOfSetting (int setting);

    double stopwatchMs = 0.0;
    double measuringTimeMs = 0.0;
    int tenths = 0, seconds = 0, minutes = 0, hours = 0;

    int getSetting() const { return setting; }
    int getPlayState() const { return playState; }

private:
    static bool isEditableSetting (int s) { return s >= 1 && s <= 4; }
    void writeSetting();

    Varnel2ParamsManager& registry;
    int setting = 0;
    int playState = 0;
    bool blinking = false;
    bool blinkPhase = false;
    std::function<double()> clock;
    double lastTick = 0.0;
    juce::Colour normalTextColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_LufsPropertySlider)
};
