#pragma once

// The column overlay that contributes nothing; every new buffer set of a chart builder starts with one.
class QfDummyFilterSpectralPlotGUI : public QfFilterSpectralPlotGUI
{
public:
    void prepareToPlot (float minFrequency, float maxFrequency, float* columnXs, int columnCount) override;
    float getPlotValue (int column) override;
};
