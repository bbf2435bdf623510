#include "VN2d_BackButton.h"
#include "VN2d_IconPaths.h"

VN2d_BackButton::VN2d_BackButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (false);
}

VN2d_BackButton::~VN2d_BackButton() = default;

void VN2d_BackButton::resized()
{
    scale = (float) getHeight() / 40.0f;
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    arrow = VN2d_IconPaths::backArrow (scale, (float) getHeight() / 2.0f);
}

void VN2d_BackButton::paintButton (juce::Graphics& g, bool, bool down)
{
    look.paintButton (g, down, false);
    g.setColour (VN2d::Colours::white);
    g.fillPath (arrow);
    g.strokePath (arrow, juce::PathStrokeType (2.5f * scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
