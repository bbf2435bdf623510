#pragma once

#include <qf_core/include_qf_core.h>

// Hands a level measured by the unit from the link thread to a non-automatable parameter: the latest value is
// kept, and the message thread publishes it with an immediate rise and a geometric fall, one step a publication.
class LvlMeasureParameter : private juce::AsyncUpdater
{
public:
    static constexpr float restLevel = -100.0f;

    LvlMeasureParameter (QfParamsManager& registry, int naId);
    ~LvlMeasureParameter() override;

    // Link thread: several values before a publication publish once, with the latest.
    void setParamValue (const juce::var& value);

    // Any thread: the displayed level goes back to rest without a publication.
    void resetDisplayedLevel();

    // Message thread: publishes a waiting value at once.
    void publishNow() { handleUpdateNowIfNeeded(); }

    float getDisplayedLevel();
    int getParamId() const noexcept { return id; }

protected:
    LvlMeasureParameter (QfParamsManager& registry, int naId, float oldWeight);

    // Under the lock: the next displayed level for the unit's value x.
    virtual void step (float x);

    void fallTowards (float x) noexcept { displayedLevel = oldWeight * displayedLevel + newWeight * x; }
    void setWeights (float newOldWeight) noexcept;

    QfParamsManager& registry;
    const int id;
    qf_lock_byte::Flag lockFlag { 0 };
    juce::var rawValue;
    float displayedLevel = restLevel;
    float oldWeight = 0.984375f;
    float newWeight = 0.015625f;

private:
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE (LvlMeasureParameter)
};
