#include "VN2_MeterDbToDimensionTranslator.h"

#include "VN2_MeterScaleTables.h"

#include <cmath>

std::span<const float> VN2_MeterDbToDimensionTranslator::activeTable() const
{
    if (scaleType == 0)
        return VN2_MeterScaleTables::fullTable;
    return VN2_MeterScaleTables::zoomTable;
}

float VN2_MeterDbToDimensionTranslator::farEndLevel() const
{
    return -(float) (activeTable().size() - 1) / 10.0f;
}

float VN2_MeterDbToDimensionTranslator::get_Dimension_from_dB (float dB) const
{
    if (dB >= 0.0f)
        return 0.0f;

    const auto table = activeTable();
    const auto last = table.size() - 1;
    const float tenths = -10.0f * dB;

    // NaN and -inf land here too: a level nobody can read is shown as silence, never read past the table.
    if (! (tenths < (float) last))
        return dimension;

    const auto index = (size_t) std::floor (tenths);
    const float fraction = tenths - (float) index;
    return dimension * (table[index] + fraction * (table[index + 1] - table[index])) / table[last];
}

float VN2_MeterDbToDimensionTranslator::get_dB_from_Dimension (float position) const
{
    const auto table = activeTable();
    const int n = (int) table.size();
    const float value = position * table[(size_t) n - 1] / dimension;

    if (! std::isfinite (value))
        return farEndLevel();

    int lo = 0, hi = n - 1, index = -1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        if (table[(size_t) mid] == value)
        {
            index = mid;
            break;
        }
        if (value > table[(size_t) mid])
            lo = mid + 1;
        else
            hi = mid - 1;
    }

    if (index < 0)
    {
        if (hi < 0)
            index = 0;
        else if (lo >= n)
            index = n - 1;
        else
        {
            // Truncated distances: under one reference unit both neighbours count as equally near, and the
            // tie goes to the entry nearer 0 dB.
            const auto toLo = std::trunc (std::abs (table[(size_t) lo] - value));
            const auto toHi = std::trunc (std::abs (table[(size_t) hi] - value));
            index = toHi > toLo ? lo : hi;
        }
    }

    return -(float) index / 10.0f;
}
