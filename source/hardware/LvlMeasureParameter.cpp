#include "LvlMeasureParameter.h"

LvlMeasureParameter::LvlMeasureParameter (QfParamsManager& r, int naId) : registry (r), id (naId)
{
}

LvlMeasureParameter::LvlMeasureParameter (QfParamsManager& r, int naId, float initialOldWeight)
    : registry (r), id (naId)
{
    setWeights (initialOldWeight);
}

LvlMeasureParameter::~LvlMeasureParameter()
{
    cancelPendingUpdate();
}

void LvlMeasureParameter::setWeights (float newOldWeight) noexcept
{
    oldWeight = newOldWeight;
    newWeight = 1.0f - newOldWeight;
}

void LvlMeasureParameter::setParamValue (const juce::var& value)
{
    {
        qf_lock_byte::ScopedHold hold (lockFlag);
        rawValue = value;
    }
    triggerAsyncUpdate();
}

void LvlMeasureParameter::resetDisplayedLevel()
{
    qf_lock_byte::ScopedHold hold (lockFlag);
    displayedLevel = restLevel;
}

float LvlMeasureParameter::getDisplayedLevel()
{
    qf_lock_byte::ScopedHold hold (lockFlag);
    return displayedLevel;
}

void LvlMeasureParameter::step (float x)
{
    if (x >= displayedLevel)
        displayedLevel = x;
    else
        fallTowards (x);
}

void LvlMeasureParameter::handleAsyncUpdate()
{
    float level = 0.0f;
    {
        qf_lock_byte::ScopedHold hold (lockFlag);
        const auto x = (float) (double) rawValue;
        // A value that is not a finite number would stick the meter for good.
        if (std::isfinite (x))
            step (x);
        level = displayedLevel;
    }
    registry.setNonAutomatableParamValue (nullptr, id, (double) level);
}
