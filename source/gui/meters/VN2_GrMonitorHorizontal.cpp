#include "VN2_GrMonitorHorizontal.h"

#include <gui/look/Palettes.h>

void VN2_GrMonitorHorizontal::paintGrMonitor (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const float q = translator.get_Dimension_from_dB (gainReduction);
    if (q > 0.0f)
    {
        g.setColour (VN2_Colours::grLevelColour);
        g.fillRect (juce::Rectangle<float> (q < w ? w - q : 0.0f, 0.0f, q, (float) getHeight()));
    }
}
