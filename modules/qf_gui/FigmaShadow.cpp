#include "qf_stack_blur.h"

namespace
{
struct ShadowGeometry
{
    juce::Rectangle<int> shapeBounds; // the path's bounds rounded outwards
    juce::Rectangle<int> clipArea;    // what can still reach the visible clip through the blur
    int margin;
};

ShadowGeometry geometryFor (const juce::Graphics& g, const juce::Path& path, int radius, int spread)
{
    const int margin = std::max (radius, 0) + std::max (spread, 0) + 1;
    return { path.getBounds().getSmallestIntegerContainer(), g.getClipBounds().expanded (margin), margin };
}

bool worthDrawing (juce::Rectangle<int> area) { return area.getWidth() >= 3 && area.getHeight() >= 3; }

void strokeSpread (juce::Graphics& mask, const juce::Path& path, int spread, const juce::AffineTransform& t)
{
    mask.strokePath (path,
                     juce::PathStrokeType ((float) (2 * spread), juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt),
                     t);
}

// The shadow's coverage over the area, drawn in white by draw through the transform that moves the path by
// the offset into the mask, then blurred.
template <typename Draw>
juce::Image coverageMask (juce::Rectangle<int> area, juce::Point<int> offset, int radius, Draw&& draw)
{
    juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);
        draw (mg, juce::AffineTransform::translation ((float) (offset.x - area.getX()),
                                                      (float) (offset.y - area.getY())));
    }

    if (radius > 0)
        applyStackBlur (mask, (unsigned int) radius);

    return mask;
}

void fillWithMask (juce::Graphics& g, const juce::Image& mask, juce::Colour colour, juce::Point<int> at)
{
    g.setColour (colour);
    g.drawImageAt (mask, at.x, at.y, true);
}
} // namespace

void FigmaShadow::drawOuterShadowForPath (juce::Graphics& g, const juce::Path& path, bool underShape) const
{
    if (path.isEmpty())
        return;

    const auto geometry = geometryFor (g, path, radius, spread);
    const auto area = geometry.shapeBounds.translated (offset.x, offset.y)
                          .expanded (geometry.margin)
                          .getIntersection (geometry.clipArea);
    if (! worthDrawing (area))
        return;

    const auto mask = coverageMask (area, offset, radius, [&] (juce::Graphics& mg, const juce::AffineTransform& toMask)
    {
        mg.fillPath (path, toMask);

        if (spread > 0)
            strokeSpread (mg, path, spread, toMask);
    });

    if (underShape)
    {
        fillWithMask (g, mask, colour, area.getPosition());
        return;
    }

    juce::Graphics::ScopedSaveState saved (g);
    auto outside = path;
    outside.addRectangle (area);
    outside.setUsingNonZeroWinding (false);
    g.reduceClipRegion (outside);
    fillWithMask (g, mask, colour, area.getPosition());
}

void FigmaShadow::drawInnerShadowForPath (juce::Graphics& g, const juce::Path& path) const
{
    if (path.isEmpty())
        return;

    const auto geometry = geometryFor (g, path, radius, spread);
    const auto around = geometry.shapeBounds.expanded (geometry.margin);
    const auto area = around.getUnion (around.translated (offset.x, offset.y)).getIntersection (geometry.clipArea);
    if (! worthDrawing (area))
        return;

    const auto mask = coverageMask (area, offset, radius, [&] (juce::Graphics& mg, const juce::AffineTransform& toMask)
    {
        // Everything is covered except the moved shape: blurred, that leaves a soft rim inside the edge.
        auto rim = path;
        rim.applyTransform (toMask);
        rim.addRectangle (0.0f, 0.0f, (float) area.getWidth(), (float) area.getHeight());
        rim.setUsingNonZeroWinding (false);
        mg.fillPath (rim);

        if (spread >= 2)
            strokeSpread (mg, path, spread, toMask);
    });

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (path);
    fillWithMask (g, mask, colour, area.getPosition());
}
