#include "VN2d_WidgetFlatSlider.h"

#include <limits>

VN2d_WidgetFlatSlider::VN2d_WidgetFlatSlider() : VN2d_FlatSlider (juce::String()) {}

VN2d_WidgetFlatSlider::~VN2d_WidgetFlatSlider() = default;

void VN2d_WidgetFlatSlider::refreshText()
{
    valueBox.setText (getValueBoxTextForValue ((float) getValue()), juce::dontSendNotification);
}

void VN2d_WidgetFlatSlider::setSliderMode (const ParamData::WindowMeterWidgetMode& newMode)
{
    mode = newMode;
    refreshText();
    if (mode == ParamData::ioGain)
        valueBox.setEditable (false, true, true);
    else
        valueBox.setEditable (false, false, false);
}

void VN2d_WidgetFlatSlider::setIoGain (const float& gain)
{
    ioGain = gain;
    setValue (gain, juce::dontSendNotification);
    if (mode == ParamData::ioGain)
        valueBox.setText (getValueBoxTextForValue (gain), juce::dontSendNotification);
}

void VN2d_WidgetFlatSlider::setLevelReading (const float& newLevel)
{
    level = newLevel;
    if (mode == ParamData::rmsLevel)
        valueBox.setText (getValueBoxTextForValue (level), juce::dontSendNotification);
}

void VN2d_WidgetFlatSlider::setCrestReading (const float& newCrest)
{
    crest = newCrest;
    if (mode == ParamData::crestFactor)
        valueBox.setText (getValueBoxTextForValue (crest), juce::dontSendNotification);
}

juce::String VN2d_WidgetFlatSlider::getValueBoxTextForValue (const float& value)
{
    if (! isEnabled())
        return "---";

    switch (mode)
    {
        case ParamData::ioGain:
            if (std::isfinite (value) && std::abs (value) < std::numeric_limits<float>::min())
                return "0.0";
            return juce::String (value, 1);
        case ParamData::crestFactor:
            return juce::String (crest, 1);
        case ParamData::rmsLevel:
            return level < -99.0f ? juce::String ("-inf") : juce::String (level, 1);
        default:
            return {};
    }
}

void VN2d_WidgetFlatSlider::resized()
{
    VN2d_FlatSlider::resized();
    boxLook.setFont (25.2f * scale);
    valueBox.setFont (boxLook.font);
}

void VN2d_WidgetFlatSlider::enablementChanged()
{
    VN2d_FlatSlider::enablementChanged();
    refreshText();
}

void VN2d_WidgetFlatSlider::mouseMove (const juce::MouseEvent& e)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseMove (e);
}

void VN2d_WidgetFlatSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseEnter (e);
}

void VN2d_WidgetFlatSlider::mouseExit (const juce::MouseEvent& e)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseExit (e);
}

void VN2d_WidgetFlatSlider::mouseDown (const juce::MouseEvent& e)
{
    if (isGainMode())
    {
        VN2d_FlatSlider::mouseDown (e);
        return;
    }

    if (mode == ParamData::rmsLevel)
        level = -180.0f;
    else
        crest = 1.0f;
    refreshText();
}

void VN2d_WidgetFlatSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseDrag (e);
}

void VN2d_WidgetFlatSlider::mouseUp (const juce::MouseEvent& e)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseUp (e);
}

void VN2d_WidgetFlatSlider::mouseDoubleClick (const juce::MouseEvent&) {}

void VN2d_WidgetFlatSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isGainMode())
        VN2d_FlatSlider::mouseWheelMove (e, wheel);
}

void VN2d_WidgetFlatSlider::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    if (isGainMode())
        juce::Component::mouseMagnify (e, scaleFactor);
}
