#pragma once

// Keeps one non-automatable setting and its field in the unit in step. On their way to and from the unit values
// pass through a single-precision float, so whatever their kind they reach the registry as doubles; there are
// no gestures.
class HidNonAutomatableParameter : public HidParameterMirror,
                                   public QfParamsManager::NonAutomatableParamListener
{
public:
    using IntToVar = std::function<juce::var (int)>;
    using VarToInt = std::function<int (const juce::var&)>;

    // legalRange: what the setting may hold, which values from the unit are clamped to.
    HidNonAutomatableParameter (QfParamsManager& manager, int paramId, IntToVar intToVar, VarToInt varToInt,
                                FrameWriter updateFrame, juce::Range<double> legalRange);
    ~HidNonAutomatableParameter() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Seeding with the registry's value when the link is built: it is sent with the first reply.
    void paramInit (const juce::var& value);
    juce::var getValue() const { return currentValue; }

    const int paramId;

private:
    void handleAsyncUpdate() override;

    QfParamsManager& manager;
    const std::function<float (int)> hidIntToFloat;
    const std::function<int (float)> hidFloatToInt;
    const juce::Range<double> legalRange;

    // Message thread only.
    juce::var currentValue { -1.0 };

    JUCE_DECLARE_NON_COPYABLE (HidNonAutomatableParameter)
};
