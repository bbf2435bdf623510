#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Holds the place of an editor part that is not built yet: takes the real part's constructor arguments and
// draws nothing.
class EditorStandIn : public juce::Component
{
public:
    template <typename... Args>
    explicit EditorStandIn (Args&&...)
    {
    }
};
