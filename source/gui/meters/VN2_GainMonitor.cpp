#include "VN2_GainMonitor.h"

#include <gui/look/Palettes.h>

const juce::Image& VN2_GainMonitor::plainTrack (float physicalScale, float opacity)
{
    return trackPicture.get (pictureKey (physicalScale), getWidth(), getHeight(), physicalScale, [this, opacity] (juce::Graphics& g) {
        g.setGradientFill (levelGradient);
        g.setOpacity (opacity);
        g.fillAll();
    });
}

const juce::Image& VN2_GainMonitor::plainFill (float physicalScale)
{
    return fillPicture.get (pictureKey (physicalScale), getWidth(), getHeight(), physicalScale, [this] (juce::Graphics& g) {
        g.setGradientFill (levelGradient);
        g.fillAll();
    }, juce::Image::RGB);
}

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
