#pragma once

#include <qf_gui/include_qf_gui.h>

// The thin gain bar of the master strip: a dark pill-shaped track and a pill of the accent colour inside it that
// grows from the left with the value. Shows no text. A press never jumps the value: a horizontal drag moves it
// relative to the press, rightwards up.
class VN2_MasterSlider : public QfSlider
{
public:
    explicit VN2_MasterSlider (const juce::String& componentName);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The value pill for the present value, in component pixels.
    juce::Rectangle<float> getValuePillBounds() const;

    float uiScale = 1.0f;
    float barHeight = 0.0f;
    float innerHeight = 0.0f;

private:
    juce::Path backgroundPath;
    juce::Path valuePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MasterSlider)
};
