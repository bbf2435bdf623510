#include "VN2_SubButton.h"

#include "EditorLayout.h"
#include <gui/look/Palettes.h>

VN2_SubButton::VN2_SubButton (const juce::String& name) : Qf_ComponentWithHint<juce::Button> (name)
{
    setToggleable (true);
    setClickingTogglesState (true);
}

void VN2_SubButton::resized()
{
    scale = EditorLayout::of (*this).uiScale;
}

void VN2_SubButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setFont (juce::Font (12.0f * scale, juce::Font::bold));
    g.setColour (getToggleState() ? VN2_Colours::Main_color : VN2_Colours::Main_color_dark);
    g.drawFittedText (getName(), getLocalBounds(), juce::Justification::centredLeft, 1);
}

void VN2_SubButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.25f);
    Qf_ComponentWithHint<juce::Button>::enablementChanged();
    repaint();
}
