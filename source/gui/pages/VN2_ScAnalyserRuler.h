#pragma once

#include <qf_meters/include_qf_meters.h>

// The side-chain chart's four frequency marks, 20, 200, 2k and 7k: a short tick at mid height with its label
// above it. Nothing else of a ruler is drawn there.
class VN2_ScAnalyserRuler : public QfFftRuller
{
public:
    VN2_ScAnalyserRuler();

    void updateSpecialPath (juce::Path& path) override;

    // x of a frequency across the ruler's width, logarithmic over its range.
    float xOf (float hz) const;

    float scale = 1.0f;
};
