#pragma once

#include <juce_events/juce_events.h>

// The bound of a wait on something that does come: far beyond the slowest run on a loaded machine, so that only a
// hang ever reaches it. A wait returns as soon as its condition holds, so a passing run never pays for it. The
// sanitizer builds draw and dispatch many times slower than the normal one, and get three times as long.
constexpr bool builtWithSlowSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
 #else
    return false;
 #endif
#else
    return false;
#endif
}

constexpr int hangGuardMs = (builtWithSlowSanitizer() ? 3 : 1) * 30000;

// Runs the message loop until the messages posted so far, and those they post in turn for a few rounds, have
// been handled. Each round posts a marker behind everything already waiting and dispatches up to it.
inline void pumpMessages (int rounds = 8)
{
    auto* messageManager = juce::MessageManager::getInstance();

    for (int round = 0; round < rounds; ++round)
    {
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });

        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) hangGuardMs;
        while (! *reached && juce::Time::getMillisecondCounter() < deadline)
            messageManager->runDispatchLoopUntil (0);

        // A marker that never came is a message that never ends: further rounds would only wait behind it.
        if (! *reached)
            return;
    }
}

// Runs the message loop until the condition holds or the time is up; true when it holds.
template <typename Condition>
bool pumpUntil (Condition&& condition, int timeoutMs)
{
    auto* messageManager = juce::MessageManager::getInstance();
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= deadline)
            return false;

        messageManager->runDispatchLoopUntil (1);
    }

    return true;
}
