#include "K_MeterDbToDimensionTranslator.h"

#include <core/ParameterTools.h>

#include <algorithm>
#include <cmath>

float K_MeterDbToDimensionTranslator::top() const
{
    switch (scaleType)
    {
        case ParamData::k12: return 12.0f;
        case ParamData::k14: return 14.0f;
        default: return 20.0f;
    }
}

float K_MeterDbToDimensionTranslator::get_Dimension_from_dB (float level) const
{
    const float S = span();
    const float fromTop = level - top();

    // A NaN level is shown as silence, like -inf, rather than as a full bar.
    if (std::isnan (fromTop) || fromTop < -S)
        return 0.0f;

    return (std::min (0.0f, fromTop) + S) * dimension / S;
}

float K_MeterDbToDimensionTranslator::get_dB_from_Dimension (float position) const
{
    // As the limiter scale does: a position nobody can place reads as the silent end.
    if (! std::isfinite (position) || ! std::isfinite (dimension) || dimension <= 0.0f)
        return lowEnd;

    const float q = position < 0.0f ? 0.0f : std::min (dimension, position);
    return lowEnd + span() * q / dimension;
}
