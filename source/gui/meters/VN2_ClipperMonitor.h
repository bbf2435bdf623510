#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A passive clipper bar: `clipperLevel` is the filled fraction of its length. Values above 1 fill past the
// bounds and are clipped by them.
class VN2_ClipperMonitor : public juce::Component
{
public:
    VN2_ClipperMonitor() = default;

    void paint (juce::Graphics& g) final { paintClipperMonitor (g); }
    virtual void paintClipperMonitor (juce::Graphics& g) = 0;

    float clipperLevel = 0.0f;

protected:
    // A gradient over one unit of the fill's length, stretched onto the fill with a transform when painting,
    // so no painter builds one.
    juce::ColourGradient unitGradient;

    // The filled length, or 0 when nothing is to be drawn. A value that is not finite never reaches the
    // rasteriser: NaN draws nothing and +inf a full bar.
    float filledLength (float length) const
    {
        if (! (clipperLevel > 0.0f))
            return 0.0f;
        return std::isfinite (clipperLevel) ? clipperLevel * length : length;
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ClipperMonitor)
};
