#include "VN2_ClipperMonitorVertical.h"

#include <gui/look/Palettes.h>

VN2_ClipperMonitorVertical::VN2_ClipperMonitorVertical()
{
    unitGradient = juce::ColourGradient::vertical (VN2_Colours::clipperLevelColour1, 0.0f, VN2_Colours::clipperLevelColour2, 1.0f);
}

void VN2_ClipperMonitorVertical::paintClipperMonitor (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float l = filledLength (h);
    if (l <= 0.0f)
        return;

    juce::FillType fill (unitGradient);
    fill.transform = juce::AffineTransform::scale (1.0f, l).translated (0.0f, h - l);
    g.setFillType (fill);
    g.fillRect (juce::Rectangle<float> (0.0f, h - l, w, l));
}
