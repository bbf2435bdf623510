#pragma once

// A shadow as a vector design tool describes it, drawn for any path: a drop shadow outside the shape or an
// inner shadow inside it. Each call renders a one-byte coverage mask of just the part that can be seen,
// blurs it and fills it with the colour; nothing is kept between calls.
struct FigmaShadow
{
    juce::Colour colour;
    juce::Point<int> offset;
    int radius; // 0 or less: hard-edged
    int spread; // growth of the shape (drop shadow) or of the rim (inner shadow)

    // With underShape false the area the path covers is left untouched. With it true the shadow is drawn
    // there too, and the context's colour is left at the shadow's colour.
    void drawOuterShadowForPath (juce::Graphics& g, const juce::Path& path, bool underShape) const;
    void drawInnerShadowForPath (juce::Graphics& g, const juce::Path& path) const;
};
