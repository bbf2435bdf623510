#include "VN2_FftSettingsComponent.h"

#include "TypedValueParser.h"
#include <gui/look/Palettes.h>

namespace
{
constexpr int listenedIds[] = { ParamData::editorSize,      ParamData::analyserOnOff, ParamData::analyserResolution,
                                ParamData::analyserSpeed,   ParamData::analyserFreeze, ParamData::analyserSlope,
                                ParamData::analyserZoom };

const juce::Colour knobFill { 0xff2b3635 };
} // namespace

VN2_FftSettingsComponent::VN2_FftSettingsComponent (QfParamsManager& registryToUse) : registry (registryToUse)
{
    addAndMakeVisible (panel);
    setLookAndFeel (&lookAndFeel);

    onOffButton = makeSwitch ({}, ParamData::analyserOnOff);

    resolutionKnob = makeKnob ("RESOLUTION", ParamData::analyserResolution, { 6.0, 10.0, 1.0 }, 8.0, false);
    resolutionKnob->textFromValueFunction = [] (double v) { return resolutionText (v); };

    speedKnob = makeKnob ("SPEED", ParamData::analyserSpeed, { 0.0, 1.0, 0.01 }, 0.75, true);
    speedKnob->textFromValueFunction = [] (double v) { return speedText (v); };
    speedKnob->valueFromTextFunction = [this] (const juce::String& text) { return speedFromText (text, speedKnob->getValue()); };

    freezeButton = makeSwitch ("FREEZE", ParamData::analyserFreeze);

    slopeKnob = makeKnob ("SLOPE", ParamData::analyserSlope, { -6.0, 6.0, 0.1 }, 0.0, true);
    slopeKnob->valueFromTextFunction = [this] (const juce::String& text) { return decibelsFromText (text, slopeKnob->getValue()); };

    zoomKnob = makeKnob ("ZOOM", ParamData::analyserZoom, { -120.0, -30.0, 0.1 }, -90.0, true);
    zoomKnob->valueFromTextFunction = [this] (const juce::String& text) { return decibelsFromText (text, zoomKnob->getValue()); };

    for (auto* knob : { slopeKnob.get(), zoomKnob.get() })
        knob->setTextValueSuffix (" dB");

    for (auto* button : { onOffButton.get(), freezeButton.get() })
        addAndMakeVisible (*button);

    for (auto* knob : { resolutionKnob.get(), speedKnob.get(), slopeKnob.get(), zoomKnob.get() })
    {
        knob->updateText();
        addAndMakeVisible (*knob);
    }

    for (auto id : listenedIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_FftSettingsComponent::~VN2_FftSettingsComponent()
{
    setLookAndFeel (nullptr);

    for (auto id : listenedIds)
        registry.removeNonAutomatableParamListener (this, id);
}

std::unique_ptr<VN2_Fft_Button_hud> VN2_FftSettingsComponent::makeSwitch (const juce::String& name, int id)
{
    auto button = std::make_unique<VN2_Fft_Button_hud> (VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight);
    button->setName (name);
    auto* raw = button.get();
    button->onClick = [this, raw, id] { write (id, raw->getToggleState()); };
    return button;
}

std::unique_ptr<QfFftSlider> VN2_FftSettingsComponent::makeKnob (const juce::String& name, int id,
                                                                juce::NormalisableRange<double> range,
                                                                double resetValue, bool editable)
{
    auto knob = std::make_unique<QfFftSlider> (name);
    knob->setQfNormalisableRange (range, resetValue);
    knob->setTextBoxStyle (juce::Slider::TextBoxBelow, ! editable, 83, 30);

    knob->setColour (juce::Slider::textBoxTextColourId, VN2_Colours::Main_color);
    knob->setColour (juce::Slider::rotarySliderFillColourId, knobFill);
    knob->setColour (juce::Slider::rotarySliderOutlineColourId, VN2_Colours::Main_color);
    knob->setColour (juce::Slider::thumbColourId, VN2_Colours::Main_color);
    knob->setColour (juce::Slider::textBoxBackgroundColourId, VN2_Colours::Background);
    knob->setColour (juce::Slider::textBoxHighlightColourId, VN2_Colours::Background);
    knob->setColour (juce::Slider::textBoxOutlineColourId, VN2_Colours::Background);

    auto* raw = knob.get();
    const bool integral = id == ParamData::analyserResolution;
    knob->onValueChange = [this, raw, id, integral]
    {
        write (id, integral ? juce::var (juce::roundToInt (raw->getValue())) : juce::var (raw->getValue()));
    };

    return knob;
}

void VN2_FftSettingsComponent::write (int id, juce::var value)
{
    registry.setNonAutomatableParamValue (this, id, value);
}

//==============================================================================
juce::String VN2_FftSettingsComponent::resolutionText (double value)
{
    switch (juce::roundToInt (value))
    {
        case 6:  return "min";
        case 7:  return "low";
        case 8:  return "mid";
        case 9:  return "high";
        case 10: return "max";
        default: return "undefined";
    }
}

juce::String VN2_FftSettingsComponent::speedText (double value)
{
    // Whole percent: the step is 0.01, and 0.57 x 100 is not quite 57 in binary.
    return juce::String (juce::roundToInt (value * 100.0));
}

double VN2_FftSettingsComponent::speedFromText (const juce::String& text, double current)
{
    auto typed = text;
    return isFormattedToNumber (typed, {}) ? typed.getDoubleValue() / 100.0 : current;
}

double VN2_FftSettingsComponent::decibelsFromText (const juce::String& text, double current)
{
    auto typed = text;
    return isFormattedToNumber (typed, "dB") ? typed.getDoubleValue() : current;
}

//==============================================================================
float VN2_FftSettingsComponent::getScale() const
{
    return (float) (double) registry.getNonAutomatableParamValue (ParamData::editorSize);
}

void VN2_FftSettingsComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    const auto setKnob = [] (QfFftSlider& knob, double v)
    {
        knob.setValue (v, juce::dontSendNotification);
        knob.followValue();
    };

    switch (id)
    {
        case ParamData::editorSize:
        {
            const auto s = getScale();
            setBounds (getX(), getY(), juce::roundToInt ((float) designWidth * s), juce::roundToInt ((float) designHeight * s));
            break;
        }
        case ParamData::analyserResolution: setKnob (*resolutionKnob, (double) (int) value); break;
        case ParamData::analyserSpeed:      setKnob (*speedKnob, (double) (float) (double) value); break;
        case ParamData::analyserSlope:      setKnob (*slopeKnob, (double) (float) (double) value); break;
        case ParamData::analyserZoom:       setKnob (*zoomKnob, (double) (float) (double) value); break;
        case ParamData::analyserFreeze:     freezeButton->setToggleState ((bool) value, juce::dontSendNotification); break;
        case ParamData::analyserOnOff:      onOffButton->setToggleState ((bool) value, juce::dontSendNotification); break;
        default: break;
    }
}

//==============================================================================
void VN2_FftSettingsComponent::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient::vertical (VN2_Colours::Background, 0.0f,
                                                       VN2_Colours::Background.withAlpha ((juce::uint8) 0xe6),
                                                       (float) getHeight()));
    g.fillAll();
}

void VN2_FftSettingsComponent::resized()
{
    const auto s = getScale();
    const auto r = [] (float v) { return juce::roundToInt (v); };
    const auto t = [] (float v) { return (int) v; };

    panel.setBounds (r (30.0f * s), r (30.0f * s), getWidth() - r (60.0f * s), getHeight() - r (60.0f * s));
    onOffButton->setBounds (r (20.0f * s) + r (60.0f * s), r (55.0f * s), t (53.4f * s), t (53.4f * s));

    const std::array<QfFftSlider*, 4> knobs { resolutionKnob.get(), speedKnob.get(), slopeKnob.get(), zoomKnob.get() };

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i]->setBounds (t (26.7f * s + (float) (i + 1) * 126.8f * s + (float) r (20.0f * s)), t (35.4f * s),
                             t (83.4f * s), t (100.0f * s));
        knobs[i]->setTextBoxStyle (juce::Slider::TextBoxBelow, knobs[i] == resolutionKnob.get(), t (83.4f * s), t (30.0f * s));
    }

    const auto& speed = *speedKnob;
    freezeButton->setBounds (t ((float) speed.getX() + ((float) speed.getWidth() - 80.1f * s) / 2.0f),
                             t (100.0f * s + 35.4f * s + 6.7f * s), t (80.1f * s), t (25.0f * s));
}
