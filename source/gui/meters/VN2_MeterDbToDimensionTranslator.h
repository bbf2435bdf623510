#pragma once

#include "DbToDimensionTranslator.h"

#include <span>

// The limiter meters' hand-shaped scale: position 0 is 0 dB, `dimension` the far end (-50 dB on the full
// scale, scaleType 0; -24 dB on the zoomed scale, any other scaleType).
class VN2_MeterDbToDimensionTranslator : public DbToDimensionTranslator
{
public:
    float get_Dimension_from_dB (float dB) const override;
    float get_dB_from_Dimension (float position) const override;

    // The active table: entry i is the position of -i/10 dB in a 400-unit length.
    std::span<const float> activeTable() const;
    float farEndLevel() const;
};
