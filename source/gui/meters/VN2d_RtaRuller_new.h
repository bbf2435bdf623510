#pragma once

#include <qf_meters/include_qf_meters.h>

#include <array>

// The third-octave view's scale: the 30 band names in two staggered rows under the bars, the level from 0 to
// -60 dB on both sides and five horizontal grid lines. Laid out from the ruler's size alone.
class VN2d_RtaRuller_new : public QfFftRuller
{
public:
    static constexpr int bandCount = 30;
    static const std::array<const char*, bandCount> bandNames;

    VN2d_RtaRuller_new();

    void updateTextPath (juce::Path& path) override;
    void updateLinesPath (juce::Path& path) override;

    // The label boxes, for the view and its tests: band i, and level mark k (0 dB to -60 dB) on the left edge.
    juce::Rectangle<float> bandLabelBox (int band) const;
    juce::Rectangle<float> levelLabelBox (int mark, bool rightEdge) const;
    // The y of grid line k (0 dB to -60 dB).
    float gridY (int mark) const;

private:
    float levelStep() const;
};
