#include "VN2d_FlatButton.h"
#include "VN2d_TextFit.h"
#include "VN2d_WidgetScale.h"

VN2d_FlatButton::VN2d_FlatButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_FlatButton::~VN2d_FlatButton() = default;

void VN2d_FlatButton::setName (const juce::String& newName)
{
    VN2d_TextFit::fitLabelFont (look, scale, getWidth(), getHeight(), newName);
    juce::Button::setName (newName);
}

void VN2d_FlatButton::resized()
{
    scale = VN2d_WidgetScale::ofMetersWindow (*this);
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    look.setFont (scale * 14.0f * 1.4f);
    repaint();
}

void VN2d_FlatButton::paintButton (juce::Graphics& g, bool, bool)
{
    VN2d_TextFit::paintFramedLabel (g, look, getName());
}
