#include "VN2_Slider_big_DVB.h"

VN2_Slider_big_DVB::VN2_Slider_big_DVB (const juce::String& componentName)
    : VN2_Slider_big (componentName),
      altValueLabel (*this, [this] (const juce::String& text)
                     { return valueFromTextFunction_ALT ? valueFromTextFunction_ALT (text) : 0.0; })
{
    setUpLabel (altValueLabel);
}

void VN2_Slider_big_DVB::updateValueText()
{
    VN2_Slider_big::updateValueText();

    if (showAltText)
        altValueLabel.setText (textFromValueFunction_ALT ((double) (float) getValue()) + altTextSuffix, juce::dontSendNotification);
}

void VN2_Slider_big_DVB::setValuBoxBounds()
{
    if (! showAltText)
    {
        VN2_Slider_big::setValuBoxBounds();
        return;
    }

    const auto area = valueBoxArea;
    const auto h1 = juce::roundToInt (0.525f * (float) area.getHeight());
    const auto h2 = juce::roundToInt (0.475f * (float) area.getHeight());

    valueLabel.setBounds (area.getX(), area.getY(), area.getWidth(), h1);
    valueLabel.setFont (juce::Font (15.0f * uiScale));
    valueLabel.setJustificationType (juce::Justification::centredBottom);

    altValueLabel.setBounds (area.getX(), area.getY() + h1, area.getWidth(), h2);
    altValueLabel.setFont (juce::Font (12.0f * uiScale));
    altValueLabel.setJustificationType (juce::Justification::centredTop);
}

void VN2_Slider_big_DVB::setTextBoxVisible (bool shouldBeVisible)
{
    VN2_Slider_big::setTextBoxVisible (shouldBeVisible);
    altValueLabel.setVisible (shouldBeVisible && showAltText);
}

void VN2_Slider_big_DVB::enablementChanged()
{
    colourText (altValueLabel);
    VN2_Slider_big::enablementChanged();
}
