#include "VN2d_ConvexButton.h"
#include "VN2d_Enablement.h"

VN2d_ConvexButton::VN2d_ConvexButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_ConvexButton::~VN2d_ConvexButton() = default;

void VN2d_ConvexButton::enablementChanged()
{
    VN2d_Enablement::show (*this);
    juce::Button::enablementChanged();
}

void VN2d_ConvexButton::resized()
{
    scale = (float) getHeight() / 40.0f;
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    look.setFont (14.0f * scale * 0.8f);
}

void VN2d_ConvexButton::paintButton (juce::Graphics& g, bool, bool down)
{
    look.paintButton (g, down || getToggleState(), true);
    g.setColour (VN2d::Colours::white);
    g.setFont (look.font);
    g.drawFittedText (getName(), look.contentBounds, juce::Justification::centred, 2, 0.0f);
}
