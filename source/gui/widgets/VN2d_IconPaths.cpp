#include "VN2d_IconPaths.h"

namespace VN2d_IconPaths
{
juce::Path backArrow (float s, float cy)
{
    juce::Path p;
    p.startNewSubPath (6.0f * s, cy);
    p.lineTo (15.0f * s, cy - 9.0f * s);
    p.lineTo (15.0f * s, cy - 3.375f * s);
    p.addCentredArc (15.0f * s, cy + 9.0f * s, 12.375f * s, 12.375f * s, 0.0f, 0.0f, juce::MathConstants<float>::halfPi);

    // The shaft's lower edge: an arc about a lower centre back up to the point under the head.
    const juce::Point<float> centre (15.0f * s, cy + 19.8f * s);
    const auto current = p.getCurrentPosition();
    const auto radius = current.getDistanceFrom (centre);
    const auto from = std::atan2 (current.x - centre.x, centre.y - current.y);
    p.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, 0.0f);

    p.lineTo (15.0f * s, cy + 9.0f * s);
    p.closeSubPath();

    // The squeeze's -1 is one pixel at any scale.
    p.applyTransform (juce::AffineTransform (1.2f, 0.0f, -1.0f, 0.0f, 0.85f, 0.0f).translated (0.8f * s, 2.75f * s));
    return p;
}

juce::Path eyeRing (float s, float cx, float cy)
{
    juce::Path outline;
    outline.addCentredArc (cx, cy + 9.525f * s, 16.0f * s, 16.0f * s, 0.0f, -0.933053f, 0.933053f, true);
    outline.addCentredArc (cx, cy - 9.525f * s, 16.0f * s, 16.0f * s, 0.0f, 2.2085397f, 4.074646f, false);
    outline.closeSubPath();

    juce::PathStrokeType (1.5f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, outline, {}, 2.0f);
    return outline;
}

juce::Path eyePupil (float s, float cx, float cy)
{
    juce::Path pupil;
    const auto r = 3.7f * s;
    pupil.addCentredArc (cx, cy, r, r, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    return pupil;
}

juce::Path gear (float c, float cx, float cy)
{
    juce::Path p;
    if (c <= 0.0f)
        return p;

    p.addStar ({ cx, cy }, 8, c / 3.0f, c / 1.75f, 0.439822972f);
    p = p.createPathWithRoundedCorners (c / 3.0f);
    p.addEllipse (cx - c / 4.0f, cy - c / 4.0f, c / 2.0f, c / 2.0f);
    p.setUsingNonZeroWinding (false);
    return p;
}

juce::Path rtaTab (float w, float h, float m)
{
    juce::Path p;
    p.startNewSubPath (0.0f, m / 2.0f);
    p.lineTo (w - 1.5f * m, m / 2.0f);
    if (m > 0.0f)
        p.addCentredArc (w - 1.5f * m, 1.5f * m, m, m, 0.0f, 0.0f, juce::MathConstants<float>::halfPi);
    p.lineTo (w - m / 2.0f, h - 1.5f * m);
    if (m > 0.0f)
        p.addCentredArc (w - 1.5f * m, h - 1.5f * m, m, m, 0.0f, juce::MathConstants<float>::halfPi,
                         juce::MathConstants<float>::pi);
    p.lineTo (0.0f, h - m / 2.0f);
    p.closeSubPath();
    return p;
}
} // namespace VN2d_IconPaths
