void QfFilterSpectralPlotGUI::recalculateGraph (juce::MemoryBlock&, juce::MemoryBlock&)
{
}

int QfFilterSpectralPlotGUI::ploterInit (float, float, float*, int, juce::MemoryBlock&, juce::MemoryBlock&)
{
    return 0;
}

void QfFilterSpectralPlotGUI::prepareToPlot (float minFrequency, float maxFrequency, float* columnXs, int columnCount)
{
    pointCount = ploterInit (minFrequency, maxFrequency, columnXs, columnCount, curve, auxiliary);
    plotValues = static_cast<float*> (curve.getData());
    needsRecalculation.store (true);
}

float QfFilterSpectralPlotGUI::getPlotValue (int column)
{
    // A column the curve does not cover reads 0 dB rather than memory past the block.
    if (plotValues == nullptr || column < 0 || (size_t) (column + 1) * sizeof (float) > curve.getSize())
        return 0.0f;

    return plotValues[column];
}
