#pragma once

// A discrete host parameter over named steps; its plain value is the choice index.
class QfDawParameterChoice : public QfDawParameter
{
public:
    QfDawParameterChoice (QfParamsManager& registry,
                          int id,
                          const juce::String& name,
                          juce::StringArray choices,
                          int defaultIndex,
                          const juce::String& label,
                          juce::AudioProcessorParameter::Category category);

    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    const juce::StringArray& getChoices() const noexcept { return choices; }

protected:
    float plainFromHost (float normalised) const override;

private:
    const juce::StringArray choices;
};
