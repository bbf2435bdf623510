#pragma once

#include <gtest/gtest.h>
#include <dlfcn.h>

// A plug-in leaves X errors to its host, and so does JUCE outside a standalone application. A test program is
// the host here, on a bare X server without a window manager, where the window-manager atoms that JUCE asks
// about do not exist and each such request fails: Xlib's default handler would end the program. Like a host,
// the program lets such errors pass. Register it once per program that opens windows.
struct TolerantXErrors : ::testing::Environment
{
    static int ignoreXError (void*, void*) { return 0; }

    void SetUp() override
    {
        using ErrorHandler = int (*) (void*, void*);

        // The same library JUCE loads; never unloaded.
        if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
            if (auto* symbol = dlsym (x11, "XSetErrorHandler"))
                reinterpret_cast<ErrorHandler (*) (ErrorHandler)> (symbol) (ignoreXError);
    }
};
