#include "VN2_Pictograms.h"

namespace VN2_Pictograms
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// A point at an angle measured clockwise from 12 o'clock.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// A circle as a polygon in a chosen direction, so that a cut-out can wind against the shape it is cut from.
void addCircle (juce::Path& path, juce::Point<float> centre, float radius, bool clockwise)
{
    constexpr int steps = 72;
    path.startNewSubPath (onCircle (centre, radius, 0.0f));
    for (int i = 1; i < steps; ++i)
        path.lineTo (onCircle (centre, radius, (clockwise ? 1.0f : -1.0f) * twoPi * (float) i / (float) steps));
    path.closeSubPath();
}

juce::Path stroked (const juce::Path& centreLine, float thickness, juce::PathStrokeType::EndCapStyle ends)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, ends).createStrokedPath (outline, centreLine);
    outline.setUsingNonZeroWinding (true);
    return outline;
}

// A ring of a given outer radius: the stroke of its centre line. Rings drawn this way overlap without cancelling.
void addRing (juce::Path& path, juce::Point<float> centre, float outerRadius, float thickness)
{
    juce::Path line;
    addCircle (line, centre, outerRadius - 0.5f * thickness, true);
    path.addPath (stroked (line, thickness, juce::PathStrokeType::butt));
}

// The harmonic pictograms of the colour section: an axis and a baseline meeting in a corner, and nine bars on
// the baseline, the raised ones falling in height from left to right between short ticks.
juce::Path harmonics (bool oddRaised)
{
    constexpr float axisX = 11.0f, top = 10.0f, baseline = 110.0f, end = 211.0f, tick = 10.0f;
    constexpr float raisedHeights[] = { 60.0f, 50.0f, 35.0f, 25.0f, 20.0f };

    juce::Path p;
    p.startNewSubPath (axisX, top);
    p.lineTo (axisX, baseline);
    p.lineTo (end, baseline);

    int raisedSoFar = 0;
    for (int bar = 0; bar < 9; ++bar)
    {
        const auto x = 31.0f + 20.0f * (float) bar;
        // The odd picture raises every second bar from the second, the even one the bars between.
        const bool raised = (bar % 2 == 1) == oddRaised;
        p.startNewSubPath (x, baseline);
        p.lineTo (x, baseline - (raised ? raisedHeights[raisedSoFar++] : tick));
    }

    p.setUsingNonZeroWinding (true);
    return p;
}
} // namespace

juce::Rectangle<float> designBox (PictName name)
{
    switch (name)
    {
        case engage: return { 1.5f, 0.95f, 13.82f, 15.05f };
        case info: return { 0.78f, 0.78f, 15.44f, 15.44f };
        case midSide: return { 1.0f, 2.0f, 15.0f, 11.64f };
        case link: return { 1.86f, 1.86f, 12.75f, 12.75f };
        case oddColor: return { -3.0f, 8.98f, 106.0f, 52.52f };
        case limiterCanvas: return { 0.0f, 7.5f, 97.89f, 56.41f };
        case clipperCanvasThinPart: return { 1.05f, 7.92f, 96.84f, 59.68f };
        case none:
        case evenColor:
        default: return {};
    }
}

juce::Path engagePathData()
{
    // A ring open at the top and a bar standing in the opening, down to the ring's centre.
    const juce::Point<float> centre { 7.0f, 8.5f };
    constexpr float radius = 5.8f, thickness = 1.9f, gap = 0.65f;

    juce::Path arc;
    arc.startNewSubPath (onCircle (centre, radius, gap));
    for (float a = gap + 0.05f; a < twoPi - gap; a += 0.05f)
        arc.lineTo (onCircle (centre, radius, a));
    arc.lineTo (onCircle (centre, radius, twoPi - gap));

    auto p = stroked (arc, thickness, juce::PathStrokeType::rounded);
    p.addRoundedRectangle (centre.x - 0.5f * thickness, 0.0f, thickness, centre.y - 0.5f, 0.5f * thickness);
    return p;
}

juce::Path infoPathData()
{
    // The letter is cut out: its parts wind against the disc.
    const juce::Point<float> centre { 8.0f, 8.0f };
    juce::Path p;
    addCircle (p, centre, 7.72f, true);
    addCircle (p, { 8.0f, 4.3f }, 1.25f, false);

    p.startNewSubPath (7.0f, 6.6f);
    p.lineTo (7.0f, 12.4f);
    p.lineTo (9.0f, 12.4f);
    p.lineTo (9.0f, 6.6f);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path midSidePathData()
{
    // Two rings side by side and a third over both, each crossing the other two.
    juce::Path p;
    addRing (p, { 4.0f, 7.64f }, 4.0f, 1.2f);
    addRing (p, { 11.0f, 7.64f }, 4.0f, 1.2f);
    addRing (p, { 7.5f, 4.0f }, 4.0f, 1.2f);
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path linkPathData()
{
    // Two rounded links, each the stroke of a long rounded box, overlapping along the rising diagonal.
    juce::Path p;
    for (const float shift : { -2.6f, 2.6f })
    {
        juce::Path box;
        box.addRoundedRectangle (-4.6f + shift, -2.3f, 9.2f, 4.6f, 2.3f);
        auto link = stroked (box, 1.4f, juce::PathStrokeType::butt);
        link.applyTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::pi / 4.0f));
        p.addPath (link);
    }
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path oddColorPictogramPathData() { return harmonics (true); }

juce::Path evenColorPictogramPathData() { return harmonics (false); }

juce::Path limiterCanvasPathData()
{
    // A limiter's transfer curve: rising one to one up to a sharp knee, then held flat at the ceiling.
    juce::Path p;
    p.startNewSubPath (11.0f, 67.908f);
    p.lineTo (66.5f, 11.5f);
    p.lineTo (108.895f, 11.5f);
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path clipperCanvasThinPartPathData()
{
    // One period of a sine.
    constexpr float width = 96.84f, amplitude = 29.84f;
    juce::Path p;
    p.startNewSubPath (0.0f, amplitude);
    for (int i = 1; i <= 96; ++i)
    {
        const auto x = width * (float) i / 96.0f;
        p.lineTo (x, amplitude - amplitude * std::sin (twoPi * x / width));
    }
    p.setUsingNonZeroWinding (true);
    return p;
}

juce::Path load (PictName name)
{
    switch (name)
    {
        case engage: return engagePathData();
        case info: return infoPathData();
        case midSide: return midSidePathData();
        case link: return linkPathData();
        case oddColor: return oddColorPictogramPathData();
        case evenColor: return evenColorPictogramPathData();
        case limiterCanvas: return limiterCanvasPathData();
        case clipperCanvasThinPart: return clipperCanvasThinPartPathData();
        case none:
        default: return {};
    }
}
} // namespace VN2_Pictograms
