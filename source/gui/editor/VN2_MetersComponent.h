#pragma once

#include <gui/meters/MeterHints.h>
#include <gui/meters/ThresholdMarkerVertical.h>
#include <gui/meters/UnitMeterValues.h>
#include <gui/meters/VN2_ClippDiode.h>
#include <gui/meters/VN2_ClipperMonitorVertical.h>
#include <gui/meters/VN2_GainMonitorVertical.h>
#include <gui/meters/VN2_GrMonitorVertical.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterRullerVertical.h>
#include <gui/widgets/AuditionTransitions.h>
#include <gui/widgets/VN2_ChButton.h>
#include <gui/widgets/VN2_Component.h>

#include <core/ParamsManager.h>

// The editor's vertical meters strip: the unit's input, gain-reduction, clipper and output levels with their
// holds and clip diodes, the threshold marker that sets the input gain, and the five channel-audition buttons.
// Values only ever arrive through the registry and are drawn on the next display frame.
class VN2_MetersComponent : public VN2_Component,
                            public UnitMeterValues,
                            public juce::Button::Listener,
                            public QfParamsManager::AutomatableParamListener,
                            public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit VN2_MetersComponent (Varnel2ParamsManager& registry);
    ~VN2_MetersComponent() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (QfParamsManager::AutomatableParamListener* source, int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void openMenu();
    void openThresholdMenu();
    void showClipDiodeHint (bool show) { hints.showClipDiodeHint (show); }
    void showMeterHint (bool show) { hints.showMeterHint (show); }

    // The settings menu as it would open now; what a chosen id does. The call-back an open menu holds reaches
    // the strip only while it exists.
    juce::PopupMenu buildSettingsMenu() const;
    juce::PopupMenu buildThresholdMenu();
    void settingsMenuItemChosen (int itemId);
    std::function<void (int)> settingsMenuResultCallback();

    // Where display frames come from; the first layout attaches the display's own unless one was given.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void frameStep();

    static constexpr auto midSideHintText = "Monitoring of the mid or side signal.";
    static constexpr auto leftRightHintText = "Monitoring of the left or right channel or the left and right combined.";

    Varnel2ParamsManager& registry;
    VN2_MeterDbToDimensionTranslator translator;
    juce::Label inLabel;
    VN2_ClippDiode inDiodes[2];
    std::unique_ptr<VN2_GainMonitorVertical> inBars[2];
    juce::Label inHoldLabels[2];
    std::unique_ptr<VN2_GrMonitorVertical> grBars[2];
    juce::Label outLabel;
    VN2_ClippDiode outDiodes[2];
    std::unique_ptr<VN2_GainMonitorVertical> outBars[2];
    juce::Label outHoldLabels[2];
    std::unique_ptr<VN2_ClipperMonitorVertical> clipperBar;
    std::unique_ptr<VN2_MeterRullerVertical> ruler;
    std::unique_ptr<ThresholdMarkerVertical> thresholdMarker;
    VN2_ChButton midButton { VN2_ChButton::MID }, sideButton { VN2_ChButton::SIDE }, leftButton { VN2_ChButton::L },
        rightButton { VN2_ChButton::R }, monoButton { VN2_ChButton::MONO };

    MeterHints hints { registry };
    std::unique_ptr<juce::PopupMenu> menu;
    PopupMenu_LAF menuLookAndFeel;
    float gainMin = 0.0f, gainMax = 20.0f;
    float markerTop = 0.0f, markerBottom = 0.0f;
    float markerX = 0.0f, markerY = 0.0f;
    float dragStart = -100.0f;

    // The marker's bounds grown by 10 units on every side; empty while the marker is hidden.
    juce::Rectangle<int> markerZone() const;
    // At or above the bottom edge of the diodes: the clip indicators' zone.
    bool inClipZone (juce::Point<int> p) const;
    // The button of each audition choice, in the order of the choices.
    VN2_ChButton& auditionButton (AuditionTransitions::Button b);

private:
    void updateMarkerLimits();
    void placeMarker();
    void setMarkerState (int state);
    void applyZoom (bool zoomed);
    void hover (juce::Point<int> p, bool entering);
    void endDrag();
    UnitMeterValues::Bars bars();

    std::unique_ptr<QfFrameSource> frameSource;
    bool dragGestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MetersComponent)
};
