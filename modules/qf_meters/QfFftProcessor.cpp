bool QfFftProcessor::takeFlag (std::atomic<bool>& flag) noexcept
{
    bool expected = true;
    return flag.compare_exchange_strong (expected, false);
}

bool QfFftProcessor::takeFlag (juce::Atomic<bool>& flag) noexcept
{
    return flag.compareAndSetBool (false, true);
}

int QfFftProcessor::nearestPowerOfTwoOrder (int value) noexcept
{
    return juce::roundToInt (std::log2 ((double) juce::jmax (1, value)));
}

//==============================================================================
QfFftProcessor::SideVisit::SideVisit (Side& sideToVisit, const std::atomic<bool>& reconfigRequested) noexcept
    : side (sideToVisit)
{
    // Raising busy before reading paused pairs with parking, which raises paused before reading busy:
    // one of the two always sees the other.
    side.busy.store (true);

    if (reconfigRequested.load())
        side.paused.store (true);

    entered = ! side.paused.load();

    if (! entered)
        side.busy.store (false);
}

QfFftProcessor::SideVisit::~SideVisit() noexcept
{
    if (entered)
        side.busy.store (false);
}

void QfFftProcessor::ChartScaleExchange::write (const qf_fft_routing::ChartScale& scale) noexcept
{
    sequence.fetch_add (1);
    top.store (scale.top);
    height.store (scale.height);
    minLevelDb.store (scale.minLevelDb);
    maxLevelDb.store (scale.maxLevelDb);
    floorY.store (scale.floorY);
    sequence.fetch_add (1);
}

qf_fft_routing::ChartScale QfFftProcessor::ChartScaleExchange::read() const noexcept
{
    for (;;)
    {
        const auto before = sequence.load();

        if ((before & 1u) == 0)
        {
            const qf_fft_routing::ChartScale scale { top.load(), height.load(), minLevelDb.load(),
                                                     maxLevelDb.load(), floorY.load() };

            if (sequence.load() == before)
                return scale;
        }

        std::this_thread::yield();
    }
}

void QfFftProcessor::ChannelBlock::setSize (int channels, int newLength)
{
    numChannels = juce::jmax (0, channels);
    length = juce::jmax (0, newLength);
    samples.assign ((size_t) numChannels * (size_t) length, 0.0f);
}

//==============================================================================
QfFftProcessor::QfFftProcessor (Worker workerToUse)
    : juce::Thread ("QF FFT thread"),
      worker (workerToUse),
      clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
}

QfFftProcessor::~QfFftProcessor()
{
    stopTimer();
    const juce::ScopedLock sl (configLock);

    audioSide.paused.store (true);
    guiSide.paused.store (true);
    stopWorker();
    waitUntilParked (audioSide);
    waitUntilParked (guiSide);
    waitUntilParked (fftSide);

    for (auto& pending : pendingSpectralPlots)
        delete pending.exchange (nullptr);
}

int QfFftProcessor::snapFftSize (int requested) noexcept
{
    if (requested <= 0)
        return defaultFftSize;

    const int order = nearestPowerOfTwoOrder (requested);

    if (order < nearestPowerOfTwoOrder (minFftSize) || order > nearestPowerOfTwoOrder (maxFftSize))
        return defaultFftSize;

    return 1 << order;
}

//==============================================================================
void QfFftProcessor::prepareToPlay (const double& newSampleRate, const QfFftBufferSetLayout& layout)
{
    const juce::ScopedLock sl (configLock);

    // A view may be running while the host prepares again: nobody may be inside the storage while it is resized.
    guiSide.paused.store (true);
    parkAudioAndFftSides();
    waitUntilParked (guiSide);

    sampleRate.store (newSampleRate);

    QfFftBufferSetLayout ownLayout (layout.sampleRate, layout.blockSize);

    for (const auto& entry : layout.entries)
        ownLayout.appendLayout (entry.first, entry.numChannels);

    bufferSetLayout = std::move (ownLayout);

    const auto count = bufferSetLayout.entries.size();
    fifoBuffers.resize (count);
    analysisBuffers.resize (count);
    frameStoreA.resize (count);
    frameStoreB.resize (count);

    for (auto& windowSets : overlapWindows)
        windowSets.resize (count);

    numBufferSets = (int) count;

    const auto channelsOf = [this] (size_t set) { return bufferSetLayout.entries[set].numChannels; };
    const int plotFftSize = snapFftSize (fftSize.load());

    if (spectralPlots.size() == count)
    {
        for (size_t set = 0; set < count; ++set)
        {
            plotRecalcFlags[set].set (true);
            plotSwapFlags[set].set (false);
            plotPrepareFlags[set].set (false);

            if (spectralPlots[set] != nullptr)
                spectralPlots[set]->prepareToPlot (newSampleRate, plotFftSize, channelsOf (set));
        }

        plotsChanged.store (true);
    }
    else
    {
        for (size_t set = count; set < pendingSpectralPlots.size(); ++set)
            delete pendingSpectralPlots[set].exchange (nullptr);

        spectralPlots.resize (count);
        pendingSpectralPlots.resize (count);
        plotSwapFlags.resize (count);
        plotPrepareFlags.resize (count);
        plotRecalcFlags.resize (count);
        plotsChanged.store (false);

        for (size_t set = 0; set < count; ++set)
        {
            plotSwapFlags[set].set (false);
            plotPrepareFlags[set].set (false);
            plotRecalcFlags[set].set (false);
            delete pendingSpectralPlots[set].exchange (nullptr);

            auto dummy = std::make_unique<QfDummyFilterSpectralPlot>();
            dummy->setIndex = (int) set;
            dummy->prepareToPlot (newSampleRate, plotFftSize, channelsOf (set));
            spectralPlots[set] = std::move (dummy);
        }
    }

    setFftSize (fftSize.load());
    setOverlap (overlap.load());
    setWindowType (windowType.load());
    setRoutingMode (routingMode.load());

    if (numBufferSets > 0)
        prepared.store (true);

    audioSide.paused.store (true);
    guiSide.paused.store (true);
    fftSide.paused.store (true);
    activeChanged.store (true);
    prepareFollower();
    requestReconfiguration();
}

void QfFftProcessor::setDecimatedFollower (QfFftProcessor* newFollower, const std::vector<QfHalfBandDecimator::StageDesign>& stages)
{
    jassert (newFollower != this);
    const juce::ScopedLock sl (configLock);

    // The FFT side feeds the follower; the other sides park with it, as for any change the pass applies.
    guiSide.paused.store (true);
    parkAudioAndFftSides();
    waitUntilParked (guiSide);
    follower = newFollower;
    followerStages = stages;
    prepareFollower();
    requestReconfiguration();
}

void QfFftProcessor::prepareFollower()
{
    if (follower == nullptr || numBufferSets == 0)
        return;

    // A hop is at most a transform long and comes out of the FIFO in at most two pieces.
    const int channels = bufferSetLayout.entries.front().numChannels;
    decimator.prepare (channels, maxFftSize, followerStages);
    const int factor = decimator.getFactor();
    const int block = maxFftSize / factor + 2;
    decimatedHop.setSize (juce::jmax (1, channels), block);
    decimatedHop.clear();

    const auto rate = sampleRate.load() / factor;
    QfFftBufferSetLayout layout (juce::roundToInt (rate), block);
    layout.appendLayout (true, channels);
    follower->prepareToPlay (rate, layout);
}

//==============================================================================
void QfFftProcessor::setFftSize (int newSize)
{
    // Engine, builder and overlays all follow this one value, so it is snapped here once.
    fftSize.store (snapFftSize (newSize));
    fftSizeChanged.store (true);
    requestReconfiguration();
}

void QfFftProcessor::setWindowType (int newType)
{
    using Windowing = juce::dsp::WindowingFunction<float>;
    windowType.store (juce::isPositiveAndBelow (newType, (int) Windowing::numWindowingMethods)
                          ? newType : (int) Windowing::blackmanHarris);
    windowTypeChanged.store (true);
    requestReconfiguration();
}

void QfFftProcessor::setOverlap (int newOverlap)
{
    overlap.store (1 << juce::jlimit (0, nearestPowerOfTwoOrder (maxFftSize), nearestPowerOfTwoOrder (newOverlap)));
    overlapChanged.store (true);
    requestReconfiguration();
}

void QfFftProcessor::setRoutingMode (int newMode)
{
    routingMode.store (newMode);
    routingModeChanged.store (true);
    requestReconfiguration();
}

void QfFftProcessor::setActive (bool shouldBeActive)
{
    guiSide.paused.store (true);
    parkAudioAndFftSides();
    waitUntilParked (guiSide);

    active.store (shouldBeActive);
    activeChanged.store (true);
    requestReconfiguration();
}

void QfFftProcessor::requestReconfiguration()
{
    if (! prepared.load())
        return;

    const juce::ScopedLock sl (configLock);
    reconfigRequested.store (true);

    if (! isTimerRunning())
        startTimer (reconfigurationIntervalMs);
}

//==============================================================================
void QfFftProcessor::timerCallback()
{
    const juce::ScopedLock sl (configLock);

    if (! (audioSide.isParked() && guiSide.isParked() && fftSide.isParked()))
        return;

    stopTimer();
    applyPendingChanges();
}

void QfFftProcessor::applyPendingChanges()
{
    const auto channelsOf = [this] (size_t set) { return bufferSetLayout.entries[set].numChannels; };
    const auto count = (size_t) numBufferSets;

    if (takeFlag (fftSizeChanged))
    {
        fft = std::make_unique<QfRealFft> (nearestPowerOfTwoOrder (fftSize.load()));
        const int n = fft->getSize();

        for (size_t set = 0; set < count; ++set)
        {
            analysisBuffers[set].setSize (channelsOf (set), n);
            analysisBuffers[set].clear();

            for (auto* store : { &frameStoreA, &frameStoreB })
            {
                (*store)[set].setSize (channelsOf (set), 2 * n);
                (*store)[set].clear();
            }

            plotPrepareFlags[set].set (true);
        }

        clearBothFrameStores();
        overlapChanged.store (true);
        windowTypeChanged.store (true);
        plotsChanged.store (true);
    }

    const int n = getTransformSize();

    if (n > 0 && takeFlag (overlapChanged))
    {
        const int numWindows = juce::jlimit (1, n, overlap.load());
        overlapWindows.resize ((size_t) numWindows);
        windowWritePositions.resize ((size_t) numWindows, 0);

        for (auto& windowSets : overlapWindows)
        {
            windowSets.resize (count);

            for (size_t set = 0; set < count; ++set)
                windowSets[set].setSize (channelsOf (set), n);
        }

        hopSize = n / numWindows;
        const int capacity = juce::jmax (2 * hopSize, 2 * bufferSetLayout.blockSize);
        sampleFifo.setTotalSize (capacity);

        for (size_t set = 0; set < count; ++set)
            fifoBuffers[set].setSize (channelsOf (set), capacity);

        resetFftStorage();
        clearBothFrameStores();

        if (auto* builder = chartBuilder.load())
            prepareBuilder (*builder);
    }

    if (n > 0 && takeFlag (windowTypeChanged))
    {
        window.assign ((size_t) n, 0.0f);
        juce::dsp::WindowingFunction<float>::fillWindowingTables (
            window.data(), (size_t) n,
            (juce::dsp::WindowingFunction<float>::WindowingMethod) windowType.load(), true);
    }

    if (takeFlag (routingModeChanged))
        defineChRoutingFunc();

    if (takeFlag (activeChanged))
    {
        if (! active.load())
            stopWorker();
        else if (chartBuilder.load() != nullptr)
            startWorker();
    }

    reconfigRequested.store (false);
    audioSide.paused.store (false);
    guiSide.paused.store (false);
    fftSide.paused.store (false);
    resumeEvent.signal();

    // The follower's audio and FFT sides are this engine's FFT side, parked until just now: its changes go in
    // with these rather than waiting for its own timer.
    if (follower != nullptr && follower->isReconfigurationPending())
        follower->timerCallback();
}

void QfFftProcessor::defineChRoutingFunc()
{
    layoutClass = qf_fft_routing::layoutClassOf (bufferSetLayout);

    if (bufferSetLayout.entries.empty())
    {
        routingFunction = [] (FrameStore&, const FrameStore&) {};
        return;
    }

    const int mode = routingMode.load();

    const auto context = [this]
    {
        qf_fft_routing::Context c;
        c.fft = fft.get();
        c.window = window.data();
        c.windowLength = (int) window.size();
        c.layout = &bufferSetLayout;
        c.overlays = &spectralPlots;
        c.scale = chartScale.read();
        return c;
    };

    if (mode == 0)
        routingFunction = [context] (FrameStore& out, const FrameStore& in) { qf_fft_routing::routeEnvelope (context(), out, in); };
    else if (mode >= 1 && mode <= 4)
        routingFunction = [context, mode] (FrameStore& out, const FrameStore& in) { qf_fft_routing::routeSingleSource (mode, context(), out, in); };
}

//==============================================================================
void QfFftProcessor::addBufferSet (const juce::AudioBuffer<float>* sets, int numSamples)
{
    SideVisit visit (audioSide, reconfigRequested);

    if (! visit.entered || sets == nullptr)
        return;

    const bool feeding = active.load();
    const auto& entries = bufferSetLayout.entries;

    if (feeding)
        for (int set = 0; set < numBufferSets; ++set)
            if (entries[(size_t) set].enabled)
                numSamples = juce::jmin (numSamples, sets[set].getNumSamples());

    if (numSamples <= 0)
        return;

    int start1, size1, start2, size2;
    sampleFifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    for (int set = 0; set < numBufferSets; ++set)
    {
        if (! entries[(size_t) set].enabled)
            continue;

        auto& fifo = fifoBuffers[(size_t) set];

        if (feeding)
        {
            const auto& in = sets[set];
            const int channels = juce::jmin (in.getNumChannels(), fifo.numChannels);

            for (int c = 0; c < channels; ++c)
            {
                const auto* source = in.getReadPointer (c);
                juce::FloatVectorOperations::copy (fifo.channel (c) + start1, source, size1);
                juce::FloatVectorOperations::copy (fifo.channel (c) + start2, source + size1, size2);
            }
        }
        else
        {
            for (int c = 0; c < fifo.numChannels; ++c)
            {
                juce::FloatVectorOperations::clear (fifo.channel (c) + start1, size1);
                juce::FloatVectorOperations::clear (fifo.channel (c) + start2, size2);
            }
        }
    }

    // The write index advances first, so a woken FFT thread always finds the block. The thread is woken only
    // once a whole hop is waiting: waking it for every small block costs the audio thread more than the copy.
    sampleFifo.finishedWrite (size1 + size2);

    if (sampleFifo.getNumReady() >= hopSize)
        dataEvent.signal();
}

//==============================================================================
void QfFftProcessor::run()
{
    while (! threadShouldExit())
    {
        switch (runPass())
        {
            case PassResult::paused:          resumeEvent.wait (100); break;
            case PassResult::waitingForData:  dataEvent.wait (10); break;
            case PassResult::processed:       break;
        }
    }

    fftSide.paused.store (true);
}

QfFftProcessor::PassResult QfFftProcessor::runPass()
{
    workerThreadId.store (juce::Thread::getCurrentThreadId());
    SideVisit visit (fftSide, reconfigRequested);

    if (! visit.entered)
        return PassResult::paused;

    if (takeFlag (fftClearRequested))
        discardFftStorage();

    const int hop = hopSize;

    if (hop <= 0 || sampleFifo.getNumReady() < hop)
        return PassResult::waitingForData;

    takeOverlayChanges();

    int start1, size1, start2, size2;
    sampleFifo.prepareToRead (hop, start1, size1, start2, size2);
    writeHopIntoWindows (start1, size1, start2, size2);

    if (follower != nullptr)
        feedFollower (start1, size1, start2, size2);

    const int n = getTransformSize();

    for (auto& position : windowWritePositions)
        position = (position + hop) % n;

    if (guiWantsFrame.load())
        publishFrame();

    sampleFifo.finishedRead (size1 + size2);
    return PassResult::processed;
}

void QfFftProcessor::takeOverlayChanges()
{
    if (! takeFlag (plotsChanged) || spectralPlots.empty())
        return;

    const int n = getTransformSize();

    for (size_t set = 0; set < spectralPlots.size(); ++set)
    {
        if (takeFlag (plotSwapFlags[set]))
            if (auto* incoming = pendingSpectralPlots[set].exchange (nullptr))
                spectralPlots[set].reset (incoming);

        auto* plot = spectralPlots[set].get();

        if (takeFlag (plotPrepareFlags[set]) && plot != nullptr)
        {
            const int channels = set < bufferSetLayout.entries.size() ? bufferSetLayout.entries[set].numChannels : 0;
            plot->prepareToPlot (sampleRate.load(), n, channels);
        }

        if (takeFlag (plotRecalcFlags[set]) && plot != nullptr)
            plot->recalculatePlotGraph (plot->curves, plot->auxiliary);
    }
}

void QfFftProcessor::writeHopIntoWindows (int start1, int size1, int start2, int size2)
{
    for (size_t w = 0; w < overlapWindows.size(); ++w)
    {
        const int position = windowWritePositions[w];

        for (size_t set = 0; set < fifoBuffers.size(); ++set)
        {
            const auto& fifo = fifoBuffers[set];
            auto& destination = overlapWindows[w][set];
            const int channels = juce::jmin (fifo.numChannels, destination.numChannels);

            for (int c = 0; c < channels; ++c)
            {
                auto* d = destination.channel (c) + position;
                juce::FloatVectorOperations::copy (d, fifo.channel (c) + start1, size1);
                juce::FloatVectorOperations::copy (d + size1, fifo.channel (c) + start2, size2);
            }
        }
    }
}

void QfFftProcessor::feedFollower (int start1, int size1, int start2, int size2)
{
    if (fifoBuffers.empty() || ! decimator.isPrepared())
        return;

    const auto& fifo = fifoBuffers.front();
    const int channels = juce::jmin (fifo.numChannels, decimator.getNumChannels(), decimatedHop.getNumChannels());
    int count = 0;

    for (int c = 0; c < channels; ++c)
    {
        auto* d = decimatedHop.getWritePointer (c);
        count = decimator.process (c, fifo.channel (c) + start1, size1, d);
        count += decimator.process (c, fifo.channel (c) + start2, size2, d + count);
    }

    follower->addBufferSet (&decimatedHop, count);

    while (follower->runPass() == PassResult::processed) {}
}

void QfFftProcessor::publishFrame()
{
    const auto completed = std::find (windowWritePositions.begin(), windowWritePositions.end(), 0);

    if (completed == windowWritePositions.end())
        return;

    const auto& windowSets = overlapWindows[(size_t) std::distance (windowWritePositions.begin(), completed)];
    const int n = getTransformSize();

    for (size_t set = 0; set < analysisBuffers.size(); ++set)
    {
        auto& analysis = analysisBuffers[set];
        analysis.clear();
        const int channels = juce::jmin (windowSets[set].numChannels, analysis.getNumChannels());

        for (int c = 0; c < channels; ++c)
            analysis.copyFrom (c, 0, windowSets[set].channel (c), n);
    }

    auto& target = writeToStoreA ? frameStoreA : frameStoreB;

    if (routingFunction)
        routingFunction (target, analysisBuffers);

    latestFrame.store (&target);
    writeToStoreA = ! writeToStoreA;
    guiWantsFrame.store (false);
}

//==============================================================================
void QfFftProcessor::pullGuiFrame()
{
    SideVisit visit (guiSide, reconfigRequested);

    if (! visit.entered)
        return;

    auto* builder = chartBuilder.load();
    const double now = clock != nullptr ? clock() : 0.0;

    if (guiWantsFrame.load())
    {
        // Audio stopped: the chart falls to the floor. The FFT side empties its own windows; this side only
        // touches the store it holds, which the FFT side never writes.
        if (hasFreshFrame && now - lastFrameMs >= getIdleClearMilliseconds())
        {
            hasFreshFrame = false;
            fftClearRequested.store (true);

            if (builder != nullptr)
                fillFrameStore (*currentFrame, builder->floorY);

            // The follower's hops are longer and its own idle time with them; its chart goes with this one.
            if (follower != nullptr)
                follower->clearGuiStorage();
        }
    }
    else
    {
        currentFrame = latestFrame.load();
        lastFrameMs = now;
        hasFreshFrame = true;
        guiWantsFrame.store (true);
    }

    if (builder != nullptr && builder->chartFunction)
        builder->chartFunction (*currentFrame);
}

double QfFftProcessor::getIdleClearMilliseconds() const noexcept
{
    const double rate = sampleRate.load();
    const double threeHopsMs = rate > 0.0 ? 3000.0 * hopSize / rate : 0.0;
    return juce::jmax (minimumIdleClearMs, threeHopsMs);
}

//==============================================================================
void QfFftProcessor::attachFftPathBuilder (QfFftChartBuilder* builder)
{
    const juce::ScopedLock sl (configLock);

    if (builder == chartBuilder.load())
        return;

    if (builder != nullptr)
    {
        const bool guiWasPaused = parkGuiSide();
        chartBuilder.store (builder);
        prepareBuilder (*builder);
        fillFrameStore (*currentFrame, builder->floorY);

        if (active.load())
            startWorker();

        releaseGuiSide (guiWasPaused);
        return;
    }

    // The pointer goes only once neither the FFT side nor the display side can still be using the builder;
    // both stay paused until the next reconfiguration pass.
    if (active.load())
        stopWorker();

    fftSide.paused.store (true);
    guiSide.paused.store (true);
    waitUntilParked (fftSide);
    waitUntilParked (guiSide);
    chartBuilder.store (nullptr);
}

void QfFftProcessor::prepareBuilder (QfFftChartBuilder& builder)
{
    const int n = getTransformSize();
    builder.prepareToDraw (juce::roundToInt (sampleRate.load()), n > 0 ? n : fftSize.load(), numBufferSets);

    const auto& entries = bufferSetLayout.entries;

    for (size_t set = 0; set < entries.size() && set < builder.setVisibility.size(); ++set)
        builder.setVisibility[set] = entries[set].enabled;
}

void QfFftProcessor::updateChartScale (const QfFftChartBuilder& builder)
{
    if (&builder != chartBuilder.load())
        return;

    chartScale.write ({ builder.chartBounds.getY(), builder.chartBounds.getHeight(),
                        builder.getMinLevelDb(), builder.getMaxLevelDb(), builder.floorY });
}

void QfFftProcessor::setClock (std::function<double()> millisecondClock)
{
    clock = std::move (millisecondClock);
}

//==============================================================================
void QfFftProcessor::clearFftStorage()
{
    // Carried out by the FFT side itself, which owns the windows and reads the FIFO.
    fftClearRequested.store (true);
    dataEvent.signal();
}

void QfFftProcessor::clearGuiStorage()
{
    const juce::ScopedLock sl (configLock);
    auto* builder = chartBuilder.load();

    if (builder == nullptr)
        return;

    const bool guiWasPaused = parkGuiSide();
    fillFrameStore (*currentFrame, builder->floorY);
    releaseGuiSide (guiWasPaused);
}

void QfFftProcessor::resetFftStorage()
{
    sampleFifo.reset();

    for (auto& fifo : fifoBuffers)
        fifo.clear();

    discardFftStorage();
    fftClearRequested.store (false);
}

void QfFftProcessor::discardFftStorage()
{
    // Reading everything away is the consumer's way to empty the FIFO while the audio side keeps writing.
    sampleFifo.finishedRead (sampleFifo.getNumReady());

    for (auto& windowSets : overlapWindows)
        for (auto& block : windowSets)
            block.clear();

    for (auto& analysis : analysisBuffers)
        analysis.clear();

    for (size_t w = 0; w < windowWritePositions.size(); ++w)
        windowWritePositions[w] = (int) w * hopSize;

    decimator.reset();

    if (follower != nullptr)
        follower->clearFftStorage();
}

void QfFftProcessor::fillFrameStore (FrameStore& store, float floorY)
{
    for (auto& buffer : store)
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), floorY, buffer.getNumSamples());
}

void QfFftProcessor::clearBothFrameStores()
{
    if (auto* builder = chartBuilder.load())
    {
        fillFrameStore (frameStoreA, builder->floorY);
        fillFrameStore (frameStoreB, builder->floorY);
    }
}

//==============================================================================
void QfFftProcessor::setSpectralPlot (int setIndex, std::unique_ptr<QfFilterSpectralPlot> plot)
{
    const juce::ScopedLock sl (configLock);

    if (! juce::isPositiveAndBelow (setIndex, (int) pendingSpectralPlots.size()))
        return;

    if (plot != nullptr && dynamic_cast<QfDummyFilterSpectralPlot*> (plot.get()) == nullptr)
    {
        plot->engine = this;
        plot->setIndex = setIndex;
    }

    delete pendingSpectralPlots[(size_t) setIndex].exchange (plot.release());

    plotSwapFlags[(size_t) setIndex].set (true);
    plotRecalcFlags[(size_t) setIndex].set (true);
    plotPrepareFlags[(size_t) setIndex].set (true);
    plotsChanged.store (true);
}

void QfFftProcessor::requestPlotRecalculation (int setIndex)
{
    const auto raise = [this, setIndex]
    {
        if (juce::isPositiveAndBelow (setIndex, (int) plotRecalcFlags.size()))
        {
            plotRecalcFlags[(size_t) setIndex].set (true);
            plotsChanged.store (true);
        }
    };

    // The FFT side calls this from an overlay's prepareToPlot; prepareToPlay resizes the flags only while that
    // side is parked, so it needs no lock (and must not wait on one).
    if (isWorkerThread())
    {
        raise();
        return;
    }

    const juce::ScopedLock sl (configLock);
    raise();
}

//==============================================================================
void QfFftProcessor::waitUntilParked (Side& side)
{
    while (side.busy.load())
        std::this_thread::yield();
}

void QfFftProcessor::parkAudioAndFftSides()
{
    audioSide.paused.store (true);
    fftSide.paused.store (true);
    waitUntilParked (audioSide);
    waitUntilParked (fftSide);
}

bool QfFftProcessor::parkGuiSide()
{
    const bool wasPaused = guiSide.paused.exchange (true);
    waitUntilParked (guiSide);
    return wasPaused;
}

void QfFftProcessor::releaseGuiSide (bool wasPaused)
{
    if (! wasPaused)
        guiSide.paused.store (false);
}

void QfFftProcessor::startWorker()
{
    if (worker == Worker::caller)
        callerWorkerRunning = true;
    else if (! isThreadRunning())
        startThread (juce::Thread::Priority::normal);
}

void QfFftProcessor::stopWorker()
{
    fftSide.paused.store (true);

    if (worker == Worker::caller)
    {
        callerWorkerRunning = false;
        return;
    }

    if (isThreadRunning())
    {
        signalThreadShouldExit();
        resumeEvent.signal();
        dataEvent.signal();
        stopThread (-1);
    }
}

bool QfFftProcessor::isWorkerRunning() const
{
    return worker == Worker::caller ? callerWorkerRunning : isThreadRunning();
}

bool QfFftProcessor::isWorkerThread() const noexcept
{
    return workerThreadId.load() == juce::Thread::getCurrentThreadId();
}

int QfFftProcessor::getWindowWritePosition (int windowIndex) const
{
    return juce::isPositiveAndBelow (windowIndex, (int) windowWritePositions.size())
               ? windowWritePositions[(size_t) windowIndex] : -1;
}
