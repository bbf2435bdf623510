#pragma once

// A two-step host parameter "OFF"/"ON" that reports itself as boolean.
class QfDawParameterBool : public QfDawParameterChoice
{
public:
    QfDawParameterBool (QfParamsManager& registry,
                        int id,
                        const juce::String& name,
                        float plainDefault,
                        const juce::String& label,
                        juce::AudioProcessorParameter::Category category);

    bool isBoolean() const override;
};
