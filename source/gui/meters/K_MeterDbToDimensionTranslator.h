#pragma once

#include "DbToDimensionTranslator.h"

// The K-meter's linear scale in K units (dBFS + top): position 0 is -24, `dimension` the top of the scale
// (0 dBFS). scaleType is a ParamData::K_MeterScale; any value past K-14 acts as K-20.
class K_MeterDbToDimensionTranslator : public DbToDimensionTranslator
{
public:
    float get_Dimension_from_dB (float level) const override;
    float get_dB_from_Dimension (float position) const override;

    static constexpr float lowEnd = -24.0f;
    float top() const;
    float span() const { return top() - lowEnd; }
};
