#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

// A test program that loses its X server stops at once with a message that says so. Left to themselves, a write
// to the closed connection ends the program with SIGPIPE before Xlib can tell, and Xlib's own handler calls exit()
// under the threads still running, whose objects then go twice. Call once at the start of main, before any
// display is opened; it covers every connection of the process (the framework's and a hosted plug-in's).
namespace display_loss
{
inline int stopTheProgram (void*)
{
    const char* display = std::getenv ("DISPLAY");
    std::fflush (stdout);
    std::fprintf (stderr, "\n!! lost the connection to the X server (DISPLAY=%s): the test program stops here\n",
                  display != nullptr ? display : "");
    std::fflush (stderr);
    std::_Exit (EXIT_FAILURE);
}

inline void stopWithAMessage()
{
    // A closed connection's writes fail with EPIPE, which Xlib reports as the loss it is.
    std::signal (SIGPIPE, SIG_IGN);

    using IOErrorHandler = int (*) (void*);

    // The same library the framework loads; never unloaded.
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* symbol = dlsym (x11, "XSetIOErrorHandler"))
            reinterpret_cast<IOErrorHandler (*) (IOErrorHandler)> (symbol) (stopTheProgram);
}
} // namespace display_loss
