#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Paints a component and its children once with the software renderer at a scale (1 or 2 for the displays we
// meet), into an image made beforehand, so a benchmark times the painting alone.
class PaintOnce
{
public:
    PaintOnce (juce::Component& componentToPaint, float scaleToUse)
        : component (componentToPaint),
          scale (scaleToUse),
          image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) component.getWidth() * scale)),
                 juce::jmax (1, juce::roundToInt ((float) component.getHeight() * scale)), true, juce::SoftwareImageType())
    {
    }

    void operator()()
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        component.paintEntireComponent (g, true);
    }

    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Component& component;
    float scale;
    juce::Image image;
};
