#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Applies the limits and the aspect ratio to the area inside a window's frame rather than to the whole window.
class BorderBoundsConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds, const juce::Rectangle<int>& limits,
                      bool isStretchingTop, bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight) override;

    juce::BorderSize<int> border;
};
