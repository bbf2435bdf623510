#include "XWindowLog.h"

#include <X11/Xlib.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

XWindowLog::XWindowLog()
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    // Children of the root are the top-level windows: their maps, unmaps and ends reach this connection.
    XSelectInput (asDisplay (display), DefaultRootWindow (asDisplay (display)), SubstructureNotifyMask);
    XSync (asDisplay (display), False);
}

XWindowLog::~XWindowLog()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void XWindowLog::update()
{
    if (display == nullptr)
        return;

    auto* d = asDisplay (display);
    XSync (d, False);

    while (XPending (d) > 0)
    {
        XEvent event {};
        XNextEvent (d, &event);

        switch (event.type)
        {
            case MapNotify:
                ++mapCount;
                shown.insert (event.xmap.window);
                break;

            case UnmapNotify:
            case DestroyNotify:
            {
                const auto window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
                if (shown.erase (window) > 0)
                    ++takenDownCount;
                break;
            }

            default:
                break;
        }
    }
}
