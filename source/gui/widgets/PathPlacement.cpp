#include "PathPlacement.h"

namespace PathPlacement
{
juce::AffineTransform fitCentred (juce::Rectangle<float> from, juce::Rectangle<float> to)
{
    if (from.getWidth() <= 0.0f || from.getHeight() <= 0.0f || to.getWidth() <= 0.0f || to.getHeight() <= 0.0f)
        return {};

    const auto k = juce::jmin (to.getWidth() / from.getWidth(), to.getHeight() / from.getHeight());
    return juce::AffineTransform::translation (-from.getCentreX(), -from.getCentreY())
        .scaled (k)
        .translated (to.getCentreX(), to.getCentreY());
}

juce::AffineTransform stretch (juce::Rectangle<float> from, juce::Rectangle<float> to)
{
    const auto w = juce::jmax (0.0f, to.getWidth());
    const auto h = juce::jmax (0.0f, to.getHeight());
    const auto sx = from.getWidth() > 0.0f ? w / from.getWidth() : 1.0f;
    const auto sy = from.getHeight() > 0.0f ? h / from.getHeight() : 1.0f;

    return juce::AffineTransform::translation (-from.getX(), -from.getY()).scaled (sx, sy).translated (to.getX(), to.getY());
}

juce::Path stretchedOnto (juce::Path path, juce::Rectangle<float> to)
{
    path.applyTransform (stretch (path.getBounds(), to));
    return path;
}
} // namespace PathPlacement
