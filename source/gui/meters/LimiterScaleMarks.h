#pragma once

#include <array>

// The nine marks of the limiter rulers, 0 dB first; both scales put them at the same equally spaced positions.
struct LimiterScaleMark
{
    float dB;
    const char* label;
};

inline const std::array<LimiterScaleMark, 9>& limiterScaleMarks (int scaleType)
{
    static constexpr std::array<LimiterScaleMark, 9> full { { { 0.0f, "0dB" }, { -1.0f, "-1" }, { -3.0f, "-3" },
        { -6.0f, "-6" }, { -12.0f, "-12" }, { -18.0f, "-18" }, { -24.0f, "-24" }, { -36.0f, "-36" }, { -50.0f, "-50" } } };
    static constexpr std::array<LimiterScaleMark, 9> zoomed { { { 0.0f, "0dB" }, { -1.0f, "-1" }, { -2.0f, "-2" },
        { -3.0f, "-3" }, { -4.0f, "-4" }, { -6.0f, "-6" }, { -9.0f, "-9" }, { -12.0f, "-12" }, { -24.0f, "-24" } } };
    return scaleType == 0 ? full : zoomed;
}
