#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A user at the X server: pointer moves and clicks and key strokes sent through the XTest extension, so they
// reach whichever window is under the pointer (a hosted plug-in's own window included), and the screen's pixels
// read back. It opens its own connection to $DISPLAY; the X headers stay inside its source file.
class XServerDriver
{
public:
    XServerDriver();
    ~XServerDriver();

    // False when there is no X server or it lacks the XTest extension.
    bool isReady() const noexcept;

    // Screen coordinates in physical pixels. Button 1 is the left button, 3 the right.
    void moveTo (juce::Point<int> screenPosition);
    void click (juce::Point<int> screenPosition, int button = 1);
    // A key by its X name ("Escape", "space", "a"), with Shift held when asked.
    void pressKey (const char* keyName, bool withShift = false);

    // What the screen shows in that area, as an ARGB image (24-bit screens only).
    juce::Image grab (juce::Rectangle<int> screenArea);

    // Waits until the server has handled every request sent so far.
    void sync();

    // Where the keys go now, for a failure message: "none", "pointer root" or the window and its place.
    juce::String describeFocus();

private:
    void* display = nullptr;
    bool hasXTest = false;

    JUCE_DECLARE_NON_COPYABLE (XServerDriver)
};
