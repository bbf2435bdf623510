#pragma once

#include <juce_graphics/juce_graphics.h>

// The rounded look every bar shares: dark at both edges of its thickness, bright across the middle 60 %.
inline juce::ColourGradient makeMeterBarGradient (juce::Colour dark, juce::Colour bright, juce::Point<float> from,
                                                  juce::Point<float> to)
{
    juce::ColourGradient gradient (dark, from, dark, to, false);
    gradient.addColour (0.2, bright);
    gradient.addColour (0.8, bright);
    return gradient;
}
