#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// A button with an eye, lit while pressed.
class VN2d_EyeButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    VN2d_EyeButton();
    ~VN2d_EyeButton() override;

    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    VN2d_LAF_Methods look;
    float scale = 1.0f;
    juce::Path pupil;
    juce::Path outline;

protected:
    void paintEye (juce::Graphics& g, bool lit);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_EyeButton)
};
