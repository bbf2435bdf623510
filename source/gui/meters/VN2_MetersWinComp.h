#pragma once

#include "MeterHints.h"
#include "ThresholdMarkerHorizontal.h"
#include "UnitMeterValues.h"
#include "VN2_ClippDiode.h"
#include "VN2_ClipperMonitorHirizontal.h"
#include "VN2_GainMonitorHorizontal.h"
#include "VN2_GrMonitorHorizontal.h"
#include "VN2_MeterDbToDimensionTranslator.h"
#include "VN2_MeterRullerHorizontal.h"

#include <core/ParamsManager.h>
#include <qf_core/include_qf_core.h>
#include <qf_gui/include_qf_gui.h>

// The meters window's horizontal limiter meter: the unit's input, gain-reduction, clipper and output levels,
// the peak holds with their clip diodes, and the threshold marker that sets the input gain. It lays itself
// out in fixed units (766 x 296); its page scales it with a transform.
class VN2_MetersWinComp : public juce::Component,
                          public UnitMeterValues,
                          public QfParamsManager::AutomatableParamListener,
                          public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit VN2_MetersWinComp (Varnel2ParamsManager& registry);
    ~VN2_MetersWinComp() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (QfParamsManager::AutomatableParamListener* source, int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void openMenu();
    void openThresholdMenu();
    void showClipDiodeHint (bool show);
    void showMeterHint (bool show);

    // The menus as they would open now: tests read their items, ids, ticks and enablement.
    static juce::PopupMenu buildSettingsMenu (const Varnel2ParamsManager& registry);
    juce::PopupMenu buildThresholdMenu();
    // What the settings menu does with a chosen id; the call-back the open menu holds only reaches it while the
    // panel exists.
    void settingsMenuItemChosen (int itemId);
    std::function<void (int)> settingsMenuResultCallback();

    // Where display frames come from; attached by the first layout. Tests give a hand-stepped one.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void frameStep();

    static constexpr auto meterHintText = MeterHints::meterHintText;
    static constexpr auto clipHintText = MeterHints::clipHintText;

    Varnel2ParamsManager& registry;

    VN2_MeterDbToDimensionTranslator translator;
    juce::Label inLabel;
    VN2_ClippDiode inDiodes[2];
    std::unique_ptr<VN2_GainMonitorHorizontal> inBars[2];
    juce::Label inHoldLabels[2];
    std::unique_ptr<VN2_GrMonitorHorizontal> grBars[2];
    juce::Label outLabel;
    VN2_ClippDiode outDiodes[2];
    std::unique_ptr<VN2_GainMonitorHorizontal> outBars[2];
    juce::Label outHoldLabels[2];
    std::unique_ptr<juce::Label> clipLabel;
    std::unique_ptr<juce::Label> grLabel;
    std::unique_ptr<VN2_ClipperMonitorHirizontal> clipperBar;
    std::unique_ptr<VN2_MeterRullerHorizontal> ruler;
    std::unique_ptr<ThresholdMarkerHorizontal> thresholdMarker;

    MeterHints hints { registry };
    std::unique_ptr<juce::PopupMenu> menu;
    PopupMenu_LAF menuLookAndFeel;
    float gainMin = 0.0f, gainMax = 20.0f;
    float markerMinX = 0.0f, markerMaxX = 0.0f, markerX = 0.0f;
    float dragAnchorX = -100.0f;
    float markerCentreY = 0.0f;

    juce::Rectangle<int> markerZone() const;
    bool inClipZone (juce::Point<int> p) const;

private:
    void updateMarkerLimits();
    void placeMarker();
    void setMarkerState (int state);
    void applyScaleType (bool zoomed);
    void hover (juce::Point<int> p, bool alsoHintsInMarkerZone);
    void endDrag();
    UnitMeterValues::Bars bars();

    std::unique_ptr<QfFrameSource> frameSource;
    bool dragGestureOpen = false;
    float dragPressX = 0.0f;
    juce::WeakReference<VN2_MetersWinComp>::Master masterReference;
    friend class juce::WeakReference<VN2_MetersWinComp>;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MetersWinComp)
};
