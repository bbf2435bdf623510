#include "VN2_GrMonitorVertical.h"

#include <gui/look/Palettes.h>

void VN2_GrMonitorVertical::paintGrMonitor (juce::Graphics& g)
{
    const float q = translator.get_Dimension_from_dB (gainReduction);
    if (q > 0.0f)
    {
        g.setColour (VN2_Colours::grLevelColour);
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), juce::jmin (q, (float) getHeight())));
    }
}
