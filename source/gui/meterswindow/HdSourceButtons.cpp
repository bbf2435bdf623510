#include "HdSourceButtons.h"
#include "QF_VuMeter.h"

#include <core/ParameterTools.h>

namespace
{
constexpr int sourceRadioGroup = 666;
constexpr int showRadioGroup = 555;
} // namespace

HdSourceButtons::HdSourceButtons()
{
    externalButton.setName ("EXTERNAL");
    internalButton.setName ("INTERNAL");
    internalButton.setTitle ("Internal button");
    showInputButton.setName ("SHOW\nINPUT");
    showOutputButton.setName ("SHOW\nOUTPUT");

    for (auto* b : all())
    {
        b->setClickingTogglesState (true);
        b->setRadioGroupId (b == &externalButton || b == &internalButton ? sourceRadioGroup : showRadioGroup,
                            juce::dontSendNotification);
    }
    externalButton.setAlwaysOnTop (true);
    internalButton.setAlwaysOnTop (true);

    internalButton.onClick = [this] { choose (internalButton, ParamData::software, false); };
    externalButton.onClick = [this]
    {
        choose (externalButton, showOutputButton.getToggleState() ? ParamData::hardwareOutput : ParamData::hardwareInput,
                false);
    };
    showInputButton.onClick = [this] { choose (showInputButton, ParamData::hardwareInput, true); };
    showOutputButton.onClick = [this] { choose (showOutputButton, ParamData::hardwareOutput, true); };
}

void HdSourceButtons::choose (VN2d_ConvexButton& button, int source, bool showPair)
{
    if (button.getToggleState() && onChoose != nullptr)
        onChoose (source, showPair);
}

void HdSourceButtons::show (int source)
{
    const auto software = source == ParamData::software;
    internalButton.setToggleState (software, juce::dontSendNotification);
    externalButton.setToggleState (! software, juce::dontSendNotification);
    showInputButton.setEnabled (! software);
    showOutputButton.setEnabled (! software);

    if (software)
    {
        showInputButton.setToggleState (false, juce::dontSendNotification);
        showOutputButton.setToggleState (true, juce::dontSendNotification);
        showInputButton.setTooltip (QF_VuMeter::noInputTooltip);
    }
    else
    {
        showInputButton.setToggleState (source == ParamData::hardwareInput, juce::dontSendNotification);
        showOutputButton.setToggleState (source == ParamData::hardwareOutput, juce::dontSendNotification);
        showInputButton.setTooltip ({});
    }
}

void HdSourceButtons::showConnected (bool connected)
{
    externalButton.setEnabled (connected);
    externalButton.setTooltip (connected ? juce::String() : juce::String (QF_VuMeter::noHardwareTooltip));
}

void HdSourceButtons::followConnection (QfParamsManager& registry, bool connected)
{
    if (! connected)
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, (int) ParamData::software);
    showConnected (connected);
}

void HdSourceButtons::setVisible (bool visible)
{
    for (auto* b : all())
        b->setVisible (visible);
}

void HdSourceButtons::place (float s)
{
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    const auto y = r (402.0f), w = r (100.0f), h = r (60.0f);
    internalButton.setBounds (r (340.0f), y, w, h);
    externalButton.setBounds (r (5.0f) + w + r (340.0f), y, w, h);
    showInputButton.setBounds (r (560.0f), y, w, h);
    showOutputButton.setBounds (r (5.0f) + w + r (560.0f), y, w, h);
}
