#include "VN2d_SettingsButton.h"
#include "VN2d_IconPaths.h"

VN2d_SettingsButton::VN2d_SettingsButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_SettingsButton::~VN2d_SettingsButton() = default;

void VN2d_SettingsButton::resized()
{
    scale = (float) getHeight() / 40.0f;
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    gear = VN2d_IconPaths::gear ((float) getHeight() - 14.0f * scale, (float) getWidth() / 2.0f, (float) getHeight() / 2.0f);
}

void VN2d_SettingsButton::paintButton (juce::Graphics& g, bool, bool down)
{
    look.paintButton (g, down, true);
    g.setColour (VN2d::Colours::white);
    g.fillPath (gear);
}
