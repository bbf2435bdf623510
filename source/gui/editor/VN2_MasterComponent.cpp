/*
 * Builds the master strip and keeps it in two-way sync with the registry. Each button click writes
 * its parameter inside a begin, set and end gesture. The sliders open a gesture when a drag
 * starts, write on each value change and close the gesture when the drag ends. Listeners on four
 * automatable and two non-automatable ids, all registered with an initial call, move the controls
 * when values change elsewhere, using dontSendNotification so the update is not written back. The
 * output read-out shows the stored output gain plus the unit's offset.
 */
#include "VN2_MasterComponent.h"

#include <gui/look/Palettes.h>

namespace
{
// The same arrays drive both registration here and removal in the destructor, so any id added here
// is also unsubscribed.
constexpr int automatableIds[] = { ParamData::engage, ParamData::msMatrixEngage, ParamData::inputGain,
                                   ParamData::outputGain };
constexpr int nonAutomatableIds[] = { ParamData::linkInOutParam, ParamData::outGainOffset };

// The step of the gain parameters, in single precision as they hold it.
constexpr double gainStep = (double) 0.1f;

void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, VN2_Colours::Text);
    label.setJustificationType (justification);
}
} // namespace

VN2_MasterComponent::VN2_MasterComponent (Varnel2ParamsManager& r) : VN2_Component (juce::String()), registry (r)
{
    engageButton.setComponentID ("ENGAGE");
    msButton.setComponentID ("MS");
    linkButton.setComponentID ("LINK");
    engageButton.setHintParamId (registry, ParamData::automatableParamId, ParamData::engage);
    msButton.setHintParamId (registry, ParamData::automatableParamId, ParamData::msMatrixEngage);
    linkButton.setHintParamId (registry, ParamData::nonAutomatableParamId, ParamData::linkInOutParam);

    inputSlider.setQfNormalisableRange ({ 0.0, 20.0, gainStep, 1.0 }, 0.0);
    // The output bar's reset value is minus the offset, so a reset makes the read-out show 0.0.
    // With an offset of 2, the gain becomes -2, and showOutputGain prints -2 + 2.
    outputSlider.setQfNormalisableRange ({ -10.0, 12.0, gainStep, 1.0 }, -(double) outputOffset());
    // The offset can change after the strip is built (a unit links): the reset follows it.
    outputSlider.resetValueFunction = [this] { return -(double) outputOffset(); };
    inputSlider.setHintParamId (registry, ParamData::automatableParamId, ParamData::inputGain);
    outputSlider.setHintParamId (registry, ParamData::automatableParamId, ParamData::outputGain);

    styleLabel (inputCaption, "INPUT", juce::Justification::centredLeft);
    styleLabel (outputCaption, "OUTPUT", juce::Justification::centredLeft);
    styleLabel (inputReadOut, {}, juce::Justification::centredRight);
    styleLabel (outputReadOut, {}, juce::Justification::centredRight);
    // Captions and read-outs carry their slider's hint id, so hovering over the text explains the
    // same gain.
    for (auto* label : { &inputCaption, &inputReadOut })
        label->setHintParamId (registry, ParamData::automatableParamId, ParamData::inputGain);
    for (auto* label : { &outputCaption, &outputReadOut })
        label->setHintParamId (registry, ParamData::automatableParamId, ParamData::outputGain);

    for (juce::Component* child : std::initializer_list<juce::Component*> {
             &engageButton, &msButton, &linkButton, &inputSlider, &outputSlider, &inputCaption, &outputCaption,
             &inputReadOut, &outputReadOut })
        addAndMakeVisible (child);

    // writeSwitch wraps the single write in a gesture, so each click records one complete change.
    engageButton.onClick = [this] { writeSwitch (ParamData::engage, engageButton.getToggleState()); };
    msButton.onClick = [this] { writeSwitch (ParamData::msMatrixEngage, msButton.getToggleState()); };
    // The link is non-automatable, so it is written directly, with no gesture.
    linkButton.onClick = [this]
    { registry.setNonAutomatableParamValue (this, ParamData::linkInOutParam, linkButton.getToggleState()); };

    // The gesture covers the whole drag, so every value written during onValueChange falls inside
    // one begin and end pair.
    inputSlider.onDragStart = [this] { registry.beginParamGesture (this, ParamData::inputGain); };
    inputSlider.onValueChange = [this]
    {
        const auto value = (float) inputSlider.getValue();
        registry.setParamValue (this, ParamData::inputGain, value);
        inputReadOut.setText (gainToString (value), juce::dontSendNotification);
    };
    inputSlider.onDragEnd = [this] { registry.endParamGesture (this, ParamData::inputGain); };

    outputSlider.onDragStart = [this] { registry.beginParamGesture (this, ParamData::outputGain); };
    outputSlider.onValueChange = [this]
    {
        registry.setParamValue (this, ParamData::outputGain, (float) outputSlider.getValue());
        showOutputGain ((float) outputSlider.getValue());
    };
    outputSlider.onDragEnd = [this] { registry.endParamGesture (this, ParamData::outputGain); };

    // initialCallback runs the handlers at once, so every control starts from the stored value.
    for (auto id : automatableIds)
        registry.addParamListener (this, id, QfParamsManager::initialCallback);
    for (auto id : nonAutomatableIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_MasterComponent::~VN2_MasterComponent()
{
    for (auto id : automatableIds)
        registry.removeParamListener (this, id);
    for (auto id : nonAutomatableIds)
        registry.removeNonAutomatableParamListener (this, id);
    // The reset function captures this strip, so it is cleared before the slider member itself is
    // destroyed.
    outputSlider.resetValueFunction = nullptr;
}

float VN2_MasterComponent::outputOffset() const
{
    // The stored var is read as a double and then narrowed to the float the read-outs add.
    return (float) (double) registry.getNonAutomatableParamValue (ParamData::outGainOffset);
}

void VN2_MasterComponent::showOutputGain (float gain)
{
    // The sum is formed in double before formatting. A stored gain of -2 with an offset of 3 shows
    // +1.0.
    outputReadOut.setText (gainToString ((float) ((double) gain + (double) outputOffset())), juce::dontSendNotification);
}

void VN2_MasterComponent::writeSwitch (int id, bool on)
{
    registry.beginParamGesture (this, id);
    registry.setParamValue (this, id, on ? 1.0f : 0.0f);
    registry.endParamGesture (this, id);
}

juce::String VN2_MasterComponent::gainToString (float value) const
{
    // Both read-outs take their decimal count from the input slider.
    const auto d = inputSlider.getNumDecimalPlacesToDisplay();
    const auto v = (double) value;
    // Values within 0.01 of zero reach the last branch, where abs drops the minus sign, so -0.004
    // prints 0.0 rather than -0.0. For example, 1.5 prints +1.5.
    if (v < -0.01)
        return juce::String (v, d);
    if (v > 0.01)
        return "+" + juce::String (v, d);
    return juce::String (std::abs (v), d);
}

void VN2_MasterComponent::paramValueChanged (int id, float value)
{
    switch (id)
    {
        // Any stored value above 0.5 lights the switch.
        case ParamData::engage: engageButton.setToggleState (value > 0.5f, juce::dontSendNotification); break;
        case ParamData::msMatrixEngage: msButton.setToggleState (value > 0.5f, juce::dontSendNotification); break;
        case ParamData::inputGain:
            inputSlider.setValue (value, juce::dontSendNotification);
            inputReadOut.setText (gainToString (value), juce::dontSendNotification);
            break;
        case ParamData::outputGain:
            outputSlider.setValue (value, juce::dontSendNotification);
            showOutputGain (value);
            break;
        default: break;
    }
}

void VN2_MasterComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::linkInOutParam)
        linkButton.setToggleState ((bool) value, juce::dontSendNotification);
    else if (id == ParamData::outGainOffset)
        showOutputGain (registry.getParamValue (ParamData::outputGain));
}

void VN2_MasterComponent::resized()
{
    VN2_Component::resized();
    const auto s = scale;
    const auto r = [s] (float v) { return juce::roundToInt (v * s); };
    // Captions and read-outs are 12 units high, scaled; at scale 2 they are 24 px.
    const int h = juce::roundToInt (12.0 * (double) s);

    engageButton.setBounds (r (15), r (10), r (85), r (25));
    msButton.setBounds (r (110), r (10), r (65), r (25));
    linkButton.setBounds (r (110), r (60), r (65), r (25));
    inputSlider.setBounds (r (15), r (45), r (160), r (10));
    outputSlider.setBounds (r (15), r (90), r (160), r (10));

    // Input text sits 2 scaled pixels below the input bar, and output text sits 2 scaled pixels
    // above the output bar.
    const int inputY = juce::roundToInt ((float) inputSlider.getBottom() + 2.0f * s);
    const int outputY = juce::roundToInt ((float) outputSlider.getY() - (float) h - 2.0f * s);
    // Read-outs start 60 scaled units left of the link button. At scale 1 that is 110 - 60 = 50,
    // so they span 50 to 90.
    const int readOutX = juce::roundToInt ((float) linkButton.getX() - 60.0f * s);
    inputCaption.setBounds (r (15), inputY, r (50), h);
    outputCaption.setBounds (r (15), outputY, r (50), h);
    inputReadOut.setBounds (readOutX, inputY, r (40), h);
    outputReadOut.setBounds (readOutX, outputY, r (40), h);

    // The clamp keeps the font height positive even when the scale is zero.
    const auto font = juce::Font (juce::jlimit (0.1f, 10000.0f, 10.0f * s), juce::Font::bold);
    for (auto* label : { &inputCaption, &outputCaption, &inputReadOut, &outputReadOut })
        label->setFont (font);
}
