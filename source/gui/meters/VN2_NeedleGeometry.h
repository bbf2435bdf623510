#pragma once

#include <juce_graphics/juce_graphics.h>

// Shapes that more than one needle face shares. W, H: the face's size; s: the meters window's scale.
namespace VN2_NeedleGeometry
{
struct StandardNeedle
{
    juce::Point<float> pivot;
    // Upright on the pivot, to be rotated by the needle's angle about it.
    juce::Path needle;
    // The black frame over the needles: the face minus its window, whose bottom edge rises into a dome that
    // hides the needles' roots. Even-odd.
    juce::Path mask;
};

StandardNeedle makeStandardNeedleAndMask (float W, float H, float s);

// The window of the standard mask without its dome, clockwise from the top-left corner's end.
juce::Path makeWindowOutline (float W, float H, float s);

// The arched cut-out through which the movement is seen: up from the window's bottom edge 54 s either side of
// the centre line, a half circle of radius 54 s over the top.
juce::Path makeHubOutline (float W, float H, float s);

// A needle: a rectangle of the half-width from the pivot up to the tip, its corners rounded by the half-width.
juce::Path makeNeedle (float cx, float pivotY, float tipY, float halfWidth);

// An arc as straight segments every 0.05 rad (angles clockwise from 12 o'clock; it turns either way), ending on
// its exact end point; a radius of zero adds nothing.
void addSegmentedArc (juce::Path& path, juce::Point<float> centre, float radius, float fromAngle, float toAngle);

// The picture of a meter movement seen through an arched cut-out in the lower part of a white dial, filling
// `band` (its natural proportions are 400 x 110).
void drawMeterMovement (juce::Graphics& g, juce::Rectangle<float> band);
} // namespace VN2_NeedleGeometry
