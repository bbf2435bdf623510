/*
 * Builds the K-METER page: a K-System meter panel, a tagged mark at the scale's -20 dBFS point,
 * three radio scale buttons, the source buttons, an eye and a settings gear. Each control writes
 * to the parameter registry. The page's state is set in nonAutomatableParamValueChangedImpl, which
 * the constructor's listeners call once at registration and again on each later change. The meter
 * panel and the mark get bounds once in design units and are then only rescaled by a transform,
 * while the bottom row is recomputed in page pixels from the current scale. The mark's position
 * comes from the panel's dB translator, so it moves with the chosen scale.
 */
#include "VN2_KMeter.h"

#include <gui/look/Palettes.h>

namespace
{
// The three scale buttons share this radio group id, so turning one on turns the others off.
constexpr int scaleRadioGroup = 444;
// Registered in this order in the constructor and removed in reverse in the destructor; each id
// gets an immediate callback when registered.
constexpr int pageIds[] = { ParamData::windowMeterSourceHd, ParamData::isConnected, ParamData::windowKMeterScale,
                            ParamData::windowKMeterShow20DbfsMark, ParamData::windowKMeterAlwaysShowWidget,
                            ParamData::windowMeterShowRemote };

// Where -20 dBFS lies on the scale, in K units.
float minus20DbfsInK (int kScale)
{
    // Any scale other than K-12 and K-14, K-20 included, gives 0, the same fallback the K-20
    // button is lit for in the scale callback.
    switch (kScale)
    {
        case ParamData::k12: return -8.0f;
        case ParamData::k14: return -6.0f;
        default: return 0.0f;
    }
}
} // namespace

//==============================================================================
void VN2_KMeter::Mark20dB::resized()
{
    // The factor by which the tag's corner radius and font grow; a width of 45 against markWidth
    // 30 gives 1.5.
    sizeFactor = (float) getWidth() / (float) markWidth;
}

void VN2_KMeter::Mark20dB::setKScale (const ParamData::K_MeterScale& kScale)
{
    // A value outside the three scales keeps the previous caption, though the tag is still
    // repainted.
    switch (kScale)
    {
        case ParamData::k12: caption = "77"; break;
        case ParamData::k14: caption = "79"; break;
        case ParamData::k20: caption = "85"; break;
        default: break;
    }
    repaint();
}

void VN2_KMeter::Mark20dB::paint (juce::Graphics& g)
{
    g.fillAll (VN2d::Colours::background);
    g.setColour (juce::Colours::yellow);
    // A corner radius of 5 design pixels scaled with the tag, e.g. 7.5 at a factor of 1.5.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 5.0f * sizeFactor);
    g.setColour (VN2d::Colours::background);
    // The 16-point font follows the factor (24 at 1.5); the clamp keeps the height above zero
    // while the tag has no width yet.
    g.setFont (juce::Font (juce::jlimit (0.1f, 10000.0f, 16.0f * sizeFactor)));
    g.drawFittedText (caption, getLocalBounds(), juce::Justification::centred, 1);
}

//==============================================================================
VN2_KMeter::KMeter_SettingsPanel::KMeter_SettingsPanel (VN2_KMeter& page)
    : VN2_SettingsPanel (page.registry, page.scale, "K-meter",
                         { { "Show peaks", ParamData::windowKMeterShowPeaks },
                           { "Peak hold time", ParamData::windowKMeterPeakHoldTime, { "short", "long", "inf" } },
                           { "Averaging", ParamData::windowKMeterAvgType, { "ITU-R", "RMS" }, 1.5f },
                           { "Show OVER counter", ParamData::windowKMeterShowOverCounter, { "ok" }, 1.75f },
                           { "Show -20 dBFS mark", ParamData::windowKMeterShow20DbfsMark },
                           { "Use standard colors", ParamData::windowKMeterUseStandardColours },
                           { "Always show widget", ParamData::windowKMeterAlwaysShowWidget } })
{
}

//==============================================================================
VN2_KMeter::VN2_KMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& r)
    : VN2_MeterWithWidgetComponent (r, instance.rmsProcessor), kMeters (r, instance, instance.kmeterProcessor)
{
    kMeters.setName ("METERS");
    addAndMakeVisible (kMeters);
    // Written with no source, so the page's own listener hears it and showOverlay hides the
    // controls.
    eyeButton.onClick = [this] { registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterShowRemote, false); };
    addAndMakeVisible (eyeButton);

    // Each entry holds a button, its caption and the scale value its click writes.
    const std::tuple<VN2d_ConvexButton*, const char*, int> scales[] = {
        { &k12Button, "K-12", ParamData::k12 }, { &k14Button, "K-14", ParamData::k14 }, { &k20Button, "K-20", ParamData::k20 }
    };
    for (const auto& [button, name, kScale] : scales)
    {
        button->setClickingTogglesState (true);
        button->setName (name);
        button->setRadioGroupId (scaleRadioGroup, juce::dontSendNotification);
        button->setAlwaysOnTop (true);
        // The button pointer and scale are copied into the lambda, so each button keeps its own
        // scale after the loop ends.
        button->onClick = [this, b = button, k = kScale] { chooseScale (*b, k); };
    }

    // No source: the panel and the side widget take the change like the page does.
    sources.onChoose = [this] (int source, bool)
    {
        // Set before the write so the page already holds the new source when the registry calls
        // back.
        meterSource = source;
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, source);
    };
    // Hidden until the show-mark setting turns it on.
    addChildComponent (mark);

    for (juce::Component* c : { (juce::Component*) &k12Button, (juce::Component*) &k14Button, (juce::Component*) &k20Button })
        addAndMakeVisible (c);
    for (auto* b : sources.all())
        addAndMakeVisible (b);
    settingsButton.onClick = [this] { settingsPanel.open(); };
    addAndMakeVisible (settingsButton);
    addChildComponent (settingsPanel);
    setAlwaysOnTop (true);
    settingsPanel.setAlwaysOnTop (true);

    // Each id is answered at once, so the source buttons, scale buttons, mark and overlay show the
    // stored values before the first layout.
    for (auto id : pageIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_KMeter::~VN2_KMeter()
{
    // Removed in the reverse of the registration order.
    for (auto it = std::rbegin (pageIds); it != std::rend (pageIds); ++it)
        registry.removeNonAutomatableParamListener (this, *it);
}

std::array<juce::Component*, 9> VN2_KMeter::overlayControls()
{
    return { &sources.externalButton, &sources.internalButton, &sources.showInputButton, &sources.showOutputButton,
             &settingsButton,         &k12Button,              &k14Button,              &k20Button,
             &eyeButton };
}

void VN2_KMeter::chooseScale (VN2d_ConvexButton& button, int kScale)
{
    // A button that a click switches off returns here, so only the newly lit button writes a
    // scale.
    if (! button.getToggleState())
        return;

    // The panel hears the write at once and rescales; the page is the source and places its mark itself.
    registry.setNonAutomatableParamValue (this, ParamData::windowKMeterScale, kScale);
    placeMark (kScale);
    mark.setKScale ((ParamData::K_MeterScale) kScale);
}

juce::Point<int> VN2_KMeter::markCentreFor (int kScale) const
{
    // Runs the scale's -20 dBFS reading through the panel's translator, e.g. -8 for K-12; a
    // translator position of 300 would give the centre (368, 264).
    const auto pos = juce::roundToInt (kMeters.kTranslator.get_Dimension_from_dB (minus20DbfsInK (kScale)));
    return { 68 + pos, 264 };
}

void VN2_KMeter::placeMark (int kScale)
{
    // Given in page pixels and taken back through the mark's scale, so a later layout only rescales it.
    // (the framework takes a centre in the parent's pixels back through the component's transform).
    const auto design = markCentreFor (kScale);
    // At scale 2 the design centre (368, 264) becomes (736, 528).
    mark.setCentrePosition (juce::roundToInt ((float) design.x * scale), juce::roundToInt ((float) design.y * scale));
}

void VN2_KMeter::showOverlay()
{
    const auto remote = (bool) registry.getNonAutomatableParamValue (ParamData::windowMeterShowRemote);
    const auto always = (bool) registry.getNonAutomatableParamValue (ParamData::windowKMeterAlwaysShowWidget);

    // All nine controls follow the eye's setting alone; the side widget also stays up when
    // always-show is set.
    for (auto* c : overlayControls())
        c->setVisible (remote);
    showWidget (remote || always);
}

void VN2_KMeter::nonAutomatableParamValueChangedImpl (int id, juce::var value)
{
    switch (id)
    {
        case ParamData::windowMeterSourceHd:
            // Stored before the buttons show it, so meterSource and the lit source button agree.
            meterSource = (int) value;
            sources.show (meterSource);
            break;

        case ParamData::isConnected: sources.followConnection (registry, (bool) value); break;

        case ParamData::windowKMeterScale:
        {
            const auto v = (int) value;
            placeMark (v);
            mark.setKScale ((ParamData::K_MeterScale) v);
            k12Button.setToggleState (v == ParamData::k12, juce::dontSendNotification);
            k14Button.setToggleState (v == ParamData::k14, juce::dontSendNotification);
            // K-20 is lit for any value that is neither K-12 nor K-14, matching the mark's
            // fallback.
            k20Button.setToggleState (v != ParamData::k12 && v != ParamData::k14, juce::dontSendNotification);
            break;
        }

        case ParamData::windowKMeterShow20DbfsMark: mark.setVisible ((bool) value); break;

        case ParamData::windowMeterShowRemote:
        // Either setting reapplies both, since showOverlay reads both from the registry.
        case ParamData::windowKMeterAlwaysShowWidget: showOverlay(); break;

        default: break;
    }
}

void VN2_KMeter::resizedImpl()
{
    // The base has just read NA 58 into the scale.
    const auto s = scale;
    const auto r = [s] (float k) { return juce::roundToInt (k * s); };
    settingsPanel.placeWithGear (settingsButton, s);

    // Panel and mark are laid out once in design units; a resize only rescales them.
    if (! layoutDone)
    {
        layoutDone = true;
        // Design units; the transform below maps them to page pixels.
        kMeters.setBounds (17, 94, 766, 296);
        // Uses the stored scale so the first placement matches the scale the listeners already
        // applied; a centre of (368, 264) gives bounds (353, 254, 30, 20).
        const auto centre = markCentreFor ((int) registry.getNonAutomatableParamValue (ParamData::windowKMeterScale));
        mark.setBounds (centre.x - markWidth / 2, centre.y - markHeight / 2, markWidth, markHeight);
    }
    kMeters.setTransform (juce::AffineTransform::scale (s));
    mark.setTransform (juce::AffineTransform::scale (s));

    // At scale 2: y 804, buttons 120 square, gap 10; the eye spans 34 to 154, K-12 starts three
    // gaps later at 184, K-14 at 314 and K-20 at 444.
    const auto y = r (402.0f), small = r (60.0f), gap = r (5.0f);
    eyeButton.setBounds (r (17.0f), y, small, small);
    k12Button.setBounds (eyeButton.getRight() + 3 * gap, y, small, small);
    k14Button.setBounds (k12Button.getRight() + gap, y, small, small);
    k20Button.setBounds (k14Button.getRight() + gap, y, small, small);
    // The source buttons place themselves from the same scale.
    sources.place (s);
}

void VN2_KMeter::paint (juce::Graphics& g)
{
    // Only the background; the children draw everything else.
    g.fillAll (VN2d::Colours::background);
}
