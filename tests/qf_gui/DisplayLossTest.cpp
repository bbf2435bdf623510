#include <DisplayLoss.h>
#include <gtest/gtest.h>

#include <sys/socket.h>

// The program's connection to the X server goes away under it, as when the server closes it: the program stops with
// a message and a failing status, not with SIGPIPE and not from inside exit() under its running threads.
TEST (DisplayLossDeathTest, ALostConnectionStopsTheProgramWithAMessage)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY);
            auto* open = reinterpret_cast<void* (*) (const char*)> (dlsym (x11, "XOpenDisplay"));
            auto* connectionNumber = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XConnectionNumber"));
            auto* noOp = reinterpret_cast<int (*) (void*)> (dlsym (x11, "XNoOp"));
            auto* sync = reinterpret_cast<int (*) (void*, int)> (dlsym (x11, "XSync"));
            auto* display = open (nullptr);
            if (display == nullptr)
                std::_Exit (2);

            shutdown (connectionNumber (display), SHUT_RDWR);
            noOp (display);
            sync (display, 0);
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (EXIT_FAILURE), "lost the connection to the X server");
}
