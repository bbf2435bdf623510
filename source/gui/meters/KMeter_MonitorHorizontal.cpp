#include "KMeter_MonitorHorizontal.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>

void KMeter_MonitorHorizontal::resized()
{
    ++layoutGeneration;
    scale = 1.0f;
    holdThickness = 4.0f;

    const juce::Point<float> from { 0.0f, 0.0f }, to { 0.0f, (float) getHeight() };
    levelGradient = useStandardColours
                        ? makeMeterBarGradient (VN2_Colours::greenMonitorColour2, VN2_Colours::greenMonitorColour1, from, to)
                        : makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, from, to);
    redGradient = makeMeterBarGradient (VN2_Colours::redMonitorColour2, VN2_Colours::redMonitorColour1, from, to);
    yellowGradient = makeMeterBarGradient (VN2_Colours::yellowMonitorColour2, VN2_Colours::yellowMonitorColour1, from, to);
}

void KMeter_MonitorHorizontal::paintZones (juce::Graphics& g, float opacity, int x0, int x4) const
{
    const int w = getWidth();
    const int h = getHeight();

    g.setGradientFill (redGradient);
    g.setOpacity (opacity);
    g.fillRect (x4, 0, w - x4, h);

    if (useStandardColours)
    {
        g.setGradientFill (yellowGradient);
        g.setOpacity (opacity);
        g.fillRect (x0, 0, x4 - x0, h);
    }

    g.setGradientFill (levelGradient);
    g.setOpacity (opacity);
    g.fillRect (0, 0, useStandardColours ? x0 : x4, h);
}

void KMeter_MonitorHorizontal::paintGainMonitor (juce::Graphics& g)
{
    // Zone edges on whole units: x0 the K reference, x4 the start of the red zone.
    const int x0 = juce::roundToInt (translator.get_Dimension_from_dB (0.0f));
    const int x4 = juce::roundToInt (translator.get_Dimension_from_dB (4.0f));
    const float s = MeterImageCache::physicalScale (g);
    auto key = pictureKey (s);
    key[6] = useStandardColours ? 1.0f : 0.0f;

    const int w = getWidth(), h = getHeight();
    const auto& track = trackPicture.get (key, w, h, s, [&] (juce::Graphics& ig) { paintZones (ig, 0.08f, x0, x4); });

    // The fill shows each zone's colour up to the level: green (or the main colour) to the reference, yellow
    // above it, red only once the level passes +4.
    float end = translator.get_Dimension_from_dB (level);
    if (! (level > 4.0f))
        end = juce::jmin (end, (float) x4);
    if (useStandardColours && ! (level > 0.0f))
        end = juce::jmin (end, (float) x0);

    // The opaque fill hides the tracks, so each pixel is drawn once.
    const int filled = juce::jmax (0, juce::roundToInt (end * s));
    MeterImageCache::blit (g, track, s, { filled, 0, track.getWidth() - filled, track.getHeight() });
    if (filled > 0)
        MeterImageCache::blit (g, fillPicture.get (key, w, h, s, [&] (juce::Graphics& ig) { paintZones (ig, 1.0f, x0, x4); },
                                                   juce::Image::RGB),
                               s, { 0, 0, filled, track.getHeight() });

    fillHoldMark (g, translator.get_Dimension_from_dB (holdLevel), translator.dimension, true);
}
