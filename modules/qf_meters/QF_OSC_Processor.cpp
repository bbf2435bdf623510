QF_OSC_Processor::QF_OSC_Processor()
    : fifoBuffer (1, 1), chunkBuffer (1, 220)
{
    fifoBuffer.clear();
    chunkBuffer.clear();
}

void QF_OSC_Processor::prepareToPlay (double rate)
{
    const std::scoped_lock lock (prepareLock);

    sampleRate = (float) rate;
    chunkSize = juce::jmax (1, (int) std::lrint (sampleRate / 200.0f));

    const auto newFifoSize = chunksInFifo * chunkSize;
    if (fifoBuffer.getNumSamples() != newFifoSize)
        fifoBuffer.setSize (1, newFifoSize);
    if (chunkBuffer.getNumSamples() != chunkSize)
        chunkBuffer.setSize (1, chunkSize);

    ring.reset (newFifoSize);

    fifoBuffer.clear();
    chunkBuffer.clear();
}

void QF_OSC_Processor::addBuffer (const juce::AudioBuffer<float>& block)
{
    if (! enabled.load (std::memory_order_relaxed))
        return;

    const auto regions = ring.reserveWrite (block.getNumSamples());
    if (regions.total() == 0)
        return;

    regions.write (fifoBuffer.getWritePointer (0), block, 0);
    ring.commitWrite (regions);
}

bool QF_OSC_Processor::readChunk (float* segmentPeaks, int numSegments)
{
    const std::unique_lock lock (prepareLock, std::try_to_lock);
    if (! lock.owns_lock())
        return false;

    QfFifoRegions regions;
    if (! ring.reserveRead (chunkSize, regions))
        return false;

    regions.read (fifoBuffer.getReadPointer (0), chunkBuffer.getWritePointer (0));
    ring.commitRead (regions);

    if (segmentPeaks != nullptr)
        findSegmentPeaks (chunkBuffer, segmentPeaks, numSegments);
    return true;
}

void QF_OSC_Processor::findSegmentPeaks (const juce::AudioBuffer<float>& chunk, float* segmentPeaks,
                                         int numSegments)
{
    const auto numSamples = chunk.getNumSamples();
    if (chunk.hasBeenCleared() || numSamples == 0 || chunk.getNumChannels() == 0)
    {
        std::fill (segmentPeaks, segmentPeaks + juce::jmax (0, numSegments), 0.0f);
        return;
    }

    const auto* samples = chunk.getReadPointer (0);
    const auto step = (float) numSamples / (float) numSegments;
    // Below one sample per segment a segment shares its neighbour's sample rather than coming up empty.
    const auto length = juce::jmax (1, (int) std::lrint (step));

    for (int i = 0; i < numSegments; ++i)
    {
        const auto start = juce::jmin (numSamples - 1, (int) std::lrint ((float) i * step));
        const auto range = juce::FloatVectorOperations::findMinAndMax (samples + start,
                                                                       juce::jmin (length, numSamples - start));
        segmentPeaks[i] = range.getEnd() >= -range.getStart() ? range.getEnd() : range.getStart();
    }
}
