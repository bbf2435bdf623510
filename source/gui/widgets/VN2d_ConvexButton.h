#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// A raised text button that sinks and turns red while pressed or on; its label is its name.
class VN2d_ConvexButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    VN2d_ConvexButton();
    ~VN2d_ConvexButton() override;

    void enablementChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    VN2d_LAF_Methods look;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_ConvexButton)
};
