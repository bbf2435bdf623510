#pragma once

#include <juce_graphics/juce_graphics.h>

// Placing drawn shapes: pictograms keep their proportions, faces and outlines stretch to their box.
namespace PathPlacement
{
// Fits `from` into `to` keeping its proportions, centred; the identity when either box has no area (the shape
// is then drawn at its own coordinates).
juce::AffineTransform fitCentred (juce::Rectangle<float> from, juce::Rectangle<float> to);

// Maps `from` onto `to`, x and y scaled independently; a side of `to` below zero collapses to zero, and a side of
// `from` without extent keeps its coordinate.
juce::AffineTransform stretch (juce::Rectangle<float> from, juce::Rectangle<float> to);

// The path stretched from its own bounds onto `to`.
juce::Path stretchedOnto (juce::Path path, juce::Rectangle<float> to);
} // namespace PathPlacement
