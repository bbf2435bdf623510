#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// NA 58 "WINDOW METER SIZE SCALE" as seen by a widget, read at its layout.
namespace VN2d_WidgetScale
{
// Through the first meters-window content component above the widget; 1.0 without one.
float ofMetersWindow (const juce::Component& widget);

// Through the first loudness page above the widget; 1.0 without one.
float ofLufsMeter (const juce::Component& widget);
} // namespace VN2d_WidgetScale
