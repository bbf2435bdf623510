#include "VN2_GainMonitorVertical.h"

#include "MeterBarGradient.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

void VN2_GainMonitorVertical::resized()
{
    ++layoutGeneration;
    scale = EditorLayout::of (*this).uiScale;
    holdThickness = 4.0f * scale;
    levelGradient = makeMeterBarGradient (VN2_Colours::Main_color_dark, VN2_Colours::Main_color, { 0.0f, 0.0f },
                                          { (float) getWidth(), 0.0f });
}

void VN2_GainMonitorVertical::paintGainMonitor (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    const float s = MeterImageCache::physicalScale (g);
    const auto& track = plainTrack (s, 0.12f);

    // The opaque fill hides the track, so each pixel is drawn once.
    const float q = translator.get_Dimension_from_dB (level);
    const int top = q < h ? juce::roundToInt (q * s) : track.getHeight();
    MeterImageCache::blit (g, track, s, { 0, 0, track.getWidth(), top });
    if (top < track.getHeight())
        MeterImageCache::blit (g, plainFill (s), s, { 0, top, track.getWidth(), track.getHeight() - top });

    fillHoldMark (g, translator.get_Dimension_from_dB (holdLevel), h, false);
}
