#pragma once

// Fades a chart's edges into a solid colour, so curves and grid lines vanish softly at its border: along
// each enabled edge a solid margin strip and, inside it, a gradient from the colour to transparent.
// Edges are indexed 0 bottom, 1 top, 2 left, 3 right. The owner writes the members directly.
class QfGradientMask
{
public:
    enum Edge
    {
        bottom = 0,
        top = 1,
        left = 2,
        right = 3
    };

    // Moves the stored gradients' end points to the present size, lengths and margins.
    void updateGradients();
    void maskChartsEdgesWithGradient (juce::Graphics& g, const juce::Colour& colour);

    std::array<juce::ColourGradient, 4> gradients;
    std::array<int, 4> gradientLengths { 80, 80, 80, 80 };
    std::array<int, 4> margins { 0, 0, 0, 0 };
    int width = 0;
    int height = 0;
    std::array<bool, 4> enabled { true, true, true, true };
};
