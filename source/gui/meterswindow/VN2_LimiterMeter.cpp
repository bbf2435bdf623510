/*
 * Builds the LIMITER page around the unit's limiter meter panel, with five audition buttons, a
 * fixed EXTERNAL/INTERNAL pair, an eye and a settings gear. An audition click goes through
 * AuditionTransitions to pick the next audition id and writes it to the registry. The buttons' lit
 * states are set only from the stored id when the listener fires, not from the clicks. The panel
 * gets its bounds once in design units and is then rescaled by a transform, while the bottom row
 * is recomputed from the scale by bottomRow, whose slot order must match the button array in
 * resizedImpl.
 */
#include "VN2_LimiterMeter.h"

VN2_LimiterMeter::LimiterMeter_SettingsPanel::LimiterMeter_SettingsPanel (VN2_LimiterMeter& page)
    : VN2_SettingsPanel (page.registry, page.scale, "Limiter",
                         { { "Meter scale zoom", ParamData::hiResolutionMeters },
                           { "Vertical meter type", ParamData::verticalMeterType, { "peak", "RMS" }, 1.5f },
                           { "Show threshold", ParamData::showThreshold, { "ok" }, 1.75f },
                           { "Show peaks", ParamData::showPeaks },
                           // The unit counts the rate from the slowest up.
                           { "Peak fall rate [dB/s]", ParamData::peakFallRate, { "24", "12", "6" }, 2.0f, true },
                           { "Peak hold time", ParamData::peakFallTime, { "short", "long", "inf" } },
                           { "RMS +3dB correction", ParamData::rms3dbCorrection } },
                         9.0f)
{
}

VN2_LimiterMeter::VN2_LimiterMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& r)
    : VN2_MeterWithWidgetComponent (r, instance.rmsProcessor), limiterPanel (r)
{
    limiterPanel.setName ("METERS");
    addAndMakeVisible (limiterPanel);

    settingsButton.onClick = [this] { settingsPanel.open(); };
    addAndMakeVisible (settingsButton);

    // Only names and toggling are set here; the click handlers are wired by the loop below.
    const std::pair<VN2d_ConvexButton*, const char*> audition[] = {
        { &midButton, "MID" }, { &sideButton, "SIDE" }, { &leftButton, "LEFT" }, { &rightButton, "RIGHT" }, { &monoButton, "MONO" }
    };
    for (const auto& [button, name] : audition)
    {
        button->setName (name);
        button->setClickingTogglesState (true);
        addAndMakeVisible (button);
    }
    // Visits each AuditionTransitions value from left to mono; auditionButton turns it into the
    // matching member button.
    for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
    {
        const auto which = (AuditionTransitions::Button) b;
        auto& button = auditionButton (which);
        // The button is captured by reference, which stays valid because the buttons are members
        // of the page.
        button.onClick = [this, which, &button]
        {
            const auto current = (int) registry.getNonAutomatableParamValue (ParamData::auditionId);
            // The transition gets the clicked button, its toggle state after the click and the
            // stored id; when it yields no id, nothing is written.
            if (const auto next = AuditionTransitions::next (which, button.getToggleState(), current))
                registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, *next);
        };
    }

    eyeButton.onClick = [this]
    {
        // Hidden here at once, as the write below names the page as its source.
        showOverlay (false);
        registry.setNonAutomatableParamValue (this, ParamData::windowMeterShowRemote, false);
    };
    addAndMakeVisible (eyeButton);

    // The page shows the unit's meters only: the pair states it and cannot be changed.
    externalButton.setName ("EXTERNAL");
    // Toggled on and kept on: clicks do not change its state.
    externalButton.setToggleable (true);
    externalButton.setToggleState (true, juce::dontSendNotification);
    externalButton.setClickingTogglesState (false);
    externalButton.setTooltip (hardwareOnlyTooltip);
    addAndMakeVisible (externalButton);

    internalButton.setName ("INTERNAL");
    internalButton.setToggleable (true);
    internalButton.setToggleState (false, juce::dontSendNotification);
    // Off and disabled, so it cannot be chosen.
    internalButton.setEnabled (false);
    internalButton.setTooltip (hardwareOnlyTooltip);
    addAndMakeVisible (internalButton);

    addChildComponent (settingsPanel);
    settingsPanel.setAlwaysOnTop (true);
    setAlwaysOnTop (true);

    // The immediate calls set the overlay and the lit audition buttons before the page is first
    // shown.
    registry.addNonAutomatableParamListener (this, ParamData::windowMeterShowRemote, QfParamsManager::initialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::auditionId, QfParamsManager::initialCallback);
}

VN2_LimiterMeter::~VN2_LimiterMeter()
{
    // Removed in the reverse of the registration order.
    registry.removeNonAutomatableParamListener (this, ParamData::auditionId);
    registry.removeNonAutomatableParamListener (this, ParamData::windowMeterShowRemote);
}

VN2d_ConvexButton& VN2_LimiterMeter::auditionButton (AuditionTransitions::Button b)
{
    switch (b)
    {
        case AuditionTransitions::left: return leftButton;
        case AuditionTransitions::right: return rightButton;
        case AuditionTransitions::mid: return midButton;
        case AuditionTransitions::side: return sideButton;
        // Mono and any value outside the five fall to monoButton.
        case AuditionTransitions::mono:
        default: return monoButton;
    }
}

std::array<juce::Component*, 9> VN2_LimiterMeter::overlayControls()
{
    return { &externalButton, &internalButton, &midButton, &sideButton, &leftButton,
             &rightButton,    &monoButton,     &eyeButton, &settingsButton };
}

void VN2_LimiterMeter::showOverlay (bool show)
{
    for (auto* c : overlayControls())
        c->setVisible (show);
}

void VN2_LimiterMeter::nonAutomatableParamValueChangedImpl (int id, juce::var value)
{
    if (id == ParamData::windowMeterShowRemote)
    {
        showOverlay ((bool) value);
        return;
    }

    if (id != ParamData::auditionId)
        return;

    // The stored id, not the delivered copy: a later writer inside this round has the last word.
    const auto current = (int) registry.getNonAutomatableParamValue (ParamData::auditionId);
    // An id out of range leaves every button as it was.
    if (current < 0 || current >= AuditionTransitions::numIds)
        return;

    for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
    {
        const auto which = (AuditionTransitions::Button) b;
        // Every button's lit state is recomputed, so one change of id can switch several buttons
        // at once.
        auditionButton (which).setToggleState (AuditionTransitions::isLit (which, current), juce::dontSendNotification);
    }
}

std::array<juce::Rectangle<int>, VN2_LimiterMeter::numRowButtons> VN2_LimiterMeter::bottomRow (float s)
{
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    // Each size is rounded from its design value on its own.
    const auto y = r (402.0f), h = r (60.0f), small = r (60.0f), wide = r (100.0f), gap = r (5.0f);

    std::array<juce::Rectangle<int>, numRowButtons> row;
    row[eyeSlot] = { r (17.0f), y, small, h };
    row[internalSlot] = { r (105.0f), y, wide, h };
    // At scale 1 this is 5 + 105 + 100 = 210, so EXTERNAL follows INTERNAL after one gap.
    row[externalSlot] = { gap + r (105.0f) + wide, y, wide, h };
    row[midSlot] = { r (390.0f), y, small, h };
    // At scale 1 SIDE starts at 390 + 5 + 60 = 455.
    row[sideSlot] = { r (390.0f) + gap + small, y, small, h };
    // The channel trio ends the row at 770, as the other pages' rows end.
    row[leftSlot] = { r (580.0f), y, small, h };
    // At scale 1 RIGHT starts at 645 and MONO at 710, both 60 wide.
    row[rightSlot] = { row[leftSlot].getRight() + gap, y, small, h };
    row[monoSlot] = { row[rightSlot].getRight() + gap, y, small, h };
    return row;
}

void VN2_LimiterMeter::resizedImpl()
{
    // The base has just read NA 58 into the scale.
    const auto s = scale;
    settingsPanel.placeWithGear (settingsButton, s);

    // Laid out once in its own units; every later layout only scales it.
    if (! limiterPanelPlaced)
    {
        limiterPanelPlaced = true;
        limiterPanel.setBounds (17, 94, 766, 296);
    }
    limiterPanel.setTransform (juce::AffineTransform::scale (s));

    const auto row = bottomRow (s);
    // Listed in RowButton order, so inRow[i] takes row[i]; reordering one requires reordering the
    // other.
    juce::Component* inRow[numRowButtons] = { &eyeButton, &internalButton, &externalButton, &midButton,
                                              &sideButton, &leftButton,    &rightButton,    &monoButton };
    for (int i = 0; i < numRowButtons; ++i)
        inRow[i]->setBounds (row[(size_t) i]);
}

void VN2_LimiterMeter::paint (juce::Graphics& g)
{
    // Only the background; the panel and buttons draw the rest.
    g.fillAll (juce::Colours::black);
}
