#pragma once

#include <juce_graphics/juce_graphics.h>

// The meters window's icons, built from their design geometry at a scale s (40 px high = 1).
namespace VN2d_IconPaths
{
// A curved return arrow with its head at the left, for a button whose vertical centre is cy.
juce::Path backArrow (float s, float cy);

// The eye's lens as a ring 1.5 s wide, and its pupil, about (cx, cy).
juce::Path eyeRing (float s, float cx, float cy);
juce::Path eyePupil (float s, float cx, float cy);

// An eight-pointed rounded gear with a hole, of size c, about (cx, cy).
juce::Path gear (float c, float cx, float cy);

// The RTA pull-out tab: open to the left edge, its two right corners rounded with radius m.
juce::Path rtaTab (float width, float height, float m);
} // namespace VN2d_IconPaths
