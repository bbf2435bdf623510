#pragma once

#include <juce_core/juce_core.h>

#include <set>

// The top-level windows that the X server puts on the screen and takes off it, as another client hears of them
// from the moment the log is made: a window shown twice, or taken down for a moment, shows here however briefly
// it happened. Opens its own connection to $DISPLAY; the X headers stay inside its source file.
class XWindowLog
{
public:
    XWindowLog();
    ~XWindowLog();

    bool isReady() const noexcept { return display != nullptr; }

    // Takes in what the server has reported so far.
    void update();

    // How many times a top-level window was mapped, and how many of those were unmapped or destroyed since.
    int mapped() const noexcept { return mapCount; }
    int takenDown() const noexcept { return takenDownCount; }

private:
    void* display = nullptr;
    std::set<unsigned long> shown;
    int mapCount = 0, takenDownCount = 0;

    JUCE_DECLARE_NON_COPYABLE (XWindowLog)
};
