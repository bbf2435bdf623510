#pragma once

#include "VN2_SettingsPanel.h"

#include <core/PluginInstance.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/meters/VN2_MetersWinComp.h>
#include <gui/widgets/AuditionTransitions.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_SettingsButton.h>

#include <array>

// The LIMITER page: the unit's own limiter meters (levels, gain reduction, clipper, threshold) drawn by the
// limiter panel, the side widget, the five audition buttons that drive NA 32, a source pair that only says the
// page shows the unit, the eye, and a gear for the seven display settings the unit keeps.
class VN2_LimiterMeter : public VN2_MeterWithWidgetComponent
{
public:
    static constexpr const char* hardwareOnlyTooltip =
        "Limiter Meter is strictly related to device meters, in addition in the plugin we have no access to input "
        "data. That's why it's pointless to show here INTERNAL levels.";

    class LimiterMeter_SettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit LimiterMeter_SettingsPanel (VN2_LimiterMeter& page);
    };

    // The bottom row left to right: eye, INTERNAL, EXTERNAL, MID, SIDE, LEFT, RIGHT, MONO.
    enum RowButton
    {
        eyeSlot,
        internalSlot,
        externalSlot,
        midSlot,
        sideSlot,
        leftSlot,
        rightSlot,
        monoSlot,
        numRowButtons
    };
    static std::array<juce::Rectangle<int>, numRowButtons> bottomRow (float s);

    VN2_LimiterMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_LimiterMeter() override;

    void paint (juce::Graphics& g) override;
    void resizedImpl() override;
    void nonAutomatableParamValueChangedImpl (int id, juce::var value) override;

    VN2d_ConvexButton& auditionButton (AuditionTransitions::Button b);
    // The nine controls the eye hides.
    std::array<juce::Component*, 9> overlayControls();

    VN2_MetersWinComp limiterPanel;
    VN2d_SettingsButton settingsButton;
    VN2d_ConvexButton midButton, sideButton, leftButton, rightButton, monoButton;
    VN2d_EyeButton eyeButton;
    VN2d_ConvexButton externalButton, internalButton;
    LimiterMeter_SettingsPanel settingsPanel { *this };
    bool limiterPanelPlaced = false;

private:
    void showOverlay (bool show);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LimiterMeter)
};
