#pragma once

#include "VN2_LufsMeterBase.h"
#include "VN2_LufsMeterInternal.h"
#include "VN2_SettingsPanel.h"

#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_LufsPauseButton.h>
#include <gui/widgets/VN2d_LufsPropertyButton.h>
#include <gui/widgets/VN2d_SettingsButton.h>
#include <gui/widgets/VN2d_ToolTipWindow_LAF.h>

// The LUFS page of the meters window: the loudness of the plug-in's own output with its measurement transport
// (PLAY / END, PAUSE, AUTO), the property selector, the INTEGRATED, SHORT and RANGE read-outs (each a click
// target that resets its measurement) and the read-out face behind them. Everything the user sets lives in
// NA 68 to NA 79; the page writes them from its buttons and follows them from any source. Its read-outs find
// their scale through its registry.
class VN2_LufsMeter : public VN2_LufsMeterBase,
                      public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr const char* softwareOnlyTooltip =
        "Because loudness strongly depends on all devices in the chain (like audio interface, cables etc.) it is "
        "not possible to receive exactly the same results on device as in DSP chain. That's why it's pointless to "
        "show hardware LUFS in DSP domain.";

    class VN2_LufsSettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit VN2_LufsSettingsPanel (VN2_LufsMeter& page);
    };

    VN2_LufsMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_LufsMeter() override;

    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // 5000, 20000 or 45000 ms for NA 78.
    static int integrationTimeFor (int value);

    VN2_LufsCalculator& calculator;
    float scale = 1.0f;
    VN2d_LufsPropertySlider propertySlider;
    VN2d_LufsPropertyButton propertyButton;
    VN2d_ConvexButton playButton;
    VN2d_LufsPauseButton pauseButton;
    VN2d_ConvexButton autoButton;
    VN2d_SettingsButton settingsButton;
    VN2d_LufsComponent integratedBox { "INTEGRATED" }, shortBox { "SHORT" }, rangeBox { "RANGE" };
    VN2d_ConvexButton externalButton, internalButton;
    VN2_LufsMeterInternal face;
    VN2_LufsSettingsPanel settingsPanel { *this };
    juce::TooltipWindow tooltipWindow;
    VN2d_ToolTipWindow_LAF tooltipLookAndFeel;
    bool facePlaced = false;

private:
    void setPlayState (int state);
    void setBoxTexts (VN2d_LufsComponent& box, const char* value, const char* topLeft, const char* bottomLeft,
                      const char* topRight, const char* bottomRight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LufsMeter)
};
