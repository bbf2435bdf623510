#include "VN2_ClipperMonitorHirizontal.h"

#include <gui/look/Palettes.h>

VN2_ClipperMonitorHirizontal::VN2_ClipperMonitorHirizontal()
{
    unitGradient = juce::ColourGradient (VN2_Colours::clipperLevelColour1, 1.0f, 0.0f, VN2_Colours::clipperLevelColour2, 0.0f, 0.0f, false);
}

void VN2_ClipperMonitorHirizontal::paintClipperMonitor (juce::Graphics& g)
{
    const float l = filledLength ((float) getWidth());
    if (l <= 0.0f)
        return;

    juce::FillType fill (unitGradient);
    fill.transform = juce::AffineTransform::scale (l, 1.0f);
    g.setFillType (fill);
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, l, (float) getHeight()));
}
