#pragma once

#include <juce_events/juce_events.h>

// Runs the message loop until the messages posted so far, and those they post in turn for a few rounds, have
// been handled. Each round posts a marker behind everything already waiting and dispatches up to it.
inline void pumpMessages (int rounds = 8)
{
    auto* messageManager = juce::MessageManager::getInstance();

    for (int round = 0; round < rounds; ++round)
    {
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });

        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        while (! *reached && juce::Time::getMillisecondCounter() < deadline)
            messageManager->runDispatchLoopUntil (0);
    }
}

// The bound of a wait on something that does come: far beyond the slowest sanitizer run on a loaded machine, so
// that only a hang ever reaches it.
constexpr int hangGuardMs = 30000;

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
