#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// Top-level windows on the X server as another client sees them: found by title, with their area on the
// screen. Opens its own connection to $DISPLAY.
namespace x_windows
{
// The screen area of the first mapped window whose title is exactly `title`, searching the whole tree.
std::optional<juce::Rectangle<int>> findByTitle (const juce::String& title);
} // namespace x_windows
