/*
 * Samples one sine period at 101 points and derives the clipper's curves from it. Trim scales the
 * sine, saturation bends it with a normalised arctangent, and the clipper cuts either result at
 * hardClipLevel while keeping its sign. Every path starts at the origin. The sine and trimmed
 * paths therefore sample from step 1, where step 0 would repeat the origin.
 */
#include "ClipperCurves.h"

namespace ClipperCurves
{
namespace
{
float xAt (int i)
{
    return (float) i / (float) steps;
}

template <typename Value>
juce::Path curve (int first, Value value)
{
    juce::Path path;
    path.startNewSubPath (0.0f, 0.0f);
    for (int i = first; i <= steps; ++i)
        path.lineTo (xAt (i), value (i));
    return path;
}
} // namespace

float sineAt (int i)
{
    return std::sin (juce::MathConstants<float>::twoPi * xAt (i));
}

float trimmedAt (int i, float p)
{
    return sineAt (i) * (p + 1.0f);
}

float saturate (float v, float p)
{
    // p = 0 gives k = 4.5 and p = 1 gives k = 8.5; dividing by atan (k) keeps an input of
    // magnitude 1 at 1.
    const auto k = (float) (2.0 * (2.0 * (double) p + 1.0) + 2.5);
    const auto y = std::atan (std::abs (v) * k) / std::atan (k);
    return v < 0.0f ? -y : y;
}

float clippedAt (int i, float p, int saturationMode)
{
    const auto c = saturationMode == 0 ? trimmedAt (i, p) : saturate (sineAt (i), p);
    const auto y = juce::jmin (std::abs (c), hardClipLevel);
    return c < 0.0f ? -y : y;
}

juce::Path sine()
{
    return curve (1, [] (int i) { return sineAt (i); });
}

juce::Path trimmedSine (float p)
{
    return curve (1, [p] (int i) { return trimmedAt (i, p); });
}

juce::Path saturatedSine (float p)
{
    return curve (0, [p] (int i) { return saturate (sineAt (i), p); });
}

juce::Path clippedSine (float p, int saturationMode)
{
    return curve (0, [p, saturationMode] (int i) { return clippedAt (i, p, saturationMode); });
}
} // namespace ClipperCurves
