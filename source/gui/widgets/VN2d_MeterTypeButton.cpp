#include "VN2d_MeterTypeButton.h"
#include "VN2d_TextFit.h"

VN2d_MeterTypeButton::VN2d_MeterTypeButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_MeterTypeButton::~VN2d_MeterTypeButton() = default;

void VN2d_MeterTypeButton::setName (const juce::String& newName)
{
    VN2d_TextFit::fitLabelFont (look, 1.0f, getWidth(), getHeight(), newName);
    juce::Button::setName (newName);
}

void VN2d_MeterTypeButton::resized()
{
    look.setScaleAndBounds (1.0f, getWidth(), getHeight());
    look.setFont (VN2d_TextFit::labelDesignHeight);
    repaint();
}

void VN2d_MeterTypeButton::paintButton (juce::Graphics& g, bool, bool)
{
    VN2d_TextFit::paintFramedLabel (g, look, getName());
}
