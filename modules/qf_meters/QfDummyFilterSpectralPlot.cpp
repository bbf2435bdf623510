void QfDummyFilterSpectralPlot::prepareToPlot (double, int, int numChannels)
{
    binCount = 0;
    const auto count = (size_t) juce::jmax (0, numChannels);
    curves.resize (count);
    auxiliary.resize (count);

    for (auto& block : curves)
        block.reset();

    for (auto& block : auxiliary)
        block.reset();
}
