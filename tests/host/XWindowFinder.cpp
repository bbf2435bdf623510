/*
 * Finds a viewable window by its exact title through a short-lived X connection. findByTitle opens
 * the default display, syncs, and starts the search at the root. search walks the window tree
 * depth-first and returns the first match: its size, plus its origin translated to root
 * coordinates. titleOf reads the name property's raw bytes as UTF-8. Any window that is not a
 * match still has its children searched.
 */
#include "XWindowFinder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// The framework writes the title as UTF-8, which XFetchName does not return: the property's bytes are read.
juce::String titleOf (Display* d, Window w)
{
    XTextProperty property {};
    juce::String title;
    if (XGetWMName (d, w, &property) != 0 && property.value != nullptr)
    {
        // For an 8-bit property, nitems is the byte count, so no terminating zero is needed.
        title = juce::String::fromUTF8 (reinterpret_cast<const char*> (property.value), (int) property.nitems);
        XFree (property.value);
    }
    return title;
}

std::optional<juce::Rectangle<int>> search (Display* d, Window w, const juce::String& title)
{
    XWindowAttributes attributes {};
    // A window with the right title that is not viewable is skipped, and the search goes on into
    // its children.
    if (XGetWindowAttributes (d, w, &attributes) != 0 && attributes.map_state == IsViewable && titleOf (d, w) == title)
    {
        int x = 0, y = 0;
        Window child {};
        // Attributes give a position relative to the parent, while this gives the window's
        // position on the root. A window at 10,20 inside a frame at 100,50 is reported at 110,70.
        XTranslateCoordinates (d, w, DefaultRootWindow (d), 0, 0, &x, &y, &child);
        return juce::Rectangle<int> (x, y, attributes.width, attributes.height);
    }

    Window root {}, parent {};
    Window* children = nullptr;
    unsigned int count = 0;
    std::optional<juce::Rectangle<int>> found;
    if (XQueryTree (d, w, &root, &parent, &children, &count) != 0)
    {
        // Children arrive bottom-most first in stacking order, and the loop stops at the first
        // match.
        for (unsigned int i = 0; i < count && ! found.has_value(); ++i)
            found = search (d, children[i], title);
        if (children != nullptr)
            XFree (children);
    }
    return found;
}
} // namespace

namespace x_windows
{
std::optional<juce::Rectangle<int>> findByTitle (const juce::String& title)
{
    auto* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return {};

    XSync (d, False);
    const auto found = search (d, DefaultRootWindow (d), title);
    // The result holds only copied numbers, so closing the connection here leaves it valid.
    XCloseDisplay (d);
    return found;
}
} // namespace x_windows
