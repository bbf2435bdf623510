QF_DspProcessor::QF_DspProcessor (double windowMs, int hopsInFifo)
    : windowMilliseconds (windowMs), fifoHops (hopsInFifo)
{
}

QF_DspProcessor::~QF_DspProcessor() = default;

int QF_DspProcessor::getNumVisualisers() const
{
    const std::scoped_lock lock (prepareLock);
    return (int) visualisers.size();
}

void QF_DspProcessor::prepareTiming (double rate, int newBlockSize, int channelCount)
{
    blockSize = newBlockSize;
    numChannels = juce::jmax (0, channelCount);
    sampleRate = (int) std::lrint (rate);
    hopSize = juce::jmax (1, (int) std::lrint (rate / 60.0));

    // A whole number of hops, so that every window completes exactly on a hop boundary whatever the rate
    // (at 32 kHz a 300 ms window is 18.01 hops).
    const auto nominal = (double) std::lrint (windowMilliseconds * rate / 1000.0);
    const auto numWindows = juce::jmax (1, (int) std::lrint (nominal / hopSize));
    windowLength = numWindows * hopSize;

    windowWritePositions.resize ((size_t) numWindows);
    for (int k = 0; k < numWindows; ++k)
        windowWritePositions[(size_t) k] = k * hopSize;

    ring.reset (juce::jmax (fifoHops * hopSize, fifoHops * newBlockSize));
}

void QF_DspProcessor::prepareStream (Stream stream) const
{
    stream.windows.resize (windowWritePositions.size());
    for (auto& window : stream.windows)
    {
        window.setSize (numChannels, windowLength, false, false, true);
        window.clear();
    }

    stream.fifo.setSize (numChannels, ring.getSize(), false, false, true);
    stream.output.setSize (numChannels, windowLength, false, false, true);
    stream.fifo.clear();
    stream.output.clear();
}

void QF_DspProcessor::forwardToVisualisers (double rate, int newBlockSize, int channelCount)
{
    for (auto* visualiser : visualisers)
        visualiser->prepareToPlay (rate, newBlockSize, channelCount);
}

void QF_DspProcessor::writeBlock (juce::AudioBuffer<float>& fifo, const juce::AudioBuffer<float>& block,
                                  const QfFifoRegions& regions) const noexcept
{
    if (regions.total() == 0)
        return;

    // Raw channel pointers only: the reading side never looks at the FIFO's clear mark, so the two threads
    // share nothing but the samples the indices hand over.
    for (int c = 0; c < numChannels; ++c)
        regions.write (fifo.getWritePointer (c), block, c);
}

bool QF_DspProcessor::reserveHop (QfFifoRegions& regions) const noexcept
{
    return ! windows.empty() && ring.reserveRead (hopSize, regions);
}

void QF_DspProcessor::appendHop (Stream stream, const QfFifoRegions& regions) const noexcept
{
    for (size_t k = 0; k < stream.windows.size(); ++k)
    {
        auto& window = stream.windows[k];

        for (int c = 0; c < numChannels; ++c)
            regions.read (stream.fifo.getReadPointer (c), window.getWritePointer (c, windowWritePositions[k]));
    }
}

int QF_DspProcessor::advanceWindows() noexcept
{
    auto completed = -1;

    for (size_t k = 0; k < windowWritePositions.size(); ++k)
    {
        auto& position = windowWritePositions[k];
        position = (position + hopSize) % windowLength;

        if (position == 0)
            completed = (int) k;
    }

    return completed;
}

void QF_DspProcessor::publishWindow (Stream stream, int window) const noexcept
{
    if (window < 0)
        return;

    // The completed window restarts at its beginning and is written over whole before it completes again, so
    // trading storage with the output gives the same output as copying it, at no cost per sample.
    std::swap (stream.output, stream.windows[(size_t) window]);
}

void QF_DspProcessor::prepareMain (double rate, int newBlockSize, int channelCount)
{
    const std::scoped_lock lock (prepareLock);
    prepareTiming (rate, newBlockSize, channelCount);
    prepareStream (mainStream());
    forwardToVisualisers (rate, newBlockSize, channelCount);
}

void QF_DspProcessor::addToMain (const juce::AudioBuffer<float>& block) noexcept
{
    const auto regions = ring.reserveWrite (block.getNumSamples());
    writeBlock (fifoBuffer, block, regions);
    ring.commitWrite (regions);
}

bool QF_DspProcessor::readMain() noexcept
{
    QfFifoRegions regions;
    if (! reserveHop (regions))
        return false;

    appendHop (mainStream(), regions);
    publishWindow (mainStream(), advanceWindows());
    ring.commitRead (regions);
    return true;
}

void QF_DspProcessor::addVisualiser (QF_DspVisualiser* visualiser)
{
    const std::scoped_lock lock (prepareLock);
    visualisers.push_back (visualiser);
}

void QF_DspProcessor::removeVisualiser (QF_DspVisualiser* visualiser)
{
    const std::scoped_lock lock (prepareLock);
    visualisers.erase (std::remove (visualisers.begin(), visualisers.end(), visualiser), visualisers.end());
}
