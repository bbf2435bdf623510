#pragma once

#include "VN2d_EyeButton.h"

// The RTA page's pull-out tab with an eye toggle at its right end.
class VN2d_RtaEyeButton2 : public juce::Component
{
public:
    // The inner eye stays lit while it is on.
    class RtaEyeButton : public VN2d_EyeButton
    {
    public:
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    VN2d_RtaEyeButton2();
    ~VN2d_RtaEyeButton2() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Runs after every click on the eye, once the eye has flipped its toggle state.
    std::function<void()> onClick = [] {};
    RtaEyeButton eye;
    juce::Path tab;
    juce::Image shadow;

    // The gap around the eye and the shadow's radius of the last layout.
    int margin = 0;
    int shadowRadius = 1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_RtaEyeButton2)
};
