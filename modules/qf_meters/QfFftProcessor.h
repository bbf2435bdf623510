#pragma once

class QfFftChartBuilder;

// The spectrum engine. The audio callback writes blocks into a FIFO; the engine's own thread cuts them into
// overlapping windows and, whenever the display has taken the previous frame, transforms the newest window into
// chart positions in one of two frame stores; the display side takes that store on its next frame.
// Shared storage is resized only by the 100 ms reconfiguration pass, and only once the audio side, the FFT side
// and the display side have each parked (paused and left their work).
class QfFftProcessor : public juce::Thread,
                       public juce::Timer
{
public:
    using FrameStore = QfFftFrameStore;
    using RoutingFunction = std::function<void (FrameStore&, const FrameStore&)>;

    // Who runs the FFT side: the engine's own thread, or the caller through runPass (tests step it by hand).
    enum class Worker { ownThread, caller };

    // What one pass of the FFT side did.
    enum class PassResult { paused, waitingForData, processed };

    static constexpr int defaultFftSize = 2048;
    static constexpr int minFftSize = 512;
    static constexpr int maxFftSize = 8192;

    explicit QfFftProcessor (Worker workerToUse = Worker::ownThread);
    ~QfFftProcessor() override;

    void prepareToPlay (const double& newSampleRate, const QfFftBufferSetLayout& layout);

    // Audio thread: one buffer per layout entry. Never blocks; drops the block while paused.
    void addBufferSet (const juce::AudioBuffer<float>* sets, int numSamples);

    // Null detaches: the engine's thread is joined before this returns.
    void attachFftPathBuilder (QfFftChartBuilder* builder);

    // Asks the FFT side to empty what it has read and its windows on its next pass; it owns them.
    void clearFftStorage();

    // Puts the frame the display holds on the attached builder's floor line. The other store belongs to the FFT
    // side, which overwrites it before it is shown.
    void clearGuiStorage();

    // Display side, once per display frame: takes a newly published frame and runs the builder's chart function.
    void pullGuiFrame();

    void setFftSize (int newSize);
    void setWindowType (int newType);
    void setOverlap (int newOverlap);
    void setRoutingMode (int newMode);
    void setActive (bool shouldBeActive);

    // A second engine fed from this one's FFT side: each hop read from the FIFO goes, its first buffer set
    // low-passed and decimated through the stages given, into the follower's FIFO, and the follower's passes run
    // right after. The follower (made with Worker::caller) thus needs no thread of its own and the audio callback
    // does no more than before. The follower is prepared with this engine at the decimated rate, is cleared with
    // it and reconfigures after it. Message thread; null detaches, before the follower goes.
    void setDecimatedFollower (QfFftProcessor* follower, const std::vector<QfHalfBandDecimator::StageDesign>& stages);
    QfFftProcessor* getDecimatedFollower() const noexcept { return follower; }

    void setSpectralPlot (int setIndex, std::unique_ptr<QfFilterSpectralPlot> plot);
    void requestPlotRecalculation (int setIndex);

    void run() override;
    void timerCallback() override;

    // One pass of the FFT side: what the engine's thread repeats, waiting when told to.
    PassResult runPass();

    // The attached builder publishes its geometry here; the FFT side maps each frame with a consistent copy.
    void updateChartScale (const QfFftChartBuilder& builder);

    // Milliseconds of a monotonic clock for the display side's idle clear.
    void setClock (std::function<double()> millisecondClock);

    // A size the engine can run: a power of two within the analyser's range, else the default.
    static int snapFftSize (int requested) noexcept;

    int getFftSize() const noexcept                 { return fftSize.load(); }
    int getTransformSize() const noexcept           { return fft != nullptr ? fft->getSize() : 0; }
    int getHopSize() const noexcept                 { return hopSize; }
    int getOverlap() const noexcept                 { return overlap.load(); }
    int getWindowType() const noexcept              { return windowType.load(); }
    int getRoutingMode() const noexcept             { return routingMode.load(); }
    int getLayoutClass() const noexcept             { return layoutClass; }
    int getNumBufferSets() const noexcept           { return numBufferSets; }
    int getFifoCapacity() const noexcept            { return sampleFifo.getTotalSize(); }
    double getSampleRate() const noexcept           { return sampleRate.load(); }
    bool isActive() const noexcept                  { return active.load(); }
    bool isPrepared() const noexcept                { return prepared.load(); }
    bool isReconfigurationPending() const noexcept  { return reconfigRequested.load(); }
    bool isGuiPaused() const noexcept               { return guiSide.paused.load(); }
    bool isWorkerRunning() const;
    int getWindowWritePosition (int windowIndex) const;
    const std::vector<float>& getWindowTable() const noexcept      { return window; }
    const QfFftBufferSetLayout& getBufferSetLayout() const noexcept { return bufferSetLayout; }
    const FrameStore& getCurrentFrame() const noexcept              { return *currentFrame; }
    QfFftChartBuilder* getAttachedBuilder() const noexcept          { return chartBuilder.load(); }

    // The longest the display waits without a new frame before the chart falls to the floor.
    double getIdleClearMilliseconds() const noexcept;

private:
    // One of the three sides that touch the shared storage. A side honours `paused` and raises `busy` while
    // inside its work, so whoever resizes can wait until the side has really left.
    struct Side
    {
        std::atomic<bool> paused { true };
        std::atomic<bool> busy { false };

        bool isParked() const noexcept { return paused.load() && ! busy.load(); }
    };

    // Entered on every call of a side; `entered` is false while the side is paused.
    class SideVisit
    {
    public:
        SideVisit (Side& sideToVisit, const std::atomic<bool>& reconfigRequested) noexcept;
        ~SideVisit() noexcept;

        bool entered = false;

    private:
        Side& side;
    };

    // A consistent copy of the chart geometry between the message thread and the FFT thread.
    class ChartScaleExchange
    {
    public:
        void write (const qf_fft_routing::ChartScale& scale) noexcept;
        qf_fft_routing::ChartScale read() const noexcept;

    private:
        std::atomic<unsigned> sequence { 0 };
        std::atomic<float> top { 0.0f }, height { 0.0f }, minLevelDb { -90.0f }, maxLevelDb { 0.0f }, floorY { 0.0f };
    };

    // Samples per channel of one buffer set, laid out channel after channel.
    struct ChannelBlock
    {
        std::vector<float> samples;
        int numChannels = 0;
        int length = 0;

        void setSize (int channels, int newLength);
        void clear() noexcept                  { std::fill (samples.begin(), samples.end(), 0.0f); }
        float* channel (int c) noexcept        { return samples.data() + (size_t) c * (size_t) length; }
        const float* channel (int c) const noexcept { return samples.data() + (size_t) c * (size_t) length; }
    };

    static constexpr int reconfigurationIntervalMs = 100;
    static constexpr double minimumIdleClearMs = 200.0;

    // Takes a flag another thread raised: true once per raise.
    static bool takeFlag (std::atomic<bool>& flag) noexcept;
    static bool takeFlag (juce::Atomic<bool>& flag) noexcept;
    static int nearestPowerOfTwoOrder (int value) noexcept;

    void requestReconfiguration();
    void applyPendingChanges();
    void defineChRoutingFunc();
    void waitUntilParked (Side& side);
    void parkAudioAndFftSides();
    bool parkGuiSide();
    void releaseGuiSide (bool wasPaused);
    void startWorker();
    void stopWorker();
    bool isWorkerThread() const noexcept;

    void resetFftStorage();
    void discardFftStorage();
    void fillFrameStore (FrameStore& store, float floorY);
    void clearBothFrameStores();
    void prepareBuilder (QfFftChartBuilder& builder);
    void takeOverlayChanges();
    void writeHopIntoWindows (int start1, int size1, int start2, int size2);
    void prepareFollower();
    void feedFollower (int start1, int size1, int start2, int size2);
    void publishFrame();

    const Worker worker;

    // Settings: a value and a changed flag each; the pass applies them.
    std::atomic<int> fftSize { defaultFftSize };
    std::atomic<bool> fftSizeChanged { false };
    std::atomic<int> windowType { (int) juce::dsp::WindowingFunction<float>::blackmanHarris };
    std::atomic<bool> windowTypeChanged { false };
    std::atomic<int> overlap { 2 };
    std::atomic<bool> overlapChanged { false };
    std::atomic<int> routingMode { 0 };
    std::atomic<bool> routingModeChanged { false };
    std::atomic<bool> active { false };
    std::atomic<bool> activeChanged { false };

    // Configuration in force.
    int numBufferSets = 0;
    QfFftBufferSetLayout bufferSetLayout;
    std::atomic<double> sampleRate { 44100.0 };
    int hopSize = 0;
    std::unique_ptr<QfRealFft> fft;
    std::vector<float> window;
    RoutingFunction routingFunction;
    int layoutClass = 3;

    // Audio path storage.
    juce::AbstractFifo sampleFifo { 2 };
    std::vector<ChannelBlock> fifoBuffers;
    std::vector<std::vector<ChannelBlock>> overlapWindows;
    std::vector<int> windowWritePositions;
    FrameStore analysisBuffers;

    // Hand-over to the display.
    FrameStore frameStoreA, frameStoreB;
    std::atomic<bool> guiWantsFrame { true };
    bool writeToStoreA = true;
    std::atomic<FrameStore*> latestFrame { &frameStoreA };
    FrameStore* currentFrame = &frameStoreB;
    bool hasFreshFrame = false;
    double lastFrameMs = 0.0;
    std::function<double()> clock;
    std::atomic<QfFftChartBuilder*> chartBuilder { nullptr };
    ChartScaleExchange chartScale;

    // Pause protocol.
    std::atomic<bool> prepared { false };
    std::atomic<bool> reconfigRequested { false };
    Side audioSide, guiSide, fftSide;
    QfWakeEvent dataEvent;
    juce::WaitableEvent resumeEvent;
    std::atomic<bool> fftClearRequested { false };
    std::atomic<juce::Thread::ThreadID> workerThreadId { nullptr };
    bool callerWorkerRunning = false;

    // Serialises the non-real-time operations that reconfigure (the pass, prepareToPlay, attaching, queueing).
    juce::CriticalSection configLock;

    // The decimated follower and its feed; changed only while the audio and FFT sides are parked.
    QfFftProcessor* follower = nullptr;
    std::vector<QfHalfBandDecimator::StageDesign> followerStages;
    QfHalfBandDecimator decimator;
    juce::AudioBuffer<float> decimatedHop;

    // Overlays, per buffer set.
    std::vector<std::unique_ptr<QfFilterSpectralPlot>> spectralPlots;
    std::vector<juce::Atomic<QfFilterSpectralPlot*>> pendingSpectralPlots;
    std::vector<juce::Atomic<bool>> plotSwapFlags, plotPrepareFlags, plotRecalcFlags;
    std::atomic<bool> plotsChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFftProcessor)
};
