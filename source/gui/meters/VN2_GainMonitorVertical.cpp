#include "VN2_GainMonitorVertical.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

void VN2_GainMonitorVertical::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    holdThickness = 4.0f * scale;
    levelGradient = makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, { 0.0f, 0.0f },
                                          { (float) getWidth(), 0.0f });
}

void VN2_GainMonitorVertical::paintGainMonitor (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setGradientFill (levelGradient);
    fillTrack (g, 0.12f);

    const float q = translator.get_Dimension_from_dB (level);
    if (q < h)
        g.fillRect (juce::Rectangle<float> (0.0f, q, w, h - q));

    fillHoldMark (g, translator.get_Dimension_from_dB (holdLevel), h, false);
}
