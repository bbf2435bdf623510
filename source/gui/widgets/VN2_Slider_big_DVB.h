#pragma once

#include "VN2_Slider_big.h"

// The large slider with a second, smaller line under the value: another reading of the same value.
class VN2_Slider_big_DVB : public VN2_Slider_big
{
public:
    explicit VN2_Slider_big_DVB (const juce::String& componentName);

    void updateValueText() override;
    void setValuBoxBounds() override;
    void setTextBoxVisible (bool shouldBeVisible) override;
    void enablementChanged() override;

    std::function<double (const juce::String&)> valueFromTextFunction_ALT;
    std::function<juce::String (double)> textFromValueFunction_ALT = [] (double value) { return juce::String (value); };
    ValueTextLabel altValueLabel;
    bool showAltText = true;
    juce::String altTextSuffix;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Slider_big_DVB)
};
