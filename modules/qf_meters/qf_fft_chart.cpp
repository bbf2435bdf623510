namespace qf_fft_chart
{
    float holdHighest (float v, float p) noexcept
    {
        return std::min (v, p);
    }

    float approach (float v, float p, float frameMs, float approachRatePerMs) noexcept
    {
        return v < p ? p + (v - p) * 0.5f : p + (v - p) * frameMs * approachRatePerMs;
    }

    float fallLinearly (float v, float p, float frameMs, float fallPixelsPerSecond, float floorY) noexcept
    {
        if (v < p)
            return p + (v - p) * 0.5f;

        // Never past the level it is fed: a steady level holds still instead of dipping a step and rising back.
        return std::min ({ v, p + fallPixelsPerSecond * frameMs / 1000.0f, floorY });
    }

    float approachRateFor (float returnSpeed) noexcept
    {
        const float speed = juce::jlimit (0.0f, 1.0f, returnSpeed);
        return 1.0f / ((1.0f - 0.5f * std::log10 (99.0f * speed + 1.0f)) * 140.0f + 13.0f) / frameTimeMs;
    }

    double fastPowTenth (double v) noexcept
    {
        const auto bits = std::bit_cast<std::uint64_t> (v);
        const auto high = (double) (std::int32_t) (bits >> 32);
        const auto scaled = (std::int32_t) (0.1 * (high - 1072632447.0) + 1072632447.0);
        return std::bit_cast<double> ((std::uint64_t) (std::uint32_t) scaled << 32);
    }

    CurveSegment CurveSegment::through (juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2,
                                        juce::Point<float> p3, CurveExponent exponent) noexcept
    {
        const auto knot = [exponent] (juce::Point<float> a, juce::Point<float> b)
        {
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double squared = std::max (dx * dx + dy * dy, 1e-7);
            return exponent == CurveExponent::centripetal ? std::sqrt (std::sqrt (squared)) : fastPowTenth (squared);
        };

        const double d01 = knot (p0, p1), d12 = knot (p1, p2), d23 = knot (p2, p3);
        const double y0 = p0.y, y1 = p1.y, y2 = p2.y, y3 = p3.y;

        CurveSegment segment;
        segment.p1 = p1;
        segment.p2 = p2;
        segment.m1 = d12 * ((y1 - y0) / d01 * d12 + (y2 - y1) / d12 * d01) / (d01 + d12);
        segment.m2 = d12 * ((y2 - y1) / d12 * d23 + (y3 - y2) / d23 * d12) / (d12 + d23);
        return segment;
    }

    float CurveSegment::valueAt (float x) const noexcept
    {
        if (x < p1.x)
            return p1.y;

        if (x >= p2.x)
            return p2.y;

        const double t = (x - p1.x) / (p2.x - p1.x);
        const double t2 = t * t, t3 = t2 * t;
        const double y = (2 * t3 - 3 * t2 + 1) * p1.y + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p2.y + (t3 - t2) * m2;

        return std::isnan (y) ? p1.y : (float) y;
    }

    float interpolate (juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2, juce::Point<float> p3,
                       float x, CurveExponent exponent) noexcept
    {
        return CurveSegment::through (p0, p1, p2, p3, exponent).valueAt (x);
    }
}
