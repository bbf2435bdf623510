#include "VN2_GainMonitorHorizontal.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>

void VN2_GainMonitorHorizontal::resized()
{
    scale = 1.0f;
    holdThickness = 5.0f;
    levelGradient = makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, { 0.0f, 0.0f },
                                          { 0.0f, (float) getHeight() });
}

void VN2_GainMonitorHorizontal::paintGainMonitor (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setGradientFill (levelGradient);
    fillTrack (g, 0.12f);

    const float q = translator.get_Dimension_from_dB (level);
    if (q < w)
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w - q, h));

    const float length = translator.dimension;
    fillHoldMark (g, length - translator.get_Dimension_from_dB (holdLevel), length, true);
}
