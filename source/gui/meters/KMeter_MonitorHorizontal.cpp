#include "KMeter_MonitorHorizontal.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>

void KMeter_MonitorHorizontal::resized()
{
    scale = 1.0f;
    holdThickness = 4.0f;

    const juce::Point<float> from { 0.0f, 0.0f }, to { 0.0f, (float) getHeight() };
    levelGradient = useStandardColours
                        ? makeMeterBarGradient (VN2_Colours::greenMonitorColour2, VN2_Colours::greenMonitorColour1, from, to)
                        : makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, from, to);
    redGradient = makeMeterBarGradient (VN2_Colours::redMonitorColour2, VN2_Colours::redMonitorColour1, from, to);
    yellowGradient = makeMeterBarGradient (VN2_Colours::yellowMonitorColour2, VN2_Colours::yellowMonitorColour1, from, to);
}

void KMeter_MonitorHorizontal::paintGainMonitor (juce::Graphics& g)
{
    constexpr float trackOpacity = 0.08f;
    const int w = getWidth();
    const int h = getHeight();
    const auto hf = (float) h;
    const int x4 = juce::roundToInt (translator.get_Dimension_from_dB (4.0f));
    const float q = translator.get_Dimension_from_dB (level);

    if (useStandardColours)
    {
        const int x0 = juce::roundToInt (translator.get_Dimension_from_dB (0.0f));

        g.setGradientFill (redGradient);
        g.setOpacity (trackOpacity);
        g.fillRect (x4, 0, w - x4, h);
        g.setGradientFill (yellowGradient);
        g.setOpacity (trackOpacity);
        g.fillRect (x0, 0, x4 - x0, h);
        g.setGradientFill (levelGradient);
        g.setOpacity (trackOpacity);
        g.fillRect (0, 0, x0, h);

        g.setOpacity (1.0f);
        if (q > 0.0f)
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, juce::jmin ((float) x4, q), hf));
        if (level > 0.0f)
        {
            g.setGradientFill (yellowGradient);
            g.fillRect (juce::Rectangle<float> ((float) x0, 0.0f, q - (float) x0, hf));
        }
    }
    else
    {
        g.setGradientFill (redGradient);
        g.setOpacity (trackOpacity);
        g.fillRect (x4, 0, w - x4, h);
        g.setGradientFill (levelGradient);
        g.setOpacity (trackOpacity);
        g.fillRect (0, 0, x4, h);

        g.setOpacity (1.0f);
        if (q > 0.0f)
            g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, juce::jmin ((float) x4, q), hf));
    }

    if (level > 4.0f)
    {
        g.setGradientFill (redGradient);
        g.fillRect (juce::Rectangle<float> ((float) x4, 0.0f, q - (float) x4, hf));
    }

    fillHoldMark (g, translator.get_Dimension_from_dB (holdLevel), translator.dimension, true);
}
