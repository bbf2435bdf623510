#include "VN2d_LufsPauseButton.h"
#include "VN2d_Enablement.h"

VN2d_LufsPauseButton::VN2d_LufsPauseButton() : Qf_ComponentWithHint<juce::Button> (juce::String())
{
    setOpaque (true);
}

VN2d_LufsPauseButton::~VN2d_LufsPauseButton()
{
    stopTimer();
}

void VN2d_LufsPauseButton::enablementChanged()
{
    VN2d_Enablement::show (*this);
    juce::Button::enablementChanged();
}

void VN2d_LufsPauseButton::resized()
{
    scale = (float) getHeight() / 40.0f;
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    look.setFont (14.0f * scale * 0.8f);
}

void VN2d_LufsPauseButton::paintButton (juce::Graphics& g, bool, bool)
{
    look.paintButton (g, isDrawnLit(), true);
    g.setColour (VN2d::Colours::white);
    g.setFont (look.font);
    g.drawFittedText (getName(), look.contentBounds, juce::Justification::centred, 2, 0.0f);
}

void VN2d_LufsPauseButton::timerCallback()
{
    blinkPhase = ! blinkPhase;
    repaint();
}
