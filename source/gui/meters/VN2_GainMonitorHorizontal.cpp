#include "VN2_GainMonitorHorizontal.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>

void VN2_GainMonitorHorizontal::resized()
{
    ++layoutGeneration;
    scale = 1.0f;
    holdThickness = 5.0f;
    levelGradient = makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, { 0.0f, 0.0f },
                                          { 0.0f, (float) getHeight() });
}

void VN2_GainMonitorHorizontal::paintGainMonitor (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const float s = MeterImageCache::physicalScale (g);
    const auto& track = plainTrack (s, 0.12f);

    // The opaque fill hides the track, so each pixel is drawn once.
    const float q = translator.get_Dimension_from_dB (level);
    const int end = q < w ? juce::roundToInt ((w - q) * s) : 0;
    MeterImageCache::blit (g, track, s, { end, 0, track.getWidth() - end, track.getHeight() });
    if (end > 0)
        MeterImageCache::blit (g, plainFill (s), s, { 0, 0, end, track.getHeight() });

    const float length = translator.dimension;
    fillHoldMark (g, length - translator.get_Dimension_from_dB (holdLevel), length, true);
}
