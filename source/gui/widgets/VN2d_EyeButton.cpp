#include "VN2d_EyeButton.h"
#include "VN2d_IconPaths.h"

VN2d_EyeButton::VN2d_EyeButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_EyeButton::~VN2d_EyeButton() = default;

void VN2d_EyeButton::resized()
{
    scale = (float) getHeight() / 40.0f;
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    const auto cx = (float) getWidth() / 2.0f;
    const auto cy = (float) getHeight() / 2.0f;
    outline = VN2d_IconPaths::eyeRing (scale, cx, cy);
    pupil = VN2d_IconPaths::eyePupil (scale, cx, cy);
}

void VN2d_EyeButton::paintButton (juce::Graphics& g, bool, bool down)
{
    paintEye (g, down);
}

void VN2d_EyeButton::paintEye (juce::Graphics& g, bool lit)
{
    look.paintButton (g, lit, true);
    g.setColour (VN2d::Colours::white);
    g.fillPath (pupil);
    g.fillPath (outline);
}
