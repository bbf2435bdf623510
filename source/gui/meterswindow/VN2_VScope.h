#pragma once

#include "VN2_SettingsPanel.h"

#include <core/PluginInstance.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/meters/VN2_VScopeComponent.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_SettingsButton.h>

// The V-SCOPE page: the vectorscope of the plug-in's own output with its correlation ruler, the side widget, a
// source pair of which only the software side can be chosen, the eye and a gear for the one option, whether the
// widget's values stay while the overlay is hidden (NA 100).
class VN2_VScope : public VN2_MeterWithWidgetComponent
{
public:
    static constexpr const char* noHardwareScopeTooltip =
        "Because relationship between channels strongly depends on all devices in the chain (like audio interface, "
        "cables etc.) it is not possible to receive exactly the same results on device as in DSP chain. That's why "
        "it's pointless to show hardware VScope in DSP domain.";

    class VScope_SettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit VScope_SettingsPanel (VN2_VScope& page);
    };

    VN2_VScope (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_VScope() override;

    void paint (juce::Graphics& g) override;
    void resizedImpl() override;
    void nonAutomatableParamValueChangedImpl (int id, juce::var value) override;

    VN2_VScopeComponent view;
    VN2d_ConvexButton externalButton, internalButton;
    VN2d_EyeButton eyeButton;
    VN2d_SettingsButton settingsButton;
    VScope_SettingsPanel settingsPanel { *this };
    bool layoutDone = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_VScope)
};
