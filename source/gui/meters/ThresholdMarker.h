#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The limiter threshold's handle across the level bars. Its owner places it, handles the mouse and sets
// `state`: 0 the pointer is elsewhere, 1 hovering, 2 pressed or dragged; any other value draws nothing.
class ThresholdMarker : public juce::Component
{
public:
    ThresholdMarker() = default;

    void paint (juce::Graphics& g) final { paintThreshold (g); }
    void resized() override;
    virtual void paintThreshold (juce::Graphics& g) = 0;

    float scale = 1.0f;
    int state = 0;

protected:
    // Fill and frame of the state; returns the notch length, or 0 when the state draws no notches or nothing.
    float paintBody (juce::Graphics& g) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThresholdMarker)
};
