#include "XServerDriver.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/XKBlib.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

XServerDriver::XServerDriver()
    : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest = display != nullptr && XTestQueryExtension (asDisplay (display), &eventBase, &errorBase, &major, &minor);

    // Keys go to the window under the pointer, as the server starts out. A program run before on the same display
    // can leave the focus on none (its focused window gone), and with no window manager to move it every key
    // would be dropped.
    if (display != nullptr)
        XSetInputFocus (asDisplay (display), PointerRoot, RevertToPointerRoot, CurrentTime);
    sync();
}

XServerDriver::~XServerDriver()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

bool XServerDriver::isReady() const noexcept
{
    return hasXTest;
}

void XServerDriver::sync()
{
    if (display != nullptr)
        XSync (asDisplay (display), False);
}

juce::String XServerDriver::describeFocus()
{
    if (display == nullptr)
        return "no display";

    auto* d = asDisplay (display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus (d, &focus, &revert);
    XkbStateRec keyboard {};
    XkbGetState (d, XkbUseCoreKbd, &keyboard);
    const auto modifiers = ", modifiers 0x" + juce::String::toHexString ((int) keyboard.mods);
    if (focus == None || focus == PointerRoot)
        return juce::String (focus == None ? "none" : "pointer root") + modifiers;

    // The title is left out: the framework writes it as UTF-8, which XFetchName does not return.
    XWindowAttributes a {};
    XGetWindowAttributes (d, focus, &a);
    int x = 0, y = 0;
    Window child {};
    XTranslateCoordinates (d, focus, DefaultRootWindow (d), 0, 0, &x, &y, &child);
    return "window 0x" + juce::String::toHexString ((juce::int64) focus) + " at " + juce::Rectangle<int> (x, y, a.width, a.height).toString()
         + (a.map_state == IsViewable ? "" : " unmapped") + modifiers;
}

void XServerDriver::moveTo (juce::Point<int> p)
{
    if (! hasXTest)
        return;

    XTestFakeMotionEvent (asDisplay (display), -1, p.x, p.y, CurrentTime);
    sync();
}

void XServerDriver::click (juce::Point<int> p, int button)
{
    if (! hasXTest)
        return;

    moveTo (p);
    XTestFakeButtonEvent (asDisplay (display), (unsigned int) button, True, CurrentTime);
    sync();
    XTestFakeButtonEvent (asDisplay (display), (unsigned int) button, False, CurrentTime);
    sync();
}

void XServerDriver::pressKey (const char* keyName, bool withShift)
{
    if (! hasXTest)
        return;

    auto* d = asDisplay (display);
    const auto code = XKeysymToKeycode (d, XStringToKeysym (keyName));
    const auto shift = XKeysymToKeycode (d, XK_Shift_L);

    if (withShift)
        XTestFakeKeyEvent (d, shift, True, CurrentTime);
    XTestFakeKeyEvent (d, code, True, CurrentTime);
    XTestFakeKeyEvent (d, code, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (d, shift, False, CurrentTime);
    sync();
}

juce::Image XServerDriver::grab (juce::Rectangle<int> area)
{
    if (display == nullptr || area.isEmpty())
        return {};

    auto* d = asDisplay (display);
    auto* shot = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                            (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return {};

    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint32) (0xff000000u | (XGetPixel (shot, x, y) & 0xffffffu))));
    }

    XDestroyImage (shot);
    return image;
}
