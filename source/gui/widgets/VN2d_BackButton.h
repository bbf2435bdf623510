#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// The meters window's return arrow.
class VN2d_BackButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    VN2d_BackButton();
    ~VN2d_BackButton() override;

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    VN2d_LAF_Methods look;
    float scale = 1.0f;
    juce::Path arrow;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_BackButton)
};
