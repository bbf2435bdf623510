#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// Pauses and resumes the loudness measurement; while both flags are set its body blinks on the timer.
class VN2d_LufsPauseButton : public Qf_ComponentWithHint<juce::Button>,
                             public juce::Timer
{
public:
    VN2d_LufsPauseButton();
    ~VN2d_LufsPauseButton() override;

    void enablementChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    void timerCallback() override;

    // Lit as drawn now: the mouse and the toggle state play no part.
    bool isDrawnLit() const { return blinking && blinkPhase; }

    float scale = 1.0f;
    VN2d_LAF_Methods look;
    bool blinking = false;
    bool blinkPhase = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_LufsPauseButton)
};
