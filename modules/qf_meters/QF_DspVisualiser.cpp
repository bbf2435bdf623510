QF_DspVisualiser::QF_DspVisualiser (QF_DspProcessor& p)
    : processor (p),
      frameSource (std::make_unique<QfVBlankFrameSource>()),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    processor.addVisualiser (this);
}

QF_DspVisualiser::~QF_DspVisualiser()
{
    detachFromProcessor();
}

void QF_DspVisualiser::detachFromProcessor()
{
    frameSource->detach();
    processor.removeVisualiser (this);
}

void QF_DspVisualiser::visibilityChanged()
{
    if (isVisible())
        attachFrames();
    else
        frameSource->detach();
}

void QF_DspVisualiser::prepareToPlay (double, int, int) {}

void QF_DspVisualiser::prepareFromProcessor()
{
    const std::scoped_lock lock (processor.prepareLock);
    prepareToPlay ((double) processor.sampleRate, processor.blockSize, processor.numChannels);
}

double QF_DspVisualiser::hopSeconds() const noexcept
{
    return processor.sampleRate > 0 ? (double) processor.hopSize / (double) processor.sampleRate : 0.0;
}
void QF_DspVisualiser::resetMeter (int) {}
void QF_DspVisualiser::enableVisualisation (bool) {}

void QF_DspVisualiser::setFrameSource (std::unique_ptr<QfFrameSource> source)
{
    jassert (source != nullptr);
    frameSource->detach();
    frameSource = std::move (source);

    if (isVisible())
        attachFrames();
}

void QF_DspVisualiser::setClock (std::function<double()> millisecondClock)
{
    clock = std::move (millisecondClock);
}

void QF_DspVisualiser::attachFrames()
{
    // A new time base, so the first frame after a pause reports only the time since becoming visible.
    lastFrameMs = clock();
    frameSource->attach (*this, [this] { frameStep(); });
}

void QF_DspVisualiser::frameStep()
{
    // The processor is being prepared on another thread: skip this frame rather than wait on the message thread.
    const std::unique_lock lock (processor.prepareLock, std::try_to_lock);
    if (! lock.owns_lock())
        return;

    // Every complete hop, so a slow display or a missed frame never lets the FIFO fill up and drop audio. The
    // bound keeps a producer that outruns the screen from holding the message thread.
    meterTime.prepare ((double) processor.sampleRate, processor.blockSize);
    const auto maxHops = processor.ring.getSize() / juce::jmax (1, processor.hopSize) + 1;
    int hops = 0;
    for (; hops < maxHops && processor.readBuffer(); ++hops)
        processBuffer (processor.outputBuffer);

    const auto now = clock();
    meterTime.frame (now - lastFrameMs, hops > 0);
    prepareToPaint (now - lastFrameMs);
    lastFrameMs = now;
    repaint();
}
