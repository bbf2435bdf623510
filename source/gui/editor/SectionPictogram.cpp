/*
 * Renders and places the glowing drawings of the section buttons, and holds two helpers the
 * buttons share for hints and power toggles. Every image is made at k = 2 x scale, twice the
 * screen resolution, with a margin for the glow, and draw shrinks it to half size. positionFor
 * moves its top left back by the margin, so the drawing's box lands at boxX and boxY times the
 * scale. Example: at scale 1 the image is 260 by 210 and sits at (17, 20).
 */
#include "SectionPictogram.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/PathPlacement.h>
#include <gui/widgets/VN2_CanvasButton.h>

juce::Image SectionPictogram::newImage (float scale)
{
    const auto k = 2.0f * scale, b = margin * k;
    // jmax keeps the image at least one pixel wide and high, even at scale 0.
    const auto w = juce::jmax (1, (int) std::ceil (boxWidth * k + 2.0f * b));
    const auto h = juce::jmax (1, (int) std::ceil (boxHeight * k + 2.0f * b));
    return juce::Image (juce::Image::ARGB, w, h, true);
}

FigmaShadow SectionPictogram::glow (juce::Colour colour, float scale)
{
    const auto k = 2.0f * scale;
    return { colour, { 0, 0 }, juce::roundToInt (10.0f * k), juce::roundToInt (5.0f * k) };
}

juce::Point<int> SectionPictogram::positionFor (float scale)
{
    const auto k = 2.0f * scale;
    // 7.5 x k equals the margin times the scale, so subtracting it offsets the image's margin once
    // the image is halved.
    return { juce::roundToInt (boxX * scale - 7.5f * k), juce::roundToInt (boxY * scale - 7.5f * k) };
}

juce::Rectangle<int> SectionPictogram::childBounds (float scale)
{
    const auto r = [scale] (float v) { return juce::roundToInt (v * scale); };
    // Example: at scale 1 the bounds are (37, 10, 85, 25); at scale 2 every value doubles.
    return { r (37.0f), r (10.0f), r (85.0f), r (25.0f) };
}

void SectionPictogram::renderOutline (const juce::Path& drawing, juce::Colour glowColour, float scale)
{
    const auto k = 2.0f * scale, b = margin * k;
    image = newImage (scale);

    auto placed = drawing;
    placed.applyTransform (PathPlacement::fitCentred (drawing.getBounds(), { b, b, boxWidth * k, boxHeight * k }));
    juce::Path outline;
    // The stroke is 2 x k wide, so after halving it shows two pixels wide at the scale.
    juce::PathStrokeType (2.0f * k, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, placed);

    juce::Graphics g (image);
    // The glow is drawn first so that the filled outline covers its inner part.
    glow (glowColour, scale).drawOuterShadowForPath (g, outline, true);
    g.setColour (VN2_Colours::Main_color);
    g.fillPath (outline);

    position = positionFor (scale);
    ++renders;
}

void SectionPictogram::draw (juce::Graphics& g, float opacity) const
{
    if (! image.isValid())
        return;

    g.setOpacity (opacity);
    // Halving first, then translating by position, puts the image's top left at position in button
    // coordinates.
    g.drawImageTransformed (image, juce::AffineTransform::scale (0.5f).translated ((float) position.x, (float) position.y));
}

void setSectionHint (VN2_CanvasButton& button, Varnel2ParamsManager& registry, const juce::String& text)
{
    // The registry is captured by reference, so it must outlive the button; leaving the button
    // writes an empty hint.
    button.onHoverFunc = [&registry, text] (bool entered)
    {
        registry.setNonAutomatableParamValue (nullptr, ParamData::hintDescription, entered ? text : juce::String());
    };
}

void writeSectionPower (Varnel2ParamsManager& registry, QfParamsManager::AutomatableParamListener& source, int id, bool on)
{
    // The caller passes itself as source; the value written is 1 for on and 0 for off.
    registry.beginParamGesture (&source, id);
    registry.setParamValue (&source, id, on ? 1.0f : 0.0f);
    registry.endParamGesture (&source, id);
}
