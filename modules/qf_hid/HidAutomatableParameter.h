#pragma once

// Keeps one automatable parameter and its field in the unit in step. A knob turned on the unit reaches the
// registry inside a gesture, so that the host records it as automation: the gesture ends 300 ms after the first
// value, and after each later one at three times the interval since the one before, within 100..1000 ms.
class HidAutomatableParameter : public HidParameterMirror,
                                public QfParamsManager::AutomatableParamListener,
                                private juce::Timer
{
public:
    using IntToFloat = std::function<float (int)>;
    using FloatToInt = std::function<int (float)>;

    static constexpr double firstGestureEndMs = 300.0;
    static constexpr double minGestureEndMs = 100.0;
    static constexpr double maxGestureEndMs = 1000.0;

    // legalRange: the plain range of the parameter, which values from the unit are clamped to.
    HidAutomatableParameter (QfParamsManager& manager, int paramId, IntToFloat hidIntToFloat, FloatToInt hidFloatToInt,
                             FrameWriter updateFrame, juce::Range<float> legalRange);
    ~HidAutomatableParameter() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    // Seeding with the registry's value when the link is built: it is sent with the first reply.
    void paramInit (float value);
    float getValue() const noexcept { return currentValue; }
    bool isGestureActive() const noexcept { return gestureActive; }

    // The gesture timer: ends the gesture once its end is due on the clock.
    void timerCallback() override;

    const int paramId;

private:
    void handleAsyncUpdate() override;
    void endGesture();

    QfParamsManager& manager;
    const IntToFloat hidIntToFloat;
    const FloatToInt hidFloatToInt;
    const juce::Range<float> legalRange;

    // Message thread only.
    float currentValue = -1.0f;
    bool gestureActive = false;
    double lastUpdateMs = 0.0;
    double gestureEndMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (HidAutomatableParameter)
};
