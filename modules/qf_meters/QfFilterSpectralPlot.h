#pragma once

class QfFftProcessor;

// A per-bin curve in dB that a spectrum engine adds to one buffer set before mapping it to the chart.
// Every call comes from the engine's own thread; other threads only queue overlays or raise flags.
class QfFilterSpectralPlot
{
public:
    virtual ~QfFilterSpectralPlot() = default;

    virtual void recalculatePlotGraph (std::vector<juce::MemoryBlock>& curves, std::vector<juce::MemoryBlock>& auxiliary);

    // Sizes the blocks and returns how many bins the curves cover.
    virtual int ploterInit (double sampleRate, int fftSize,
                            std::vector<juce::MemoryBlock>& curves, std::vector<juce::MemoryBlock>& auxiliary);

    virtual void prepareToPlot (double sampleRate, int fftSize, int numChannels);

    // Channel c's curve, or null when the block is too small for binCount values.
    const float* getCurve (int channel) const noexcept;

    QfFftProcessor* engine = nullptr;
    int setIndex = -1;
    std::vector<juce::MemoryBlock> curves;
    std::vector<juce::MemoryBlock> auxiliary;
    int binCount = 0;
};
