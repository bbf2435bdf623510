#pragma once

#include "LvlMeasureParameter.h"

// A peak-hold level from the unit: rises at once, holds, then falls. Each publication counts as one 25 ms step of
// the hold, whatever time has passed; "PEAK FALL RATE" chooses the fall and "PEAK FALL TIME" the hold.
class PeakHoldMeasureParameter : public LvlMeasureParameter,
                                 public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr int publicationMs = 25;
    static constexpr int endlessHoldMs = 86400000;

    PeakHoldMeasureParameter (QfParamsManager& registry, int naId);
    ~PeakHoldMeasureParameter() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    int getHoldTimeMs();

private:
    void step (float x) override;

    int holdTimeMs = 500;
    int holdCountdownMs = 500;

    JUCE_DECLARE_NON_COPYABLE (PeakHoldMeasureParameter)
};
