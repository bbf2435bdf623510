#pragma once

#include <bit>

// The arithmetic of a spectrum chart: ballistics and the curve through the bin points.
namespace qf_fft_chart
{
    // The display frame the ballistics count in, whatever the real refresh rate.
    constexpr float frameTimeMs = 16.666666f;

    // y grows downwards: a smaller value is a higher level. v is the new value, p the previous one.
    float holdHighest (float v, float p) noexcept;
    float approach (float v, float p, float frameMs, float approachRatePerMs) noexcept;
    float fallLinearly (float v, float p, float frameMs, float fallPixelsPerSecond, float floorY) noexcept;

    // Share of the remaining distance a falling curve covers per millisecond: 1/13 of a frame at speed 1,
    // 1/153 at speed 0.
    float approachRateFor (float returnSpeed) noexcept;

    // v^(1/10) by rewriting the upper word of the double: coarse, but cheap enough for every column.
    double fastPowTenth (double v) noexcept;

    // Knot spacing: the squared distance to the power 1/4 (smooth areas and bars) or, cheaper, 1/10 (dots).
    enum class CurveExponent { centripetal, flat };

    // A Catmull-Rom segment from p1 to p2, its tangents shaped by the neighbours p0 and p3, evaluated against x.
    struct CurveSegment
    {
        static CurveSegment through (juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2,
                                     juce::Point<float> p3, CurveExponent exponent) noexcept;

        // Left of p1 reads p1, from p2 on reads p2.
        float valueAt (float x) const noexcept;

        juce::Point<float> p1, p2;
        double m1 = 0.0, m2 = 0.0;
    };

    float interpolate (juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3,
                       float x, CurveExponent exponent) noexcept;
}
