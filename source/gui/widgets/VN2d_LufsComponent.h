#pragma once

#include "VN2d_LAF_Methods.h"

// A framed loudness read-out: one large value and four corner texts. The owner writes the fields and repaints.
class VN2d_LufsComponent : public juce::Component
{
public:
    explicit VN2d_LufsComponent (const juce::String& name);
    ~VN2d_LufsComponent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onClick;
    float scale = 1.0f;
    VN2d_LAF_Methods look;
    juce::Colour valueColour;
    juce::Colour topLeftColour, bottomLeftColour, topRightColour, bottomRightColour;
    juce::String valueText { "---" }, topLeftText { "---" }, bottomLeftText { "---" }, topRightText { "---" },
        bottomRightText { "---" };
    juce::Rectangle<int> valueArea, topLeftArea, bottomLeftArea, topRightArea, bottomRightArea;
    float valueFontHeight = 30.0f;
    float cornerFontHeight = 16.0f;
    bool warning = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_LufsComponent)
};
