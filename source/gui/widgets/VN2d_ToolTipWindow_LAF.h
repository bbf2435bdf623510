#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The meters window's dark, rounded tooltips, drawn at the owning page's scale.
class VN2d_ToolTipWindow_LAF : public juce::LookAndFeel_V4
{
public:
    // The page owns the scale and keeps it current; the look only reads it.
    explicit VN2d_ToolTipWindow_LAF (float* pageScale);
    ~VN2d_ToolTipWindow_LAF() override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> mousePos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour) const;

private:
    float currentScale() const { return scale != nullptr ? *scale : 1.0f; }

    float* scale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_ToolTipWindow_LAF)
};
