#include "PeakHoldMeasureParameter.h"
#include <core/ParameterTools.h>

namespace
{
constexpr std::array<float, 3> fallOldWeights { 0.997f, 0.991f, 0.97f };
constexpr std::array<int, 3> holdTimes { 500, 1750, PeakHoldMeasureParameter::endlessHoldMs };

// The choice 0, 1 or 2 a setting holds; -1 for anything else, which changes nothing.
int choiceOf (const juce::var& value)
{
    if (! (value.isInt() || value.isInt64() || value.isDouble() || value.isBool()))
        return -1;

    const auto number = (double) value;
    return (number == 0.0 || number == 1.0 || number == 2.0) ? (int) number : -1;
}
} // namespace

PeakHoldMeasureParameter::PeakHoldMeasureParameter (QfParamsManager& r, int naId)
    : LvlMeasureParameter (r, naId, 0.9921875f)
{
    registry.addNonAutomatableParamListener (this, ParamData::peakFallRate, QfParamsManager::initialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::peakFallTime, QfParamsManager::initialCallback);
}

PeakHoldMeasureParameter::~PeakHoldMeasureParameter()
{
    registry.removeNonAutomatableParamListener (this, ParamData::peakFallRate);
    registry.removeNonAutomatableParamListener (this, ParamData::peakFallTime);
}

void PeakHoldMeasureParameter::nonAutomatableParamValueChanged (int naId, juce::var value)
{
    const auto choice = choiceOf (value);
    if (choice < 0)
        return;

    qf_lock_byte::ScopedHold hold (lockFlag);

    if (naId == ParamData::peakFallRate)
    {
        setWeights (fallOldWeights[(size_t) choice]);
    }
    else if (naId == ParamData::peakFallTime)
    {
        holdTimeMs = holdTimes[(size_t) choice];
        holdCountdownMs = juce::jmin (holdCountdownMs, holdTimeMs);
    }
}

int PeakHoldMeasureParameter::getHoldTimeMs()
{
    qf_lock_byte::ScopedHold hold (lockFlag);
    return holdTimeMs;
}

void PeakHoldMeasureParameter::step (float x)
{
    if (x >= displayedLevel)
    {
        displayedLevel = x;
        holdCountdownMs = holdTimeMs;
        return;
    }

    const auto holding = holdCountdownMs >= publicationMs;
    // Once run out the countdown stays put, so it never wraps into a new hold.
    if (holdCountdownMs > 0)
        holdCountdownMs = juce::jmax (0, holdCountdownMs - publicationMs);

    if (! holding)
        fallTowards (x);
}
