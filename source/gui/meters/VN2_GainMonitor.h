#pragma once

#include "DbToDimensionTranslator.h"
#include "MeterImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VN2_ClippDiode;

// A passive level bar with a hold mark. The owner writes the fields on each display frame and repaints;
// after changing anything the gradients depend on it calls resized().
class VN2_GainMonitor : public juce::Component
{
public:
    VN2_GainMonitor (DbToDimensionTranslator& translatorToUse, VN2_ClippDiode& diode)
        : clipDiode (diode), translator (translatorToUse)
    {
    }

    void paint (juce::Graphics& g) final { paintGainMonitor (g); }
    virtual void paintGainMonitor (juce::Graphics& g) = 0;

    VN2_ClippDiode& clipDiode;
    float scale = 1.0f;
    // The owner lights clipDiode at or above this level; the bar itself never reads it.
    float clipLevel = 0.0f;
    float level = -500.0f;
    float holdLevel = -500.0f;
    bool showHold = true;
    float holdThickness = 4.0f;
    DbToDimensionTranslator& translator;
    juce::ColourGradient levelGradient;

protected:
    // Pictures of the faint track and of the bar filled end to end, made from the gradients that resized
    // prepared; a frame blits the track and the filled part of the fill.
    MeterImageCache trackPicture, fillPicture;
    int layoutGeneration = 0;

    MeterImageCache::Key pictureKey (float physicalScale) const
    {
        return { (float) getWidth(), (float) getHeight(), physicalScale, (float) layoutGeneration,
                 (float) translator.scaleType, translator.dimension, 0.0f, 0.0f };
    }

    // The track and fill pictures of a bar whose whole area is filled with levelGradient; the fill is opaque.
    const juce::Image& plainTrack (float physicalScale, float opacity);
    const juce::Image& plainFill (float physicalScale);

    // The hold mark across the bar, centred on a position kept t/2 inside both ends of the length.
    void fillHoldMark (juce::Graphics& g, float centre, float length, bool alongX) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_GainMonitor)
};
