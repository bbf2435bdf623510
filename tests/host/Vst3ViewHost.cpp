/*
 * Implements ParentWindow over Xlib: the constructor opens a connection of its own, then creates
 * and maps a plain window on the default screen. resize and children act on that window, and the
 * destructor destroys it and closes the connection. Requests that other clients or a later query
 * must see are followed by XSync. When the display cannot be opened, window stays 0, and each
 * method returns without any X call.
 */
#include "Vst3ViewHost.h"

#include <X11/Xlib.h>

namespace vst3_host
{
namespace
{
// The header stores the display as void*, so Xlib's Display type never appears there.
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

ParentWindow::ParentWindow (int width, int height)
    : display (XOpenDisplay (nullptr))
{
    if (display == nullptr)
        return;

    auto* d = asDisplay (display);
    const auto screen = DefaultScreen (d);
    window = XCreateSimpleWindow (d, RootWindow (d, screen), 0, 0, (unsigned) width, (unsigned) height, 0,
                                  BlackPixel (d, screen), BlackPixel (d, screen));
    XMapWindow (d, window);
    // The plug-in creates its window inside this one through a connection of its own: this one must exist there.
    XSync (d, False);
}

ParentWindow::~ParentWindow()
{
    if (display == nullptr)
        return;

    if (window != 0)
        XDestroyWindow (asDisplay (display), window);

    XCloseDisplay (asDisplay (display));
}

void ParentWindow::resize (int width, int height)
{
    if (window == 0)
        return;

    // A zero width or height is rejected by the X server, so sizes are clamped to at least 1.
    XResizeWindow (asDisplay (display), window, (unsigned) std::max (1, width), (unsigned) std::max (1, height));
    XSync (asDisplay (display), False);
}

std::vector<unsigned long> ParentWindow::children() const
{
    std::vector<unsigned long> result;

    if (window == 0)
        return result;

    // Waits until this connection's earlier requests are handled, so a resize just sent shows in
    // the tree.
    XSync (asDisplay (display), False);
    Window root = 0, parentOfThis = 0, *list = nullptr;
    unsigned count = 0;

    // Failure and a window with no children both leave the result empty.
    if (XQueryTree (asDisplay (display), window, &root, &parentOfThis, &list, &count) != 0 && list != nullptr)
    {
        result.assign (list, list + count);
        // Xlib allocates the list, and it is freed with XFree.
        XFree (list);
    }

    return result;
}
} // namespace vst3_host
