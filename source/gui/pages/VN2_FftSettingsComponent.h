#pragma once

#include <core/ParameterTools.h>
#include <gui/widgets/VN2_Fft_Button_hud.h>

// The content of the analyser settings window. It lays itself out at the editor's size (NA 31 "EDITOR SIZE"),
// and its buttons find that size through it.
class VN2_FftSettingsComponent : public juce::Component
{
public:
    explicit VN2_FftSettingsComponent (QfParamsManager& registry);

    void resized() override;

    // The scale the panel and its buttons lay out at: NA 31 as single precision.
    float getScale() const;

    QfParamsManager& registry;
    VN2_Fft_Button_hud firstSwitch { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Fft_Button_hud secondSwitch { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_FftSettingsComponent)
};
