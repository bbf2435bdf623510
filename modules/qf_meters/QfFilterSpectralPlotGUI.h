#pragma once

// The message-thread counterpart of an overlay, held by a chart builder per buffer set; works on columns.
class QfFilterSpectralPlotGUI
{
public:
    virtual ~QfFilterSpectralPlotGUI() = default;

    virtual void recalculateGraph (juce::MemoryBlock& curve, juce::MemoryBlock& auxiliary);

    // Sizes the blocks and returns how many columns the curve covers.
    virtual int ploterInit (float minFrequency, float maxFrequency, float* columnXs, int columnCount,
                            juce::MemoryBlock& curve, juce::MemoryBlock& auxiliary);

    virtual void prepareToPlot (float minFrequency, float maxFrequency, float* columnXs, int columnCount);
    virtual float getPlotValue (int column);

    juce::MemoryBlock curve;
    juce::MemoryBlock auxiliary;
    int pointCount = 0;
    int setIndex = -1;
    float* plotValues = nullptr;
    std::atomic<bool> needsRecalculation { false };
};
