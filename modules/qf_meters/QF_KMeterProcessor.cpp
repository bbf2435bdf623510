QF_KMeterProcessor::QF_KMeterProcessor() : QF_DspProcessor (600.0, 4) {}

void QF_KMeterProcessor::prepareToPlay (double rate, int newBlockSize, int channelCount)
{
    const std::scoped_lock lock (prepareLock);

    // Existing filters keep their state; only the coefficients follow the rate.
    kFilters.resize ((size_t) juce::jmax (0, channelCount));
    for (auto& filter : kFilters)
        filter.prepareToPlay (rate);

    prepareTiming (rate, newBlockSize, channelCount);
    prepareStream (mainStream());
    prepareStream (weightedStream());
    forwardToVisualisers (rate, newBlockSize, channelCount);
}

void QF_KMeterProcessor::addBuffer (const juce::AudioBuffer<float>& block)
{
    const auto regions = ring.reserveWrite (block.getNumSamples());
    writeBlock (fifoBuffer, block, regions);

    if (kWeightingOn.load (std::memory_order_relaxed) && regions.total() > 0)
    {
        writeBlock (kFifoBuffer, block, regions);

        // One continuous filter run per channel across both regions and across blocks.
        for (int c = 0; c < numChannels; ++c)
        {
            auto* samples = kFifoBuffer.getWritePointer (c);
            auto& filter = kFilters[(size_t) c];
            filter.processSamples (samples + regions.start1, regions.size1);
            if (regions.size2 > 0)
                filter.processSamples (samples + regions.start2, regions.size2);
        }
    }

    ring.commitWrite (regions);
}

bool QF_KMeterProcessor::readBuffer()
{
    QfFifoRegions regions;
    if (! reserveHop (regions))
        return false;

    const auto weighted = kWeightingOn.load (std::memory_order_relaxed);
    appendHop (mainStream(), regions);
    if (weighted)
        appendHop (weightedStream(), regions);

    const auto completed = advanceWindows();
    publishWindow (mainStream(), completed);
    if (weighted)
        publishWindow (weightedStream(), completed);

    ring.commitRead (regions);
    return true;
}
