#include "VN2d_LufsPropertyButton.h"
#include "VN2d_LAF_Methods.h"

VN2d_LufsPropertyButton::VN2d_LufsPropertyButton (Varnel2ParamsManager& params)
    : Qf_ComponentWithHint<juce::Button> (juce::String()),
      registry (params)
{
    setClickingTogglesState (false);
    nameLabel.setColour (juce::Label::textColourId, VN2d::Colours::white);
    nameLabel.setEditable (false, false, false);
    captionLabel.setText ("PUSH TO CHANGE", juce::dontSendNotification);
    captionLabel.setColour (juce::Label::textColourId, VN2d::Colours::lightGrey);
    captionLabel.setEditable (false, false, false);

    for (auto* label : { &nameLabel, &captionLabel })
    {
        addAndMakeVisible (label);
        label->setInterceptsMouseClicks (false, false);
    }

    onClick = [this]
    {
        const auto current = (int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsPropertyButton);
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPropertyButton, (current + 1) % 5);
    };

    registry.addNonAutomatableParamListener (this, ParamData::windowMeterLufsPropertyButton, QfParamsManager::initialCallback);
}

VN2d_LufsPropertyButton::~VN2d_LufsPropertyButton()
{
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterLufsPropertyButton);
}

juce::String VN2d_LufsPropertyButton::textForSetting (int setting)
{
    switch (setting)
    {
        case 1: return "TARGET";
        case 2: return "SHORT - MIN";
        case 3: return "SHORT - MAX";
        case 4: return "dB TP LIMIT";
        default: return "TIMER";
    }
}

void VN2d_LufsPropertyButton::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::windowMeterLufsPropertyButton)
        nameLabel.setText (textForSetting ((int) value), juce::dontSendNotification);
}

void VN2d_LufsPropertyButton::resized()
{
    const auto scale = (float) (double) registry.getNonAutomatableParamValue (ParamData::windowMeterSizeScale);
    const auto half = (float) getHeight() / 2.0f;
    const auto upper = (int) std::ceil (half);
    nameLabel.setBounds (0, 0, getWidth(), upper);
    captionLabel.setBounds (0, (int) std::floor (half), getWidth(), upper);
    nameLabel.setFont (juce::Font ("Helvetica Neue", "Regular", 16.0f * scale));
    captionLabel.setFont (juce::Font ("Helvetica Neue", "Regular", 12.0f * scale));
}
