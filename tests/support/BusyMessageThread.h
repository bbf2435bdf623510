#pragma once

#include "MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// A host's call made on a thread of its own while its message thread is busy, as a host that activates and
// deactivates from its audio thread does while its GUI thread paints (or waits for that audio thread).
struct CallWhileBusy
{
    double ms = -1.0;
    bool returnedWhileBusy = false;
};

// One message holds the message thread until the call has returned and at least busyMs have passed; it runs
// beforeLetGo last, still holding it. A call that waits for the message thread returns only after the message, once
// the hang guard gives up: returnedWhileBusy tells, without a timed race.
inline CallWhileBusy callWhileMessageThreadBusy (const std::function<void()>& call,
                                                 const std::function<void()>& beforeLetGo = {},
                                                 double busyMs = 1500.0)
{
    // Shared with the message, which may outlive a failed wait.
    struct State
    {
        std::atomic<bool> busy { false }, busyOver { false }, returned { false };
    };
    auto state = std::make_shared<State>();

    juce::MessageManager::callAsync ([state, beforeLetGo, busyMs]
    {
        state->busy = true;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto elapsed = [&] { return juce::Time::getMillisecondCounterHiRes() - start; };
        while ((! state->returned.load() && elapsed() < hangGuardMs) || elapsed() < busyMs)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        if (beforeLetGo)
            beforeLetGo();
        state->busyOver = true;
    });

    CallWhileBusy result;
    std::thread caller ([&]
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (2 * hangGuardMs);
        while (! state->busy.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        const auto start = std::chrono::steady_clock::now();
        call();
        result.ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        result.returnedWhileBusy = ! state->busyOver.load();
        state->returned = true;
    });

    EXPECT_TRUE (pumpUntil ([&] { return state->busyOver.load(); }, 2 * hangGuardMs)) << "the busy message never ran";
    caller.join();
    return result;
}
