/*
 * Draws the maker's word-mark as a single filled path. The path is built once from text set in an
 * embedded bold face and stretched onto a fixed box in design units. Each component keeps its own
 * copy, and on each resize computes a transform that fits it centred into its bounds with its
 * proportions kept. Painting fills the path through that transform in one colour.
 */
#include "QfLogoComponent.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/PathPlacement.h>
#include <qf_gui/include_qf_gui.h>

const juce::Rectangle<float>& QfLogoComponent::logoBounds()
{
    static const juce::Rectangle<float> bounds (179.811f, 315.382f, 104.244f, 23.024f);
    return bounds;
}

juce::Path QfLogoComponent::getLogoPath()
{
    // Set once in the embedded bold face and stretched onto the word-mark's box.
    static const juce::Path quillfenLogo = []
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (qf_embedded_fonts::lato (true, false)).withHeight (40.0f), "Quillfen", 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);
        path.setUsingNonZeroWinding (true);
        return PathPlacement::stretchedOnto (path, logoBounds());
    }();

    return quillfenLogo;
}

QfLogoComponent::QfLogoComponent() : logo (getLogoPath()), colour (VN2_Colours::LogoColor)
{
}

void QfLogoComponent::resized()
{
    const auto from = logo.getBounds();
    // Reset to identity first, so a size with no area leaves no stale transform from an earlier
    // size.
    transform = {};

    // The width and height checks keep fitCentred from dividing by zero.
    if (getWidth() > 0 && getHeight() > 0 && from.getWidth() > 0.0f && from.getHeight() > 0.0f)
        transform = PathPlacement::fitCentred (from, getLocalBounds().toFloat());

    repaint();
}

void QfLogoComponent::paint (juce::Graphics& g)
{
    // Nothing is filled when no area needs repainting or the path is empty.
    if (g.getClipBounds().isEmpty() || logo.isEmpty())
        return;

    g.setColour (colour);
    g.fillPath (logo, transform);
}
