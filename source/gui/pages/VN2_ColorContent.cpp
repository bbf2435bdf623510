/*
 * Builds the colour page from two sets of per-channel controls, the two harmonic pictures and the
 * spectrum feed, and keeps them in step with the registry. The PageBinder writes control changes
 * to the registry, and registry changes come back through paramValueChanged and
 * nonAutomatableParamValueChanged. The setting and mode call-backs set buttons with
 * dontSendNotification, so their onClick handlers do not write the value back.
 * updateVisibleComponents picks the shown channel from the M/S, link and selected-channel values,
 * hides the other channel's controls and moves the pictures' listeners to the shown channel. The
 * constructor binds every control before it starts listening, and the destructor stops listening
 * first.
 */
#include "VN2_ColorContent.h"

#include "ColourPageForms.h"
#include <core/PluginInstance.h>

namespace
{
using namespace ParamData;

// A design-unit rectangle at the page's scale, each coordinate rounded on its own.
juce::Rectangle<int> scaled (int x, int y, int w, int h, float s)
{
    // Each edge is rounded on its own. For example, x 130 and w 70 at scale 1.5 give x 195 and w
    // 105. With fractional products the right edge can land one pixel away from round((x + w) *
    // s).
    return { juce::roundToInt ((float) x * s), juce::roundToInt ((float) y * s), juce::roundToInt ((float) w * s),
             juce::roundToInt ((float) h * s) };
}

// A stored setting as a whole number; what is not a finite number counts as 0.
int wholeSetting (const juce::var& value)
{
    // Ints, 64-bit ints and bools convert directly, with true giving 1. Anything else goes through
    // double.
    if (value.isInt() || value.isInt64() || value.isBool())
        return (int) value;

    const auto d = (double) value;
    // The ±1e9 clamp keeps the double inside int range before the cast. The cast then truncates
    // toward zero, so 1.9 gives 1 and -0.7 gives 0.
    return std::isfinite (d) ? (int) juce::jlimit (-1.0e9, 1.0e9, d) : 0;
}

// The mid/side buttons share group 1. Each channel's ODD/EVEN pair has its own group (2 for
// channel 1, 3 for channel 2), so toggling one pair never turns off the other pair or the mid/side
// buttons.
constexpr int midSideRadioGroup = 1;
constexpr int modeRadioGroups[] = { 2, 3 };
} // namespace

// Index 0 is channel 1 and index 1 is channel 2. The initialisers are positional, so each list
// must follow the field order of ChannelIds exactly or ids land in the wrong field.
const std::array<VN2_ColorContent::ChannelIds, 2> VN2_ColorContent::channelIds {
    ChannelIds { firstColorEnableCh1, secondColorEnableCh1, secondColorModeCh1, firstColorDriveCh1, firstColorFreqCh1,
                 firstColorMixCh1, secondColorDriveCh1, secondColorFreqCh1, secondColorMixCh1 },
    ChannelIds { firstColorEnableCh2, secondColorEnableCh2, secondColorModeCh2, firstColorDriveCh2, firstColorFreqCh2,
                 firstColorMixCh2, secondColorDriveCh2, secondColorFreqCh2, secondColorMixCh2 },
};

// updateVisibleComponents shows and hides a channel only through this list. A control added to
// ChannelControls but left out here is not hidden or shown with its channel.
std::array<juce::Component*, 10> VN2_ColorContent::ChannelControls::all()
{
    return { &firstEnable, &oddMode, &evenMode, &secondEnable, &firstDrive, &secondDrive, &firstMix, &secondMix,
             &firstFreq, &secondFreq };
}

// Delegates to the engine constructor with the instance's colour spectrum processor.
VN2_ColorContent::VN2_ColorContent (Varnel2ParamsManager& registryToUse, Varnel2PluginInstance& instance)
    : VN2_ColorContent (registryToUse, instance.colourFftProcessor)
{
}

// Members are built in declaration order. Both pictures exist before feed is given them, and
// frequencyList is filled before the body binds the FREQUENCY sliders, whose range and text
// parsing read it.
VN2_ColorContent::VN2_ColorContent (Varnel2ParamsManager& registryToUse, QfFftProcessor& engine)
    : VN2_Component (juce::String()),
      registry (registryToUse),
      oddPicture (VN2_ColourVisualisation::oddHarmonics, registryToUse),
      evenPicture (VN2_ColourVisualisation::evenHarmonics, registryToUse),
      feed (registryToUse, engine, oddPicture, evenPicture),
      frequencyList (colour_forms::frequencyList()),
      binder (registryToUse, *this, *this, *this)
{
    // The sliders of both channels are bound up front. Only one channel is shown at a time, but
    // both stay connected to their parameters.
    bindChannelSliders (0);
    bindChannelSliders (1);

    // LINK decides whether the side channel may be shown, so its change re-runs the visibility
    // update at once.
    binder.bindToggle (linkButton, "LINK MS", colorLinkMS, [this] { updateVisibleComponents(); });

    for (auto* button : { &midButton, &sideButton })
    {
        // Both buttons write the same setting: MID selects channel 0 and SIDE selects channel 1.
        button->setName (button == &midButton ? "MID" : "SIDE");
        button->setRadioGroupId (midSideRadioGroup);
        // When the radio group turns a button off, that button's handler also fires;
        // selectChannelFromButton ignores the write for it.
        button->onClick = [this, button] { selectChannelFromButton (*button, button == &midButton ? 0 : 1); };
        button->setHintParamId (registry, nonAutomatableParamId, selectedColor);
        addAndMakeVisible (*button);
    }

    // FOCUS is bound as a stored setting, unlike COLOR and LINK, which are parameters.
    binder.bindSettingToggle (focusButton, "FOCUS", colorFocus);
    binder.bindToggle (colorButton, "COLOR", colorEngage);

    bindChannelButtons (0);
    bindChannelButtons (1);

    addAndMakeVisible (oddPicture);
    addAndMakeVisible (evenPicture);

    feed.begin();
    // Every id bound above is listened to. msMatrixEngage and the sample rate are added as well;
    // they only drive the visibility update and the feed.
    binder.listenTo ({ firstColorDriveCh1, secondColorDriveCh1, firstColorFreqCh1, secondColorFreqCh1, firstColorMixCh1,
                       secondColorMixCh1, firstColorDriveCh2, secondColorDriveCh2, firstColorFreqCh2, secondColorFreqCh2,
                       firstColorMixCh2, secondColorMixCh2, colorEngage, colorLinkMS });
    binder.listenToSettings ({ selectedColor, colorFocus });
    binder.listenTo ({ firstColorEnableCh1, secondColorModeCh1, secondColorEnableCh1, firstColorEnableCh2,
                       secondColorModeCh2, secondColorEnableCh2, msMatrixEngage });
    binder.listenToSettings ({ audioProcessorSampleRate });

    // Sets the shown channel, the enabled buttons and the pictures' listeners from the registry's
    // current values before the page is first shown.
    updateVisibleComponents();
}

VN2_ColorContent::~VN2_ColorContent()
{
    // Unregistering here, while every member still exists, keeps registry call-backs from reaching
    // a page that is being destroyed.
    binder.stopListening();
}

void VN2_ColorContent::bindChannelSliders (int channel)
{
    auto& c = channels[(size_t) channel];
    const auto& ids = channelIds[(size_t) channel];

    // Text parsing is given the slider's current value, read at parse time through a reference.
    // The slider is a member of channels and lives as long as the page.
    const auto percentRow = [] (int id, double reset, juce::Slider& slider, const juce::String& caption)
    {
        PageBinder::SliderRow row;
        row.paramId = id;
        row.range = { 0.0, colour_forms::percentMax, colour_forms::percentStep };
        row.resetValue = reset;
        row.caption = caption;
        row.textFromValue = [] (double v) { return colour_forms::percentText (v); };
        row.valueFromText = [&slider] (const juce::String& text) { return colour_forms::percentFromText (text, slider.getValue()); };
        return row;
    };

    const auto frequencyRow = [this] (int id, double reset, juce::Slider& slider)
    {
        PageBinder::SliderRow row;
        row.paramId = id;
        // Frequency sliders move over list indices, not hertz. With 40 entries the range is 0..39
        // in steps of 1, and the reset values 8 and 27 are indices into frequencyList.
        row.range = { 0.0, (double) frequencyList.size() - 1.0, 1.0 };
        row.resetValue = reset;
        row.caption = "FREQUENCY";
        row.textFromValue = [] (double v) { return colour_forms::labelText (v); };
        row.valueFromText = [this, &slider] (const juce::String& text)
        { return colour_forms::frequencyIndexFromText (text, slider.getValue(), frequencyList); };
        return row;
    };

    binder.bindSlider (c.firstDrive, percentRow (ids.firstDrive, percentResetValue, c.firstDrive, "DRIVE"));
    binder.bindSlider (c.secondDrive, percentRow (ids.secondDrive, percentResetValue, c.secondDrive, "DRIVE"));
    binder.bindSlider (c.firstMix, percentRow (ids.firstMix, mixResetValue, c.firstMix, "MIX"));
    binder.bindSlider (c.secondMix, percentRow (ids.secondMix, mixResetValue, c.secondMix, "MIX"));
    binder.bindSlider (c.firstFreq, frequencyRow (ids.firstFreq, firstFreqResetValue, c.firstFreq));
    binder.bindSlider (c.secondFreq, frequencyRow (ids.secondFreq, secondFreqResetValue, c.secondFreq));
}

void VN2_ColorContent::bindChannelButtons (int channel)
{
    auto& c = channels[(size_t) channel];
    const auto& ids = channelIds[(size_t) channel];

    // The A enable keeps the name "ODD A". The B enable starts as "ODD B" and is renamed "EVEN"
    // whenever the even mode is chosen.
    binder.bindToggle (c.firstEnable, "ODD A", ids.firstEnable);
    bindModeButton (c.oddMode, channel, true);
    bindModeButton (c.evenMode, channel, false);
    binder.bindToggle (c.secondEnable, "ODD B", ids.secondEnable);
}

void VN2_ColorContent::bindModeButton (VN2_Button_hud& button, int channel, bool odd)
{
    // Both buttons of the pair write this one parameter: 1 for odd and 0 for even.
    const auto modeId = channelIds[(size_t) channel].secondMode;

    button.setName (odd ? "ODD" : "EVEN");
    button.setRadioGroupId (modeRadioGroups[channel]);
    button.onClick = [this, &button, channel, odd, modeId]
    {
        // The other button of the group was turned off first and its call-back finds it off.
        if (! button.getToggleState())
            return;

        binder.writeInGesture (modeId, odd ? 1.0f : 0.0f);
        // The B enable gets the same rename that showSecondMode applies when the value arrives
        // from the registry.
        auto& secondEnable = channels[(size_t) channel].secondEnable;
        secondEnable.setName (odd ? "ODD B" : "EVEN");
        secondEnable.redrawNow = true;
        secondEnable.resized();
    };
    button.setHintParamId (registry, automatableParamId, modeId);
    addAndMakeVisible (button);
}

void VN2_ColorContent::selectChannelFromButton (VN2_Button_hud& button, int channel)
{
    // Only the button turned on writes the setting. The one turned off still re-runs the update,
    // which reads the registry and so gives the same result.
    if (button.getToggleState())
        binder.writeSetting (selectedColor, channel);

    updateVisibleComponents();
}

void VN2_ColorContent::showSecondMode (int channel, bool odd)
{
    auto& c = channels[(size_t) channel];
    c.secondEnable.setName (odd ? "ODD B" : "EVEN");
    c.secondEnable.redrawNow = true;
    c.secondEnable.resized();
    // These states come from the registry, so they are set without notification; otherwise the
    // onClick handlers would write the mode back.
    c.oddMode.setToggleState (odd, juce::dontSendNotification);
    c.evenMode.setToggleState (! odd, juce::dontSendNotification);
}

//==============================================================================
void VN2_ColorContent::paramValueChanged (int id, float value)
{
    // Channel ids are tried first, and the first match returns. A matched channel id therefore
    // never reaches the switch below.
    for (int channel = 0; channel < 2; ++channel)
    {
        auto& c = channels[(size_t) channel];
        const auto& ids = channelIds[(size_t) channel];
        const std::pair<int, VN2_Slider_big*> sliders[] = { { ids.firstDrive, &c.firstDrive },   { ids.firstFreq, &c.firstFreq },
                                                             { ids.firstMix, &c.firstMix },       { ids.secondDrive, &c.secondDrive },
                                                             { ids.secondFreq, &c.secondFreq },   { ids.secondMix, &c.secondMix } };

        for (const auto& [sliderId, slider] : sliders)
            if (sliderId == id)
                return PageBinder::show (*slider, value);

        if (id == ids.firstEnable)
            return PageBinder::show (c.firstEnable, value);

        if (id == ids.secondEnable)
            return PageBinder::show (c.secondEnable, value);

        // A value above 0.5 counts as odd, matching the 1 and 0 the mode buttons write.
        if (id == ids.secondMode)
            return showSecondMode (channel, value > 0.5f);
    }

    switch (id)
    {
        case colorEngage:
            PageBinder::show (colorButton, value);
            break;

        // LINK and the M/S matrix both change which channel may be shown, so both re-run the
        // visibility update.
        case colorLinkMS:
            PageBinder::show (linkButton, value);
            updateVisibleComponents();
            break;

        case msMatrixEngage:
            updateVisibleComponents();
            break;

        default:
            break;
    }
}

void VN2_ColorContent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    switch (id)
    {
        case selectedColor:
        {
            // Any value other than 1 selects MID. That includes 0, 2, and non-numbers, which count
            // as 0.
            const auto selected = wholeSetting (value);
            midButton.setToggleState (selected != 1, juce::dontSendNotification);
            sideButton.setToggleState (selected == 1, juce::dontSendNotification);
            updateVisibleComponents();
            break;
        }

        case colorFocus:
            focusButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;

        case audioProcessorSampleRate:
            // The setting's value is handed to the feed unchanged.
            feed.setSampleRate (value);
            break;

        default:
            break;
    }
}

void VN2_ColorContent::updateVisibleComponents()
{
    // For example, M/S on, LINK off and setting 1 show channel 2 (index 1). With LINK on or M/S
    // off, channel 1 is shown even when the setting is 1.
    const bool ms = registry.getParamValue (msMatrixEngage) > 0.5f;
    const bool unlinked = ! (registry.getParamValue (colorLinkMS) > 0.5f);
    const bool side = ms && unlinked && wholeSetting (registry.getNonAutomatableParamValue (selectedColor)) == 1;
    shownChannel = side ? 1 : 0;

    // Both channels' ids are removed before the shown channel's are added, so a picture never
    // stays attached to the hidden channel. The odd picture follows the A generator and the even
    // picture follows the B generator, whichever mode B is in.
    for (const auto& ids : channelIds)
    {
        for (int id : { ids.firstDrive, ids.firstFreq, ids.firstMix })
            registry.removeParamListener (&oddPicture, id);
        for (int id : { ids.secondDrive, ids.secondFreq, ids.secondMix })
            registry.removeParamListener (&evenPicture, id);
    }

    const auto& shown = channelIds[(size_t) shownChannel];

    for (int id : { shown.firstDrive, shown.firstFreq, shown.firstMix })
        registry.addParamListener (&oddPicture, id, QfParamsManager::initialCallback);
    for (int id : { shown.secondDrive, shown.secondFreq, shown.secondMix })
        registry.addParamListener (&evenPicture, id, QfParamsManager::initialCallback);

    for (int channel = 0; channel < 2; ++channel)
        for (auto* control : channels[(size_t) channel].all())
            control->setVisible (channel == shownChannel);

    // LINK is enabled only with M/S on. MID, SIDE and FOCUS also need the channels unlinked.
    linkButton.setEnabled (ms);

    for (auto* button : { &midButton, &sideButton, &focusButton })
        button->setEnabled (ms && unlinked);
}

//==============================================================================
void VN2_ColorContent::visibilityChanged()
{
    VN2_Component::visibilityChanged();
    // Every visibility change is passed on to the feed.
    feed.setPageVisible (isVisible());
}

void VN2_ColorContent::paint (juce::Graphics&)
{
}

void VN2_ColorContent::resized()
{
    VN2_Component::resized();
    // Positions are design units multiplied by the page's scale.
    const auto s = scale;

    linkButton.setBounds (scaled (20, 20, 100, 25, s));
    midButton.setBounds (scaled (130, 20, 70, 25, s));
    sideButton.setBounds (scaled (206, 20, 70, 25, s));
    colorButton.setBounds (scaled (320, 20, 100, 25, s));
    focusButton.setBounds (scaled (163, 50, 80, 25, s));

    // Both channels get the same bounds. Only the shown channel's controls are visible, so the two
    // sets never overlap on screen.
    for (auto& c : channels)
    {
        c.oddMode.setBounds (scaled (498, 70, 70, 25, s));
        c.evenMode.setBounds (scaled (574, 70, 70, 25, s));
        c.firstEnable.setBounds (scaled (140, 100, 80, 25, s));
        c.secondEnable.setBounds (scaled (526, 100, 80, 25, s));
        c.firstDrive.setBounds (scaled (40, 262, 80, 65, s));
        c.firstFreq.setBounds (scaled (140, 262, 80, 65, s));
        c.firstMix.setBounds (scaled (240, 262, 80, 65, s));
        c.secondDrive.setBounds (scaled (426, 262, 80, 65, s));
        c.secondFreq.setBounds (scaled (526, 262, 80, 65, s));
        c.secondMix.setBounds (scaled (626, 262, 80, 65, s));
    }

    feed.layOut (s);

    oddPicture.setBounds (scaled (30, 130, 300, 125, s));
    evenPicture.setBounds (scaled (416, 130, 300, 125, s));

    // Shown before it had a size, the page had no columns to fill then.
    feed.setPageVisible (isVisible());
}
