#include "VN2_MetersWinComp.h"

#include <gui/look/Palettes.h>

#include "MeterSettingsMenu.h"

namespace
{
constexpr int fixedIds[] = { ParamData::hiResolutionMeters, ParamData::inputPeakHoldCh1, ParamData::inputPeakHoldCh2,
                             ParamData::outputPeakHoldCh1, ParamData::outputPeakHoldCh2, ParamData::gainReductionCh1,
                             ParamData::gainReductionCh2, ParamData::clipperLevel, ParamData::showThreshold,
                             ParamData::showPeaks, ParamData::verticalMeterType, ParamData::isConnected,
                             ParamData::limiterMeterHoldPeakReset };

void styleLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, VN2_Colours::meterRullerTextColour);
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false, false);
}
} // namespace

VN2_MetersWinComp::VN2_MetersWinComp (Varnel2ParamsManager& r) : registry (r)
{
    translator.scaleType = 1;
    for (int c = 0; c < 2; ++c)
    {
        inBars[c] = std::make_unique<VN2_GainMonitorHorizontal> (translator, inDiodes[c]);
        outBars[c] = std::make_unique<VN2_GainMonitorHorizontal> (translator, outDiodes[c]);
        grBars[c] = std::make_unique<VN2_GrMonitorHorizontal> (translator);
        styleLabel (inHoldLabels[c], "---");
        styleLabel (outHoldLabels[c], "---");
    }
    clipLabel = std::make_unique<juce::Label>();
    grLabel = std::make_unique<juce::Label>();
    clipperBar = std::make_unique<VN2_ClipperMonitorHirizontal>();
    ruler = std::make_unique<VN2_MeterRullerHorizontal> (translator);
    ruler->scaleType = 1;
    ruler->lineLength = 120.0f;
    thresholdMarker = std::make_unique<ThresholdMarkerHorizontal>();
    thresholdMarker->setOpaque (false);

    styleLabel (inLabel, "IN");
    styleLabel (outLabel, "OUT");
    styleLabel (*clipLabel, "CLIP");
    styleLabel (*grLabel, "GR");

    juce::Component* order[] = { clipLabel.get(), grLabel.get(), &inLabel, inBars[0].get(), inBars[1].get(),
                                 &inDiodes[0], &inDiodes[1], &inHoldLabels[0], &inHoldLabels[1], grBars[0].get(),
                                 grBars[1].get(), &outLabel, outBars[0].get(), outBars[1].get(), &outDiodes[0],
                                 &outDiodes[1], &outHoldLabels[0], &outHoldLabels[1], clipperBar.get(),
                                 ruler.get(), thresholdMarker.get() };
    for (auto* child : order)
    {
        child->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (child);
    }
    thresholdMarker->setAlwaysOnTop (true);

    registry.addParamListener (this, ParamData::inputGain, QfParamsManager::initialCallback);
    for (auto id : fixedIds)
        registry.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
}

VN2_MetersWinComp::~VN2_MetersWinComp()
{
    if (frameSource != nullptr)
        frameSource->detach();
    if (menu != nullptr)
    {
        menu->setLookAndFeel (nullptr);
        juce::PopupMenu::dismissAllActiveMenus();
        menu.reset();
    }
    registry.removeParamListener (this, ParamData::inputGain);
    for (auto id : fixedIds)
        registry.removeNonAutomatableParamListener (this, id);
    removeLevelIds (registry, *this);
    masterReference.clear();
}

void VN2_MetersWinComp::paramValueChanged (QfParamsManager::AutomatableParamListener* source, int id, float)
{
    if (id == ParamData::inputGain && source != this)
        placeMarker();
}

void VN2_MetersWinComp::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (store (id, value))
        return;
    switch (id)
    {
        case ParamData::hiResolutionMeters: applyScaleType ((bool) value); break;
        case ParamData::limiterMeterHoldPeakReset:
            if ((bool) value)
                resetHolds (registry);
            break;
        case ParamData::verticalMeterType: selectLevelIds (registry, *this, (int) value); break;
        case ParamData::showThreshold:
            thresholdMarker->setVisible ((bool) value);
            if (! (bool) value)
            {
                endDrag();
                setMouseCursor (juce::MouseCursor::NormalCursor);
                setMarkerState (0);
            }
            break;
        case ParamData::showPeaks: setShowPeaks (bars(), (bool) value); break;
        default: break;
    }
}

void VN2_MetersWinComp::applyScaleType (bool zoomed)
{
    translator.scaleType = zoomed ? 1 : 0;
    updateMarkerLimits();
    placeMarker();
}

//==============================================================================
void VN2_MetersWinComp::updateMarkerLimits()
{
    const auto r = (float) inBars[0]->getRight();
    markerMinX = r - translator.get_Dimension_from_dB (-23.01f);
    markerMaxX = r - translator.get_Dimension_from_dB (-3.0f);
}

void VN2_MetersWinComp::placeMarker()
{
    const auto r = (float) inBars[0]->getRight();
    const auto gain = registry.getParamValue (ParamData::inputGain);
    markerX = r - translator.get_Dimension_from_dB (-3.0f - gain);
    // A NaN gain lands on the nearer limit too.
    if (! (markerX >= markerMinX))
        markerX = markerMinX;
    else
        markerX = juce::jmin (markerX, markerMaxX);
    thresholdMarker->setCentrePosition ((int) markerX, (int) markerCentreY);
}

void VN2_MetersWinComp::setMarkerState (int state)
{
    thresholdMarker->state = state;
    thresholdMarker->repaint();
}

juce::Rectangle<int> VN2_MetersWinComp::markerZone() const
{
    if (! thresholdMarker->isVisible())
        return {};
    return thresholdMarker->getBounds().expanded (10);
}

bool VN2_MetersWinComp::inClipZone (juce::Point<int> p) const { return p.x >= inDiodes[0].getX(); }

//==============================================================================
void VN2_MetersWinComp::hover (juce::Point<int> p, bool alsoHintsInMarkerZone)
{
    if (markerZone().contains (p))
    {
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        setMarkerState (1);
        showMeterHint (true);
        if (! alsoHintsInMarkerZone)
            return;
    }
    else if (thresholdMarker->isVisible())
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        setMarkerState (0);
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

void VN2_MetersWinComp::mouseMove (const juce::MouseEvent& e) { hover (e.getPosition(), false); }
void VN2_MetersWinComp::mouseEnter (const juce::MouseEvent& e) { hover (e.getPosition(), true); }

void VN2_MetersWinComp::mouseExit (const juce::MouseEvent&)
{
    endDrag();
    if (thresholdMarker->isVisible())
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        setMarkerState (0);
    }
    showClipDiodeHint (false);
    showMeterHint (false);
}

void VN2_MetersWinComp::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    if (e.mods.isRightButtonDown())
    {
        if (markerZone().contains (p))
            openThresholdMenu();
        else
            openMenu();
        return;
    }

    if (markerZone().contains (p))
    {
        dragAnchorX = (float) thresholdMarker->getX() + (float) thresholdMarker->getWidth() * 0.5f;
        dragPressX = e.position.x;
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        setMarkerState (2);
        // One user action, one host gesture: the drag's every value lies inside it.
        registry.beginParamGesture (this, ParamData::inputGain);
        dragGestureOpen = true;
        return;
    }

    if (thresholdMarker->isVisible())
        setMarkerState (0);

    bool onReadOut = false;
    for (int c = 0; c < 2; ++c)
        onReadOut = onReadOut || inHoldLabels[c].getBounds().contains (p) || outHoldLabels[c].getBounds().contains (p);

    if (inClipZone (p) || onReadOut)
    {
        registry.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, true);
        registry.setNonAutomatableParamValue (nullptr, ParamData::limiterMeterHoldPeakReset, false);
    }
}

void VN2_MetersWinComp::mouseDrag (const juce::MouseEvent& e)
{
    if (! thresholdMarker->isVisible() || dragAnchorX < 0.0f)
        return;

    const auto r = (float) inBars[0]->getRight();
    const auto x = juce::jlimit (markerMinX, markerMaxX,
                                 dragAnchorX + (float) juce::roundToInt (e.position.x - dragPressX));
    markerX = x;
    const auto level = translator.get_dB_from_Dimension (r - x);
    const auto gain = juce::jlimit (gainMin, gainMax, -level - 3.0f);
    registry.setParamValue (this, ParamData::inputGain, gain);
    thresholdMarker->setCentrePosition ((int) x, (int) markerCentreY);
}

void VN2_MetersWinComp::mouseUp (const juce::MouseEvent& e)
{
    endDrag();
    if (! thresholdMarker->isVisible())
        return;
    if (markerZone().contains (e.getPosition()))
    {
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
        setMarkerState (1);
    }
    else
    {
        setMouseCursor (juce::MouseCursor::NormalCursor);
        setMarkerState (0);
    }
}

void VN2_MetersWinComp::endDrag()
{
    dragAnchorX = -100.0f;
    if (dragGestureOpen)
    {
        dragGestureOpen = false;
        registry.endParamGesture (this, ParamData::inputGain);
    }
}

//==============================================================================
void VN2_MetersWinComp::showClipDiodeHint (bool show) { hints.showClipDiodeHint (show); }
void VN2_MetersWinComp::showMeterHint (bool show) { hints.showMeterHint (show); }

//==============================================================================
juce::PopupMenu VN2_MetersWinComp::buildSettingsMenu (const Varnel2ParamsManager& r) { return MeterSettingsMenu::build (r); }

void VN2_MetersWinComp::settingsMenuItemChosen (int itemId)
{
    if (MeterSettingsMenu::apply (registry, itemId) && itemId == MeterSettingsMenu::zoomItem)
        applyScaleType ((bool) registry.getNonAutomatableParamValue (ParamData::hiResolutionMeters));
}

std::function<void (int)> VN2_MetersWinComp::settingsMenuResultCallback()
{
    juce::WeakReference<VN2_MetersWinComp> weakSelf (this);
    return [weakSelf] (int result)
    {
        if (auto* self = weakSelf.get(); self != nullptr && result != 0)
            self->settingsMenuItemChosen (result);
    };
}

juce::PopupMenu VN2_MetersWinComp::buildThresholdMenu()
{
    return MeterSettingsMenu::gainLink (registry, *this, this);
}

void VN2_MetersWinComp::openMenu()
{
    menu = std::make_unique<juce::PopupMenu> (buildSettingsMenu (registry));
    menu->setLookAndFeel (&menuLookAndFeel);
    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition(), settingsMenuResultCallback());
}

void VN2_MetersWinComp::openThresholdMenu()
{
    menu = std::make_unique<juce::PopupMenu> (buildThresholdMenu());
    menu->setLookAndFeel (&menuLookAndFeel);
    menu->showMenuAsync (juce::PopupMenu::Options().withMousePosition());
}

//==============================================================================
void VN2_MetersWinComp::resized()
{
    for (int c = 0; c < 2; ++c)
    {
        inBars[c]->setBounds (45, 30 + 48 * c, 670, 40);
        inDiodes[c].setBounds (705, 30 + 48 * c, 10, 40);
    }
    inLabel.setBounds (5, 54, 40, 40);
    for (int c = 0; c < 2; ++c)
        inHoldLabels[c].setBounds (715, inBars[c]->getY(), 40, 40);

    translator.dimension = 670.0f;
    const auto m = inBars[1]->getBottom() - inBars[0]->getY() + 6;
    markerCentreY = (float) (m / 2 + 27);
    updateMarkerLimits();
    thresholdMarker->setSize (12, m);
    placeMarker();

    const auto inBottom = inBars[1]->getBottom();
    grBars[0]->setBounds (45, inBottom + 7, 670, 20);
    grBars[1]->setBounds (45, inBottom + 31, 670, 20);
    grLabel->setBounds (grBars[0]->getRight(), grBars[0]->getY(), 40, 40);
    const auto grBottom = grBars[1]->getBottom();
    outBars[0]->setBounds (45, grBottom + 7, 670, 40);
    outBars[1]->setBounds (45, grBottom + 55, 670, 40);
    for (int c = 0; c < 2; ++c)
    {
        outDiodes[c].setBounds (705, outBars[c]->getY(), 10, 40);
        outHoldLabels[c].setBounds (715, outBars[c]->getY(), 40, 40);
    }
    outLabel.setBounds (5, grBottom + 31, 40, 40);
    clipperBar->setBounds (45, grBars[0]->getY() + 2, 670, 40);
    clipLabel->setBounds (5, clipperBar->getY(), 40, 40);
    ruler->setBounds (45, 30, 670, outBars[1]->getBottom() - 28);

    for (auto* label : { &inLabel, &outLabel, clipLabel.get(), grLabel.get(), &inHoldLabels[0], &inHoldLabels[1],
                         &outHoldLabels[0], &outHoldLabels[1] })
        label->setFont (juce::Font (14.0f));

    repaintScales (bars());

    if (frameSource == nullptr)
        setFrameSource (std::make_unique<QfVBlankFrameSource>());
}

void VN2_MetersWinComp::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    if (frameSource != nullptr)
        frameSource->detach();
    frameSource = std::move (source);
    frameSource->attach (*this, [this] { frameStep(); });
}

void VN2_MetersWinComp::frameStep()
{
    drawFrame (bars(), translator.scaleType);
    repaint();
}

UnitMeterValues::Bars VN2_MetersWinComp::bars()
{
    return { { inBars[0].get(), inBars[1].get() }, { grBars[0].get(), grBars[1].get() },
             { outBars[0].get(), outBars[1].get() }, clipperBar.get(), ruler.get(),
             { &inHoldLabels[0], &inHoldLabels[1] }, { &outHoldLabels[0], &outHoldLabels[1] } };
}
