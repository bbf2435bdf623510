#pragma once

#include "VN2_Button_hud.h"

// The HUD button of the analyser settings window, which lives outside the editor: it takes its scale and its
// outline thickness from NA 31 "EDITOR SIZE" through the settings panel above it.
class VN2_Fft_Button_hud : public VN2_Button_hud
{
public:
    using VN2_Button_hud::VN2_Button_hud;

    void updateScale() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Fft_Button_hud)
};
