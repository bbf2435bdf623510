#include "VN2d_FlatSlider.h"
#include "VN2d_WidgetScale.h"

#include <gui/pages/TypedValueParser.h>

VN2d_FlatSlider::VN2d_FlatSlider (const juce::String& name) : QfSlider (name)
{
    valueBox.slider = this;

    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);

    valueBox.setColour (juce::Label::textColourId, VN2d::Colours::white);
    valueBox.setColour (juce::Label::textWhenEditingColourId, VN2d::Colours::white);
    for (auto id : { juce::Label::backgroundColourId, juce::Label::outlineColourId,
                     juce::Label::backgroundWhenEditingColourId, juce::Label::outlineWhenEditingColourId })
        valueBox.setColour (id, juce::Colours::transparentBlack);

    valueBox.setEditable (false, true, true);
    valueBox.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (valueBox);
    valueBox.onTextChange = [this] { commitValueBox(); };
    valueBox.onEditorShow = [this]
    {
        if (auto* editor = valueBox.getCurrentTextEditor())
            editor->setJustification (juce::Justification::centred);
    };

    // Presses, drags and wheel turns on the number act on the slider.
    valueBox.addMouseListener (this, false);
    setOpaque (true);
}

VN2d_FlatSlider::~VN2d_FlatSlider()
{
    valueBox.removeMouseListener (this);
}

float VN2d_FlatSlider::getNormalisableSliderValue (float typedValue)
{
    return typedValue;
}

juce::String VN2d_FlatSlider::getValueBoxTextForValue (const float& value)
{
    const juce::String prefix = value > 0.0f ? "+" : "";
    if (value == std::ceil (value))
        return prefix + juce::String (juce::roundToInt (value));
    return prefix + juce::String (value, 2);
}

void VN2d_FlatSlider::setValueAndText (const double& value, juce::NotificationType)
{
    setValue (value, juce::dontSendNotification);
    valueBox.setText (getValueBoxTextForValue ((float) value), juce::dontSendNotification);
}

void VN2d_FlatSlider::commitValueBox()
{
    auto text = valueBox.getText();
    if (isFormattedToNumber (text, {}))
    {
        const auto target = getNormalisableSliderValue ((float) text.getDoubleValue());

        // One host edit: the owner's gesture hooks wrap the single value, as a wheel notch does.
        if (onDragStart)
            onDragStart();
        setValue (target, juce::sendNotificationSync);
        if (onDragEnd)
            onDragEnd();
    }

    // The box shows what the slider now holds: a typed number beyond the range shows as the range's end.
    valueBox.setText (getValueBoxTextForValue ((float) getValue()), juce::dontSendNotification);
}

void VN2d_FlatSlider::paint (juce::Graphics& g)
{
    look.drawComponentFrame (g, true);
}

void VN2d_FlatSlider::resized()
{
    scale = VN2d_WidgetScale::ofMetersWindow (*this);
    look.setScaleAndBounds (scale, getWidth(), getHeight());
    look.setFont (25.2f * scale);
    valueBox.setFont (look.font);
    valueBox.setBounds (getLocalBounds());
}
