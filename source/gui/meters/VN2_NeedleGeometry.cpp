#include "VN2_NeedleGeometry.h"

namespace VN2_NeedleGeometry
{
namespace
{
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre + juce::Point<float> (radius * std::sin (angle), -radius * std::cos (angle));
}

constexpr float pi = juce::MathConstants<float>::pi;
} // namespace

void addSegmentedArc (juce::Path& path, juce::Point<float> centre, float radius, float fromAngle, float toAngle)
{
    if (radius <= 0.0f)
        return;

    const auto step = toAngle >= fromAngle ? 0.05f : -0.05f;
    const auto steps = (int) std::ceil (std::abs (toAngle - fromAngle) / 0.05f - 1.0e-4f);

    for (int i = 1; i < steps; ++i)
        path.lineTo (onCircle (centre, radius, fromAngle + step * (float) i));

    path.lineTo (onCircle (centre, radius, toAngle));
}

juce::Path makeHubOutline (float W, float H, float s)
{
    const auto cx = 0.5f * W;
    juce::Path p;
    p.startNewSubPath (cx + 54.0f * s, H - 7.0f * s);
    p.lineTo (cx + 54.0f * s, H - 39.0f * s);
    addSegmentedArc (p, { cx, H - 39.0f * s }, 54.0f * s, 0.5f * pi, -0.5f * pi);
    p.lineTo (cx - 54.0f * s, H - 7.0f * s);
    p.closeSubPath();
    return p;
}

juce::Path makeNeedle (float cx, float pivotY, float tipY, float halfWidth)
{
    juce::Path p;
    p.addRoundedRectangle (cx - halfWidth, tipY, 2.0f * halfWidth, pivotY - tipY, halfWidth);
    return p;
}

juce::Path makeWindowOutline (float W, float H, float s)
{
    const auto r = 20.0f * s;
    juce::Path p;
    p.startNewSubPath (31.0f * s, 7.0f * s);
    p.lineTo (W - 31.0f * s, 7.0f * s);
    addSegmentedArc (p, { W - 31.0f * s, 27.0f * s }, r, 0.0f, 0.5f * pi);
    p.lineTo (W - 11.0f * s, H - 27.0f * s);
    addSegmentedArc (p, { W - 31.0f * s, H - 27.0f * s }, r, 0.5f * pi, pi);
    p.lineTo (31.0f * s, H - 7.0f * s);
    addSegmentedArc (p, { 31.0f * s, H - 27.0f * s }, r, pi, 1.5f * pi);
    p.lineTo (11.0f * s, 27.0f * s);
    addSegmentedArc (p, { 31.0f * s, 27.0f * s }, r, 1.5f * pi, 2.0f * pi);
    p.closeSubPath();
    return p;
}

StandardNeedle makeStandardNeedleAndMask (float W, float H, float s)
{
    const auto cx = 0.5f * W;
    const auto bottom = H - 7.0f * s;
    StandardNeedle result;
    result.pivot = { cx, 1.05f * H };
    result.needle = makeNeedle (cx, 1.05f * H, 0.2f * H + 5.0f * s, 1.925f * s);

    // The dome is tangent to both fillets: it ends where the line between the centres crosses them.
    const auto theta = std::atan2 (-58.5f, -35.0f);
    const auto domeRadius = (std::sqrt (35.0f * 35.0f + 58.5f * 58.5f) - 35.0f) * s;

    juce::Path arcs;
    arcs.addCentredArc (cx + 58.5f * s, H - 42.0f * s, 35.0f * s, 35.0f * s, 0.0f, pi, theta + 2.0f * pi, true);
    arcs.addCentredArc (cx, bottom, domeRadius, domeRadius, 0.0f, theta + pi, -(theta + pi), false);
    arcs.addCentredArc (cx - 58.5f * s, H - 42.0f * s, 35.0f * s, 35.0f * s, 0.0f, -theta, pi, false);
    // Flattened towards the bottom edge, so the dome stays low.
    arcs.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, 0.875f, 0.125f * bottom));

    auto& mask = result.mask;
    mask = arcs;
    const auto r = 20.0f * s;
    mask.lineTo (31.0f * s, bottom);
    addSegmentedArc (mask, { 31.0f * s, H - 27.0f * s }, r, pi, 1.5f * pi);
    mask.lineTo (11.0f * s, 27.0f * s);
    addSegmentedArc (mask, { 31.0f * s, 27.0f * s }, r, 1.5f * pi, 2.0f * pi);
    mask.lineTo (W - 31.0f * s, 7.0f * s);
    addSegmentedArc (mask, { W - 31.0f * s, 27.0f * s }, r, 0.0f, 0.5f * pi);
    mask.lineTo (W - 11.0f * s, H - 27.0f * s);
    addSegmentedArc (mask, { W - 31.0f * s, H - 27.0f * s }, r, 0.5f * pi, pi);
    mask.closeSubPath();
    mask.addRectangle (0.0f, 0.0f, W, H);
    mask.setUsingNonZeroWinding (false);
    return result;
}

void drawMeterMovement (juce::Graphics& g, juce::Rectangle<float> band)
{
    // Drawn in a 400 x 110 design space, then fitted so that the band is filled.
    const auto k = juce::jmax (band.getWidth() / 400.0f, band.getHeight() / 110.0f);
    const auto toBand = juce::AffineTransform::translation (-200.0f, -55.0f)
                            .scaled (k)
                            .translated (band.getCentreX(), band.getCentreY());

    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (toBand);

    // The dial's lower part, with a soft darkening towards its bottom edge.
    g.setGradientFill ({ juce::Colour (0xfff4f4f2), 0.0f, 0.0f, juce::Colour (0xffdcdcd8), 0.0f, 110.0f, false });
    g.fillRect (0.0f, 0.0f, 400.0f, 110.0f);

    // The arched cut-out through which the movement shows.
    juce::Path cutOut;
    cutOut.startNewSubPath (158.0f, 110.0f);
    cutOut.lineTo (158.0f, 76.0f);
    cutOut.cubicTo (158.0f, 48.0f, 176.0f, 34.0f, 200.0f, 34.0f);
    cutOut.cubicTo (224.0f, 34.0f, 242.0f, 48.0f, 242.0f, 76.0f);
    cutOut.lineTo (242.0f, 110.0f);
    cutOut.closeSubPath();

    g.setGradientFill ({ juce::Colour (0xff2a2a2c), 200.0f, 30.0f, juce::Colour (0xff0c0c0d), 200.0f, 110.0f, false });
    g.fillPath (cutOut);

    {
        juce::Graphics::ScopedSaveState inside (g);
        g.reduceClipRegion (cutOut);
        // The movement is laid out for a wider opening: smaller and raised, so the dome hides only its base.
        g.addTransform (juce::AffineTransform::scale (0.62f, 0.62f, 200.0f, 84.0f).translated (0.0f, -22.0f));

        // The magnet: a dark horseshoe around the coil, its poles catching the light.
        juce::Path magnet;
        magnet.addCentredArc (200.0f, 84.0f, 56.0f, 50.0f, 0.0f, -1.45f, 1.45f, true);
        magnet.addCentredArc (200.0f, 84.0f, 40.0f, 35.0f, 0.0f, 1.45f, -1.45f, false);
        magnet.closeSubPath();
        g.setGradientFill ({ juce::Colour (0xff5a5d63), 200.0f, 34.0f, juce::Colour (0xff26282c), 200.0f, 100.0f, false });
        g.fillPath (magnet);
        g.setColour (juce::Colour (0x40ffffff));
        g.strokePath (magnet, juce::PathStrokeType (0.8f));

        // The pole shoes and the soft-iron core.
        g.setColour (juce::Colour (0xff7b7f86));
        g.fillEllipse (176.0f, 62.0f, 48.0f, 44.0f);
        g.setColour (juce::Colour (0xff3a3c40));
        g.fillEllipse (188.0f, 73.0f, 24.0f, 22.0f);

        // The coil: copper windings on a rectangular frame, turned a little with the needle.
        {
            juce::Graphics::ScopedSaveState coilState (g);
            g.addTransform (juce::AffineTransform::rotation (-0.12f, 200.0f, 84.0f));
            g.setGradientFill ({ juce::Colour (0xffd08a45), 184.0f, 0.0f, juce::Colour (0xff8a4b1c), 216.0f, 0.0f, false });
            g.fillRoundedRectangle (183.0f, 60.0f, 34.0f, 48.0f, 3.0f);
            g.setColour (juce::Colour (0x60401a05));
            for (auto y = 62.0f; y < 106.0f; y += 2.2f)
                g.drawLine (184.0f, y, 216.0f, y, 0.6f);
            g.setColour (juce::Colour (0xff2c2c2c));
            g.fillRect (195.0f, 70.0f, 10.0f, 28.0f);
        }

        // The hairspring: a flat spiral around the pivot.
        juce::Path spring;
        spring.startNewSubPath (200.0f, 50.0f);
        for (int i = 1; i <= 160; ++i)
        {
            const auto a = (float) i * 0.12f;
            const auto rr = 2.0f + a * 0.72f;
            spring.lineTo (200.0f + rr * std::sin (a), 50.0f - rr * std::cos (a) * 0.55f);
        }
        g.setColour (juce::Colour (0xffc9a24a));
        g.strokePath (spring, juce::PathStrokeType (0.9f));

        // The pivot jewel and its bridge.
        g.setColour (juce::Colour (0xffa6a9ae));
        g.fillRoundedRectangle (170.0f, 46.0f, 60.0f, 8.0f, 3.0f);
        g.setColour (juce::Colour (0xff6b1d1d));
        g.fillEllipse (196.0f, 46.0f, 8.0f, 8.0f);
        g.setColour (juce::Colour (0xffe9e9e9));
        g.fillEllipse (198.5f, 47.5f, 2.5f, 2.5f);

        // The zero adjuster's screw heads at the pole ends.
        for (auto x : { 150.0f, 250.0f })
        {
            g.setColour (juce::Colour (0xff8d9096));
            g.fillEllipse (x - 6.0f, 92.0f, 12.0f, 12.0f);
            g.setColour (juce::Colour (0xff303236));
            g.drawLine (x - 4.0f, 98.0f, x + 4.0f, 98.0f, 1.4f);
        }
    }

    // The cut-out's edge: a thin shadowed rim in the dial.
    g.setColour (juce::Colour (0x66000000));
    g.strokePath (cutOut, juce::PathStrokeType (1.5f));
}
} // namespace VN2_NeedleGeometry
