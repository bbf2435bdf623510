#pragma once

#include "LvlMeasureParameter.h"

// A K-meter level from the unit: rises at once, falls faster than the peak meters.
class KMeterLevelParameter : public LvlMeasureParameter
{
public:
    static constexpr float fallOldWeight = 0.92f;

    KMeterLevelParameter (QfParamsManager& params, int naId) : LvlMeasureParameter (params, naId, fallOldWeight) {}
};
