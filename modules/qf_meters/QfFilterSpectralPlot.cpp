void QfFilterSpectralPlot::recalculatePlotGraph (std::vector<juce::MemoryBlock>&, std::vector<juce::MemoryBlock>&)
{
}

int QfFilterSpectralPlot::ploterInit (double, int, std::vector<juce::MemoryBlock>&, std::vector<juce::MemoryBlock>&)
{
    return 0;
}

void QfFilterSpectralPlot::prepareToPlot (double sampleRate, int fftSize, int numChannels)
{
    const auto count = (size_t) juce::jmax (0, numChannels);
    curves.resize (count);
    auxiliary.resize (count);
    binCount = ploterInit (sampleRate, fftSize, curves, auxiliary);

    if (engine != nullptr && setIndex >= 0)
        engine->requestPlotRecalculation (setIndex);
}

const float* QfFilterSpectralPlot::getCurve (int channel) const noexcept
{
    if (channel < 0 || channel >= (int) curves.size() || binCount <= 0)
        return nullptr;

    const auto& block = curves[(size_t) channel];

    if (block.getSize() < (size_t) binCount * sizeof (float))
        return nullptr;

    return static_cast<const float*> (block.getData());
}
