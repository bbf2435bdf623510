#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How a meters-window widget shows that it is disabled: the whole widget at a quarter of its opacity.
namespace VN2d_Enablement
{
// Sets the widget's opacity from its enablement (its own and its parents'). The framework leaves out what lies
// beneath a component that calls itself opaque, so the widget claims opacity only while it is drawn in full.
void show (juce::Component& widget);
} // namespace VN2d_Enablement
