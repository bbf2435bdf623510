#pragma once

// The menu bar's icons as filled outlines in design units; the buttons fit them to the bar's height.
namespace MenuBarIcons
{
juce::Path mainMenu();
juce::Path undo();
juce::Path redo();
juce::Path previousArrow();
juce::Path nextArrow();
juce::Path usb();
} // namespace MenuBarIcons
