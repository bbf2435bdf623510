/*
 * Builds the vertical meter strip: input, gain-reduction, output and clipper bars, peak diodes,
 * hold read-outs, a ruler, audition buttons and a draggable threshold marker. All the bars share
 * one translator between dB and pixels. Display settings arrive as non-automatable values. Those
 * that store() accepts end there; the rest switch zoom, peaks, marker visibility, audition lights,
 * meter type and hold resets. A frame source attached on the first resize calls drawFrame and
 * repaint for each frame. The marker sits at -3 dB minus the input gain, so dragging it writes the
 * input gain inside one gesture. Menus open asynchronously and are held so the destructor can
 * dismiss them.
 */
#include "VN2_MetersComponent.h"

#include <gui/look/Palettes.h>
#include <gui/meters/MeterSettingsMenu.h>

namespace
{
// After P 5, in this order, each with an immediate call; NA 34 then subscribes the level ids of its type.
constexpr int fixedIds[] = { ParamData::auditionId,        ParamData::hiResolutionMeters, ParamData::inputPeakHoldCh1,
                             ParamData::inputPeakHoldCh2,  ParamData::outputPeakHoldCh1,  ParamData::outputPeakHoldCh2,
                             ParamData::gainReductionCh1,  ParamData::gainReductionCh2,   ParamData::clipperLevel,
                             ParamData::showThreshold,     ParamData::showPeaks,          ParamData::verticalMeterType,
                             ParamData::isConnected,       ParamData::limiterMeterHoldPeakReset };

void styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
}

juce::Font plainFont (float height) { return juce::Font (juce::jlimit (0.1f, 10000.0f, height)); }
} // namespace

VN2_MetersComponent::VN2_MetersComponent (Varnel2ParamsManager& r) : VN2_Component (juce::String()), registry (r)
{
    // Starts in the scale type that applyZoom(true) selects; the initial call for
    // hiResolutionMeters then sets the stored choice. resized() later replaces the dimension with
    // the bar height.
    translator.scaleType = 1;
    translator.dimension = 400.0f;
    for (int c = 0; c < 2; ++c)
    {
        // Every bar shares the translator, so one zoom change remaps all of them together. Each
        // level bar gets its own diode row.
        inBars[c] = std::make_unique<VN2_GainMonitorVertical> (translator, inDiodes[c]);
        grBars[c] = std::make_unique<VN2_GrMonitorVertical> (translator);
        outBars[c] = std::make_unique<VN2_GainMonitorVertical> (translator, outDiodes[c]);
        styleLabel (inHoldLabels[c], "0dB", VN2_Colours::meterRullerTextColour);
        styleLabel (outHoldLabels[c], "0dB", VN2_Colours::meterRullerTextColour);
    }
    clipperBar = std::make_unique<VN2_ClipperMonitorVertical>();
    ruler = std::make_unique<VN2_MeterRullerVertical> (translator);
    thresholdMarker = std::make_unique<ThresholdMarkerVertical>();
    thresholdMarker->setOpaque (false);

    styleLabel (inLabel, "IN", VN2_Colours::meterLabelTextColour);
    styleLabel (outLabel, "OUT", VN2_Colours::meterLabelTextColour);

    // hoverText builds one callback per hint text. Hovering in writes the text to hintDescription;
    // hovering out writes an empty string.
    const auto hoverText = [this] (const char* text)
    {
        return [this, text] (bool entered)
        {
            registry.setNonAutomatableParamValue (nullptr, ParamData::hintDescription,
                                                  entered ? juce::String (text) : juce::String());
        };
    };
    midButton.onHoverFunc = sideButton.onHoverFunc = hoverText (midSideHintText);
    leftButton.onHoverFunc = rightButton.onHoverFunc = monoButton.onHoverFunc = hoverText (leftRightHintText);

    // The display children ignore clicks, so the strip itself receives every move, press and drag
    // it needs for hints, the marker and hold resets.
    juce::Component* order[] = { &inLabel,        inBars[0].get(),  inBars[1].get(),  &inDiodes[0],
                                 &inDiodes[1],    &inHoldLabels[0], &inHoldLabels[1], grBars[0].get(),
                                 grBars[1].get(), &outLabel,        outBars[0].get(), outBars[1].get(),
                                 &outDiodes[0],   &outDiodes[1],    &outHoldLabels[0], &outHoldLabels[1],
                                 clipperBar.get(), ruler.get() };
    for (auto* child : order)
    {
        child->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (child);
    }
    for (auto* button : { &midButton, &sideButton, &monoButton, &leftButton, &rightButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    thresholdMarker->setInterceptsMouseClicks (false, false);
    // Always-on-top keeps the marker above the bars even if another child is brought to the front.
    thresholdMarker->setAlwaysOnTop (true);
    addAndMakeVisible (*thresholdMarker);

    // Input gain is followed so that the marker moves when the gain changes elsewhere.
    registry.addParamListener (this, ParamData::inputGain, QfParamsManager::initialCallback);
    for (auto id : fixedIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_MetersComponent::~VN2_MetersComponent()
{
    // A drag cut short by the strip's end still closes its gesture.
    endDrag();
    // Detached before the members go, so no frame callback reaches a strip that is being
    // destroyed.
    if (frameSource != nullptr)
        frameSource->detach();
    // An open menu must not outlive the look it draws with.
    if (menu != nullptr)
    {
        // The look is cleared and open menus are dismissed before the menu and the look-and-feel
        // member are destroyed.
        menu->setLookAndFeel (nullptr);
        juce::PopupMenu::dismissAllActiveMenus();
        menu.reset();
    }

    registry.removeParamListener (this, ParamData::inputGain);
    for (auto id : fixedIds)
        registry.removeNonAutomatableParamListener (this, id);
    // Drops the level-id subscriptions that selectLevelIds made for the current meter type.
    removeLevelIds (registry, *this);
    for (auto* button : { &midButton, &sideButton, &monoButton, &leftButton, &rightButton })
        button->removeListener (this);
}

//==============================================================================
void VN2_MetersComponent::paramValueChanged (QfParamsManager::AutomatableParamListener* source, int id, float)
{
    // Writes made by this strip are skipped, because mouseDrag has already placed the marker
    // itself.
    if (id == ParamData::inputGain && source != this)
        placeMarker();
}

void VN2_MetersComponent::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Ids that store() keeps end here and never reach the switch.
    if (store (id, value))
        return;
    switch (id)
    {
        case ParamData::limiterMeterHoldPeakReset:
            // Only the true value resets the holds. mouseDown writes true and then false, and
            // false does nothing here.
            if ((bool) value)
                resetHolds (registry);
            break;
        case ParamData::auditionId:
        {
            // The current id is read from the registry. An id outside 0 to numIds - 1 leaves every
            // light as it is.
            const auto current = (int) registry.getNonAutomatableParamValue (ParamData::auditionId);
            if (current < 0 || current >= AuditionTransitions::numIds)
                break;
            // Each button from left to mono is lit or unlit from the current id by
            // AuditionTransitions::isLit.
            for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
            {
                const auto button = (AuditionTransitions::Button) b;
                auditionButton (button).setToggleState (AuditionTransitions::isLit (button, current),
                                                        juce::dontSendNotification);
            }
            break;
        }
        case ParamData::verticalMeterType: selectLevelIds (registry, *this, (int) value); break;
        case ParamData::showThreshold:
            thresholdMarker->setVisible ((bool) value);
            // Hiding the marker also ends any drag in progress, closing its gesture, and resets
            // the cursor and marker state.
            if (! (bool) value)
            {
                endDrag();
                setMouseCursor (juce::MouseCursor::NormalCursor);
                setMarkerState (0);
            }
            break;
        case ParamData::showPeaks: setShowPeaks (bars(), (bool) value); break;
        case ParamData::hiResolutionMeters: applyZoom ((bool) value); break;
        default: break;
    }
}

VN2_ChButton& VN2_MetersComponent::auditionButton (AuditionTransitions::Button b)
{
    switch (b)
    {
        case AuditionTransitions::left: return leftButton;
        case AuditionTransitions::right: return rightButton;
        case AuditionTransitions::mid: return midButton;
        case AuditionTransitions::side: return sideButton;
        case AuditionTransitions::mono: break;
    }
    // Mono, and any value outside the listed cases, maps to the mono button.
    return monoButton;
}

void VN2_MetersComponent::buttonClicked (juce::Button* button)
{
    // Finds which audition button was clicked. next() takes that button, its new toggle state and
    // the current id, and either returns the id to store or returns nothing, in which case nothing
    // is written.
    for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
    {
        const auto which = (AuditionTransitions::Button) b;
        if (&auditionButton (which) != button)
            continue;
        const auto current = (int) registry.getNonAutomatableParamValue (ParamData::auditionId);
        if (const auto next = AuditionTransitions::next (which, button->getToggleState(), current))
            registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, *next);
        return;
    }
}

//==============================================================================
void VN2_MetersComponent::applyZoom (bool zoomed)
{
    // Changing the scale type changes the dB-to-pixel mapping, so the marker's limits and position
    // are both recomputed.
    translator.scaleType = zoomed ? 1 : 0;
    updateMarkerLimits();
    placeMarker();
}

void VN2_MetersComponent::updateMarkerLimits()
{
    const auto top = (float) inBars[0]->getY();
    // The marker travels between the -3 dB and -23.01 dB positions. Because it sits at -3 dB minus
    // the gain, that range covers gains from 0 to about 20 dB.
    markerTop = top + translator.get_Dimension_from_dB (-3.0f);
    markerBottom = top + translator.get_Dimension_from_dB (-23.01f);
}

void VN2_MetersComponent::placeMarker()
{
    const auto top = (float) inBars[0]->getY();
    const auto gain = registry.getParamValue (ParamData::inputGain);
    // For example, a gain of 6 puts the marker at the -9 dB position.
    const auto y = top + translator.get_Dimension_from_dB (-3.0f - gain);
    // A NaN gain lands on the top limit rather than nowhere.
    markerY = y >= markerTop ? juce::jmin (y, markerBottom) : markerTop;
    thresholdMarker->setCentrePosition ((int) markerX, (int) markerY);
}

void VN2_MetersComponent::setMarkerState (int state)
{
    thresholdMarker->state = state;
    thresholdMarker->repaint();
}

juce::Rectangle<int> VN2_MetersComponent::markerZone() const
{
    // A hidden marker gives an empty zone, so hover and press tests never find it.
    if (! thresholdMarker->isVisible())
        return {};
    // A 10 px margin on every side makes the thin marker easier to hit.
    return thresholdMarker->getBounds().expanded (10);
}

// The clip zone is everything at or above the bottom of the input diodes, across the full width.
bool VN2_MetersComponent::inClipZone (juce::Point<int> p) const { return p.y <= inDiodes[0].getBottom(); }

//==============================================================================
void VN2_MetersComponent::hover (juce::Point<int> p, bool entering)
{
    const bool onMarker = markerZone().contains (p);
    if (thresholdMarker->isVisible())
    {
        setMouseCursor (onMarker ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        setMarkerState (onMarker ? 1 : 0);
    }

    // Moving over the marker keeps the meter hint. On entering, the branch below runs instead, so
    // any clip-diode hint is cleared before the meter hint is written.
    if (onMarker && ! entering)
    {
        showMeterHint (true);
        return;
    }

    // The hint being left is cleared before the new one is written, so every hint ends with one "".
    if (inClipZone (p))
    {
        showMeterHint (false);
        showClipDiodeHint (true);
    }
    else
    {
        showClipDiodeHint (false);
        showMeterHint (true);
    }
}

void VN2_MetersComponent::mouseMove (const juce::MouseEvent& e) { hover (e.getPosition(), false); }

void VN2_MetersComponent::mouseEnter (const juce::MouseEvent& e)
{
    VN2_Component::mouseEnter (e);
    hover (e.getPosition(), true);
}

void VN2_MetersComponent::mouseExit (const juce::MouseEvent& e)
{
    // Leaving the strip ends any drag and clears both hints.
    VN2_Component::mouseExit (e);
    endDrag();
    if (thresholdMarker->isVisible())
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        setMarkerState (0);
    }
    showClipDiodeHint (false);
    showMeterHint (false);
}

void VN2_MetersComponent::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // A popup-menu click on the marker opens the gain-link menu; anywhere else it opens the
    // settings menu.
    if (e.mods.isPopupMenu())
    {
        if (markerZone().contains (p))
            openThresholdMenu();
        else
            openMenu();
        return;
    }
    if (! e.mods.isLeftButtonDown())
        return;

    if (markerZone().contains (p))
    {
        // Any gesture left open is closed first, so at most one gesture is open at a time.
        endDrag();
        // Records the marker's y at the press; mouseDrag offsets it by the mouse travel.
        dragStart = markerY;
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        setMarkerState (2);
        // One user action, one host gesture: every value of the drag lies inside it.
        registry.beginParamGesture (this, ParamData::inputGain);
        dragGestureOpen = true;
        return;
    }

    bool onReadOut = false;
    for (auto* label : { &inHoldLabels[0], &inHoldLabels[1], &outHoldLabels[0], &outHoldLabels[1] })
        onReadOut = onReadOut || label->getBounds().contains (p);

    if (inClipZone (p) || onReadOut)
    {
        // Writing true and then false makes a pulse. The listener resets the holds on true, and
        // the stored value returns to false, so the next click pulses again.
        registry.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, true);
        registry.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, false);
    }
}

void VN2_MetersComponent::mouseDrag (const juce::MouseEvent& e)
{
    // A dragStart below zero means no drag is running; endDrag sets it to -100.
    if (! thresholdMarker->isVisible() || dragStart < 0.0f)
        return;

    const auto top = (float) inBars[0]->getY();
    // Travel is rounded to whole pixels, so a 12.6 px drag moves the marker 13 px.
    const auto moved = (float) juce::roundToInt (e.position.y - e.mouseDownPosition.y);
    markerY = juce::jlimit (markerTop, markerBottom, dragStart + moved);
    const auto level = translator.get_dB_from_Dimension (markerY - top);
    // This inverts placeMarker's mapping. A marker at the -10 dB position gives a gain of 7,
    // clamped to gainMin..gainMax.
    const auto gain = juce::jlimit (gainMin, gainMax, -level - 3.0f);
    registry.setParamValue (this, ParamData::inputGain, gain);
    thresholdMarker->setCentrePosition ((int) markerX, (int) markerY);
}

void VN2_MetersComponent::mouseUp (const juce::MouseEvent& e)
{
    endDrag();
    if (! thresholdMarker->isVisible())
        return;
    const bool onMarker = markerZone().contains (e.getPosition());
    setMouseCursor (onMarker ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setMarkerState (onMarker ? 1 : 0);
}

void VN2_MetersComponent::endDrag()
{
    dragStart = -100.0f;
    // The gesture is ended only if mouseDown opened one, so begin and end stay paired.
    if (dragGestureOpen)
    {
        dragGestureOpen = false;
        registry.endParamGesture (this, ParamData::inputGain);
    }
}

//==============================================================================
juce::PopupMenu VN2_MetersComponent::buildSettingsMenu() const { return MeterSettingsMenu::build (registry); }

juce::PopupMenu VN2_MetersComponent::buildThresholdMenu() { return MeterSettingsMenu::gainLink (registry, *this, this); }

void VN2_MetersComponent::settingsMenuItemChosen (int itemId)
{
    // Only the zoom item also needs the strip to reread hiResolutionMeters and lay out its marker
    // again.
    if (MeterSettingsMenu::apply (registry, itemId) && itemId == MeterSettingsMenu::zoomItem)
        applyZoom ((bool) registry.getNonAutomatableParamValue (ParamData::hiResolutionMeters));
}

std::function<void (int)> VN2_MetersComponent::settingsMenuResultCallback()
{
    // The SafePointer makes a result that arrives after the strip is deleted do nothing. A result
    // of 0 means the menu was dismissed without a choice.
    return [self = juce::Component::SafePointer<VN2_MetersComponent> (this)] (int result)
    {
        if (self != nullptr && result != 0)
            self->settingsMenuItemChosen (result);
    };
}

void VN2_MetersComponent::openMenu()
{
    // Replacing the held menu drops any earlier one; holding it lets the destructor clear its look
    // before menuLookAndFeel is destroyed.
    menu = std::make_unique<juce::PopupMenu> (buildSettingsMenu());
    menu->setLookAndFeel (&menuLookAndFeel);
    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition(), settingsMenuResultCallback());
}

void VN2_MetersComponent::openThresholdMenu()
{
    menu = std::make_unique<juce::PopupMenu> (buildThresholdMenu());
    menu->setLookAndFeel (&menuLookAndFeel);
    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

//==============================================================================
void VN2_MetersComponent::resized()
{
    VN2_Component::resized();
    const auto s = scale;
    const auto r = [s] (float v) { return juce::roundToInt (v * s); };
    const auto w = getWidth();
    // The layout in units at scale 1: bars are 17 wide and 310 high starting at y 29, with 10-high
    // diodes above them; the left input bar is at x 30 and the right at x 55.
    const int A = r (30), B = r (55), W = r (17), H = r (310), Y = r (29), D = r (10), T = r (2), LH = r (16);
    const int lineY = Y + H + T;
    // With a width of 200 at scale 1, x0 = 30 - round(100 - 72) = 2 and lw = round(196 / 4) = 49.
    // The input holds then sit at x 2 and 51, and the output holds at x 100 and 149.
    const int x0 = A - juce::roundToInt ((double) w / 2.0 - (double) (B + W));
    const int lw = juce::roundToInt ((double) (w - 2 * x0) / 4.0);
    // The marker spans both input bars plus 6; at scale 1 that is 6 + 72 - 30 = 48 px.
    const int mw = (int) (6.0f * s + (float) (B + W - A));

    for (int c = 0; c < 2; ++c)
    {
        const int inX = c == 0 ? A : B;
        inBars[c]->setBounds (inX, Y, W, H);
        inDiodes[c].setBounds (inX, Y - D, W, D);
        inHoldLabels[c].setBounds (x0 + c * lw, lineY + LH, lw, LH);
        grBars[c]->setBounds (r (c == 0 ? 78.0f : 90.0f), Y, r (8), H);
        const int outX = r (c == 0 ? 105.0f : 130.0f);
        outBars[c]->setBounds (outX, Y, W, H);
        outDiodes[c].setBounds (outX, Y - D, W, D);
        outHoldLabels[c].setBounds (w / 2 + c * lw, lineY + LH, lw, LH);
    }
    inLabel.setBounds (A, lineY, r (42), LH);
    outLabel.setBounds (r (105), lineY, r (42), LH);
    clipperBar->setBounds (r (80), Y, W, H);
    ruler->setBounds (A, Y, (int) (w - 2 * A), H);
    thresholdMarker->setSize (mw, r (8));

    midButton.setBounds (r (14), r (379), r (35), r (20));
    sideButton.setBounds (r (50), r (379), r (35), r (20));
    monoButton.setBounds (r (126), r (379) + T, r (40), r (20) - r (4));
    leftButton.setBounds (r (95), r (379), r (20), r (20));
    rightButton.setBounds (r (116), r (379), r (20), r (20));

    for (auto* label : { &inLabel, &outLabel })
        label->setFont (plainFont (12.5f * s));
    for (auto* label : { &inHoldLabels[0], &inHoldLabels[1], &outHoldLabels[0], &outHoldLabels[1] })
        label->setFont (plainFont (13.75f * s));

    // The translator's dimension must be set to the bar height before the marker is limited and
    // placed, because both use the dB-to-pixel mapping.
    translator.dimension = (float) H;
    // At scale 1 this gives 30 + 24 - 3 = 51.
    markerX = (float) (A + mw / 2) - 3.0f * s;
    updateMarkerLimits();
    placeMarker();

    repaintScales (bars());

    // The frame source is attached on the first resize only; later resizes keep it.
    if (frameSource == nullptr)
        setFrameSource (std::make_unique<QfVBlankFrameSource>());
}

void VN2_MetersComponent::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    // The previous source is detached first, so two sources never drive the strip at the same
    // time.
    if (frameSource != nullptr)
        frameSource->detach();
    frameSource = std::move (source);
    frameSource->attach (*this, [this] { frameStep(); });
}

void VN2_MetersComponent::frameStep()
{
    // Each frame redraws the bars with the current scale type and then repaints the strip.
    drawFrame (bars(), translator.scaleType);
    repaint();
}

UnitMeterValues::Bars VN2_MetersComponent::bars()
{
    // The bundle holds pointers to the strip's own members and is valid only while the strip
    // exists.
    return { { inBars[0].get(), inBars[1].get() }, { grBars[0].get(), grBars[1].get() },
             { outBars[0].get(), outBars[1].get() }, clipperBar.get(), ruler.get(),
             { &inHoldLabels[0], &inHoldLabels[1] }, { &outHoldLabels[0], &outHoldLabels[1] } };
}
