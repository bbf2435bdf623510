#include "VN2_GainMonitor.h"

#include <gui/look/Palettes.h>

void VN2_GainMonitor::fillHoldMark (juce::Graphics& g, float centre, float length, bool alongX) const
{
    if (! showHold)
        return;

    const float t = holdThickness;
    const float r = juce::jlimit (t / 2.0f, juce::jmax (t / 2.0f, length - t / 2.0f), centre);
    g.setColour (VN2_Colours::holdPeakColour);

    if (alongX)
        g.fillRect (juce::Rectangle<float> (r - t / 2.0f, 0.0f, t, (float) getHeight()));
    else
        g.fillRect (juce::Rectangle<float> (0.0f, r - t / 2.0f, (float) getWidth(), t));
}
