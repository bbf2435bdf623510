#include "VN2d_LufsPropertySlider.h"

namespace
{
constexpr int settingIds[] = { ParamData::windowMeterLufsPropertyButton, ParamData::windowMeterLufsTarget,
                               ParamData::windowMeterLufsShortMin,       ParamData::windowMeterLufsShortMax,
                               ParamData::windowMeterLufsDbtpLimit,      ParamData::windowMeterLufsPlay };
} // namespace

const juce::NormalisableRange<double>& VN2d_LufsPropertySlider::rangeOfSetting (int s)
{
    static const juce::NormalisableRange<double> ranges[] = {
        { -33.0, -9.0, 0.1 }, { -90.0, -15.0, 0.1 }, { -36.0, -12.0, 0.1 }, { -8.0, 0.0, 0.1 }
    };
    return ranges[juce::jlimit (1, 4, s) - 1];
}

VN2d_LufsPropertySlider::VN2d_LufsPropertySlider (Varnel2ParamsManager& params)
    : VN2d_FlatSlider (juce::String()),
      registry (params),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      normalTextColour (VN2d::Colours::white)
{
    lastTick = clock();
    setRange (0.0, 1.0, 0.001);
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::shiftModifier);
    onValueChange = [this] { writeSetting(); };

    for (auto id : settingIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
    setOpaque (true);
}

VN2d_LufsPropertySlider::~VN2d_LufsPropertySlider()
{
    stopTimer (clockTimer);
    stopTimer (blinkTimer);
    for (auto id : settingIds)
        registry.removeNonAutomatableParamListener (this, id);
}

void VN2d_LufsPropertySlider::setClock (std::function<double()> millisecondClock)
{
    clock = std::move (millisecondClock);
    lastTick = clock();
}

void VN2d_LufsPropertySlider::writeSetting()
{
    if (! isEditableSetting (setting))
        return;

    // This slider is the source: the registry does not call it back with its own value.
    registry.setNonAutomatableParamValue (this, ParamData::windowMeterLufsPropertyButton + setting, getValue());
    valueBox.setText (getValueBoxTextForValue ((float) getValue()), juce::dontSendNotification);
}

float VN2d_LufsPropertySlider::getNormalisableSliderValue (float typedValue)
{
    if (! isEditableSetting (setting))
        return typedValue;
    return (float) rangeOfSetting (setting).snapToLegalValue ((double) typedValue);
}

juce::String VN2d_LufsPropertySlider::getValueBoxTextForValue (const float& value)
{
    if (isEditableSetting (setting))
        return juce::String (value, 1);

    const auto t = measuringTimeMs;
    const auto wholeHours = (juce::int64) (t / 3600000.0);
    if (wholeHours >= 100)
        return "t > 99 h";

    hours = (int) wholeHours;
    minutes = (int) ((juce::int64) (t / 60000.0) % 60);
    seconds = (int) ((juce::int64) (t / 1000.0) % 60);
    tenths = (int) ((juce::int64) (t / 100.0) % 10);

    const auto twoDigits = [] (int v) { return juce::String (v).paddedLeft ('0', 2); };
    return twoDigits (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (seconds) + ":" + juce::String (tenths);
}

void VN2d_LufsPropertySlider::timerCallback (int timerId)
{
    if (timerId == blinkTimer)
    {
        const auto phase = blinkPhase;
        blinkPhase = ! phase;
        valueBox.setColour (juce::Label::textColourId,
                            blinking && ! phase ? VN2d::Colours::lightFrame1 : normalTextColour);
        return;
    }

    if (timerId == clockTimer)
    {
        const auto now = clock();
        // A clock that steps back adds no time rather than taking some away.
        const auto elapsed = juce::jmax (0.0, now - lastTick);
        lastTick = now;
        stopwatchMs += elapsed;
        measuringTimeMs += elapsed;
        if (setting == 0)
            valueBox.setText (getValueBoxTextForValue (0.0f), juce::dontSendNotification);
    }
}

void VN2d_LufsPropertySlider::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::windowMeterLufsPropertyButton)
    {
        setting = (int) value;
        if (isEditableSetting (setting))
        {
            const auto settingId = ParamData::windowMeterLufsPropertyButton + setting;
            valueBox.setEditable (false, true, true);
            setNormalisableRange (rangeOfSetting (setting));
            const auto reset = (double) Varnel2ParamsManager::getInitValueForNonAutomatableParam (settingId);
            setDoubleClickReturnValue (true, reset, juce::ModifierKeys::commandModifier);
            setValueAndText ((double) registry.getNonAutomatableParamValue (settingId), juce::dontSendNotification);
        }
        else
        {
            valueBox.setEditable (false, false, false);
            valueBox.setText (getValueBoxTextForValue (0.0f), juce::dontSendNotification);
        }
        return;
    }

    if (id >= ParamData::windowMeterLufsTarget && id <= ParamData::windowMeterLufsDbtpLimit)
    {
        if (setting == id - ParamData::windowMeterLufsPropertyButton)
            setValueAndText ((double) (float) (double) value, juce::dontSendNotification);
        return;
    }

    if (id != ParamData::windowMeterLufsPlay)
        return;

    switch ((int) value)
    {
        case 0:
            playState = 0;
            blinking = blinkPhase = false;
            stopTimer (blinkTimer);
            valueBox.setColour (juce::Label::textColourId, normalTextColour);
            stopTimer (clockTimer);
            break;
        case 1:
            if (playState == 0)
            {
                measuringTimeMs = 0.0;
                tenths = seconds = minutes = hours = 0;
            }
            blinking = blinkPhase = false;
            stopTimer (blinkTimer);
            valueBox.setColour (juce::Label::textColourId, normalTextColour);
            playState = 1;
            lastTick = clock();
            startTimer (clockTimer, 100);
            break;
        case 2:
            blinking = blinkPhase = true;
            startTimer (blinkTimer, 400);
            playState = 2;
            stopTimer (clockTimer);
            break;
        default:
            break;
    }
}
