#pragma once

// The overlay that adds nothing: what a buffer set carries when no view shows a filter response on it.
class QfDummyFilterSpectralPlot : public QfFilterSpectralPlot
{
public:
    void prepareToPlot (double sampleRate, int fftSize, int numChannels) override;
};
