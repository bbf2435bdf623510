/*
 * Draws the trim picture. Curves in unit coordinates are mapped onto a margin-inset drawing area
 * around a horizontal axis at mid-height: the base sine always, the trimmed sine only while active
 * is set. resized reads the editor's scale, recomputes the area and schedules a rebuild through
 * the async updater. The rebuild regenerates both curves from trimProportion, bumps rebuildCount
 * and repaints.
 */
#include "ClipTrimAnimPict.h"

#include "ClipperCurves.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

ClipTrimAnimPict::ClipTrimAnimPict()
{
    curves = { ClipperCurves::sine(), ClipperCurves::trimmedSine (trimProportion) };
    // Clicks pass through the picture to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
}

ClipTrimAnimPict::~ClipTrimAnimPict()
{
    // Cancelling a pending rebuild keeps handleAsyncUpdate from running on a destroyed picture.
    cancelPendingUpdate();
}

void ClipTrimAnimPict::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    // Example: at scale 2 the margin is 30 px, so a 400 by 200 picture gets a 340 by 140 area at
    // (30, 30).
    const auto m = 15.0f * scale;
    drawingArea = { m, m, (float) getWidth() - 2.0f * m, (float) getHeight() - 2.0f * m };
    triggerAsyncUpdate();
}

void ClipTrimAnimPict::handleAsyncUpdate()
{
    curves = { ClipperCurves::sine(), ClipperCurves::trimmedSine (trimProportion) };
    rebuilt();
}

void ClipTrimAnimPict::rebuilt()
{
    ++rebuildCount;
    repaint();
}

juce::AffineTransform ClipTrimAnimPict::paintAxis (juce::Graphics& g, float heightFraction) const
{
    const auto middle = (float) getHeight() / 2.0f;
    g.setColour (VN2_Colours::Main_color_dark);
    g.drawLine (0.0f, middle, (float) getWidth(), middle, scale);

    // The negative y scale puts positive values above the axis. With heightFraction 0.25 and a 140
    // px tall area, a value of 1 lands 35 px above the middle and a trimmed peak of 2 lands 70 px
    // above it.
    return juce::AffineTransform::scale (drawingArea.getWidth(), -heightFraction * drawingArea.getHeight())
        .translated (drawingArea.getX(), middle);
}

void ClipTrimAnimPict::strokeCurve (juce::Graphics& g, const juce::Path& curve, const juce::AffineTransform& toPixels,
                                    juce::Colour colour, float thickness) const
{
    g.setColour (colour);
    g.strokePath (curve, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  toPixels);
}

void ClipTrimAnimPict::paint (juce::Graphics& g)
{
    const auto toPixels = paintAxis (g, 0.25f);
    strokeCurve (g, curves[0], toPixels, VN2_Colours::Main_color_dark, scale);

    if (active)
        strokeCurve (g, curves[1], toPixels, VN2_Colours::Main_color, 2.0f * scale);
}
