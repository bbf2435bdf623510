/*
 * Builds the limiter section's button: a centred LIMITER title and a limiter outline. The title
 * cannot be edited and passes mouse clicks through to the button. The outline is rendered on the
 * first paint after each resize and drawn at full opacity. The title's bounds and font size follow
 * the button's scale.
 */
#include "VN2_LimiterCanvasButton.h"

#include <gui/look/Palettes.h>

VN2_LimiterCanvasButton::VN2_LimiterCanvasButton (Varnel2ParamsManager& registry, const juce::String& name)
    : VN2_CanvasButton (name), params (registry)
{
    titleLabel.setText ("LIMITER", juce::dontSendNotification);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setEditable (false, false, false);
    titleLabel.setColour (juce::Label::textColourId, VN2_Colours::Main_color);
    // Without this, the title would take the clicks meant for the button beneath it.
    titleLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (titleLabel);

    setSectionHint (*this, params, hintText);
}

void VN2_LimiterCanvasButton::resized()
{
    VN2_CanvasButton::resized();
    titleLabel.setBounds (SectionPictogram::childBounds (scale));
    // The font height scales with the button; at scale 2 the title is 30 px high.
    titleLabel.setFont (juce::Font (15.0f * scale));
    pictogram.stale = true;
    repaint();
}

void VN2_LimiterCanvasButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    VN2_CanvasButton::paintButton (g, highlighted, down);

    if (pictogram.stale)
    {
        pictogram.stale = false;
        titleLabel.setBounds (SectionPictogram::childBounds (scale));
        titleLabel.setFont (juce::Font (15.0f * scale));
        // The outline is re-rendered only while the stale flag is set, so ordinary repaints reuse
        // the cached picture.
        pictogram.renderOutline (VN2_Pictograms::limiterCanvasPathData(), VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x1a), scale);
    }

    pictogram.draw (g, 1.0f);
}
