#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// A slider drawn as the meters window's frame with one centred number: dragged vertically, typed after a
// double-click, or set by its owner.
class VN2d_FlatSlider : public QfSlider
{
public:
    // The number, covering the whole slider.
    class ValueBoxLabel : public juce::Label
    {
    public:
        VN2d_FlatSlider* slider = nullptr;
    };

    explicit VN2d_FlatSlider (const juce::String& name);
    ~VN2d_FlatSlider() override;

    // The value the slider takes for a typed number.
    virtual float getNormalisableSliderValue (float typedValue);
    virtual juce::String getValueBoxTextForValue (const float& value);

    // For values that come from the registry: neither the value nor the text notifies anyone.
    void setValueAndText (const double& value, juce::NotificationType);

    void paint (juce::Graphics& g) override;
    void resized() override;

    float scale = 1.0f;
    VN2d_LAF_Methods look;
    ValueBoxLabel valueBox;

protected:
    // Confirmed typing: a number is set as one gesture with one value; anything else puts the text back.
    void commitValueBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_FlatSlider)
};
