#pragma once

#include <juce_graphics/juce_graphics.h>

// One period of a sine and what the clipper makes of it, in unit coordinates: x from 0 to 1 over the period,
// y the signal (1 = the reference amplitude). Each curve is one sub-path from (0, 0) through 100 steps.
namespace ClipperCurves
{
constexpr int steps = 100;
constexpr float hardClipLevel = 0.75f;

// The sine at step i.
float sineAt (int i);
// The sine driven by the trim proportion p (0..1): up to twice as tall at p = 1.
float trimmedAt (int i, float p);
// The saturation curve applied to a value: full scale stays full scale, smaller values are lifted, the more so
// the higher p.
float saturate (float v, float p);
// The hard clipper's output at step i: the trimmed sine (saturation mode 0) or the saturated sine, cut at 0.75.
float clippedAt (int i, float p, int saturationMode);

juce::Path sine();
juce::Path trimmedSine (float p);
juce::Path saturatedSine (float p);
juce::Path clippedSine (float p, int saturationMode);
} // namespace ClipperCurves
