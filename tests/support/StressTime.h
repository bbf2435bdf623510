#pragma once

#include <juce_core/juce_core.h>

// How long a stress test runs: QF_STRESS_SECONDS when set (the sanitizer runs set it), else the fallback.
inline int stressSeconds (int fallback)
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("QF_STRESS_SECONDS", {}).getIntValue();
    return value > 0 ? value : fallback;
}
