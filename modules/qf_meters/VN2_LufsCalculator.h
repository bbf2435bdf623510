#pragma once

// Loudness after ITU-R BS.1770 / EBU R128 (momentary, short-term, gated integrated, loudness range) on a worker
// thread of its own, plus the true peak that the audio callback measures on the same blocks.
//
// Threads:
// - audio thread: addBuffer (or writeToFifo and updateTruePeak) only; it copies, K-weights, up-samples, signals;
// - worker ("LUFS Calculator"): owns the rings, containers and counters and publishes the results;
// - message thread: starts and stops the worker, reads the published atomics, sets the limits and resets.
// prepareToPlay runs on the host's preparation thread while the audio thread is idle; it and the worker take
// turns on the buffers.
class VN2_LufsCalculator : public juce::Thread
{
public:
    static constexpr int maxChannels = 5;
    // 10 ms slices at every rate whose hop divides by ten; fewer, longer ones otherwise.
    static constexpr int maxSlicesPerHop = 10;
    // L, R, C, Ls, Rs.
    static constexpr std::array<float, maxChannels> chanWeight { 1.0f, 1.0f, 1.0f, 1.41f, 1.41f };

    // The energies of the last few hops of one channel, oldest first.
    struct InternalRingbuffer
    {
        int lastIndex = 0;
        std::vector<double> values;
        double windowLength = 0.0;

        void resize (int numValues, double windowLengthInSamples);
        // Drops the oldest value, appends the newest and returns the sum over the window.
        double pushAndSum (double energy) noexcept;
        void clear() noexcept;
    };

    // The weighted energies of the last 10 ms slices and their running sum: the loudness of a window that moves
    // in 10 ms steps, so a maximum is found wherever a burst falls between two hops.
    struct SliceWindow
    {
        std::vector<double> slices;
        int next = 0;
        double sum = 0.0;

        void resize (int numSlices);
        // Replaces the oldest slice by the newest and returns the sum over the window.
        double pushAndSum (double energy) noexcept;
        void clear() noexcept;
    };

    // Gated loudness over a histogram of 0.1 LU bins, so the cost of a reading does not grow with the length of
    // the measurement.
    class IntegratedLufsContainer
    {
    public:
        IntegratedLufsContainer();
        virtual ~IntegratedLufsContainer() = default;

        // Adds one block power and returns the updated reading.
        double pushBackShortAndGetIntegrated (const double& power);
        // The reading for what has been added so far.
        virtual double getResult() const;
        void reset() noexcept;

        int getRelativeGateBin() const noexcept { return relativeGateBin; }

    protected:
        explicit IntegratedLufsContainer (double relativeGateLu);

        static int loudnessBin (double power) noexcept;

        int countAt (int bin) const noexcept;
        int getHighestBin() const noexcept;
        // First bin that passes both gates.
        int getFirstGatedBin() const noexcept;

        int minBin = -1000;
        int topBin = 60;
        int absoluteGateBin = -700;
        int maxBinSeen = -1000;
        double gatedPowerSum = 0.0;
        int gatedCount = 0;
        int relativeGateBin = -700;

    private:
        void growTo (int bin);

        double relativeGateOffset;
        // Indexed by bin - (minBin + 1): only bins above minBin are ever counted.
        std::vector<int> counts;
        std::vector<double> binPowers;
    };

    // EBU Tech 3342: short-term powers gated 20 LU below their mean, read as the spread from the 10th to the
    // 95th percentile.
    class LoudnessRangeContainer : public IntegratedLufsContainer
    {
    public:
        LoudnessRangeContainer();
        double getResult() const override;
    };

    VN2_LufsCalculator();
    ~VN2_LufsCalculator() override;

    // Sizes the FIFO, rings and filters for the rate (a new rate or channel count starts the windows afresh;
    // a new block size only resizes the FIFO) and builds the true-peak oversampler for the rate and block size.
    void prepareToPlay (double sampleRate, int blockSize, int channelCount);

    // Audio thread: the whole loudness path for one block. Returns how many samples reached the FIFO.
    int addBuffer (const juce::AudioBuffer<float>& block) noexcept;
    // Audio thread: copies and K-weights what fits into the FIFO, publishes it and wakes the worker.
    int writeToFifo (const juce::AudioBuffer<float>& block) noexcept;
    // Audio thread: the held true peak over the up-sampled block, falling 0.25 dB per block, and the highest one.
    void updateTruePeak (const juce::AudioBuffer<float>& block) noexcept;

    // Message thread. Each publishes its no-value state at once (-300, a range of -1, counts of 0) and clears the
    // worker's windows before its next hop; a hop or block already under way does not publish over it.
    // resetAll clears everything; resetShortTerm also clears the three maxima; resetIntegrated and resetRange
    // leave them alone; resetMaxMomentary and resetMaxTruePeak clear only their own.
    void resetAll();
    void resetShortTerm();
    void resetIntegrated();
    void resetRange();
    void resetMaxMomentary();
    void resetMaxTruePeak();

    // Message thread: a new limit starts its counter afresh.
    void setShortTermMinimum (double lufs);
    void setShortTermMaximum (double lufs);

    // Measures every complete hop waiting in the FIFO after applying pending resets; returns the number of hops.
    // The worker calls it on each wake-up; with the worker stopped, anyone may.
    int measurePendingAudio();

    int getBlockLength() const noexcept { return blockLength; }
    int getHopSize() const noexcept { return hopSize; }
    int getSliceLength() const noexcept { return sliceLength; }
    int getShortTermLength() const noexcept { return shortTermLength; }
    int getFifoSize() const noexcept { return ring.getSize(); }
    int getNumChannels() const noexcept { return fifoBuffer.getNumChannels(); }
    int getTruePeakOversamplingFactor() const noexcept;
    std::int64_t getNumHopsMeasured() const noexcept { return hopsMeasured.load (std::memory_order_acquire); }

    // The true peaks as a reader should show them: -300 from a reset until the audio thread has measured a block
    // after it, so a block that was under way cannot bring back a peak from before the reset.
    double getTruePeakDb() const noexcept;
    double getMaxTruePeakDb() const noexcept;

    // Published for the loudness page.
    std::atomic<double> truePeakDb { -300.0 };
    std::atomic<float> momentaryLufs { -300.0f };
    std::atomic<float> shortTermLufs { -300.0f };
    std::atomic<float> integratedLufs { -300.0f };
    std::atomic<float> loudnessRange { -1.0f };
    std::atomic<int> belowMinimumCount { 0 };
    std::atomic<int> aboveMaximumCount { 0 };
    // The highest values since their last reset, over every 10 ms step of the windows and every up-sampled block,
    // so that neither the 100 ms hops, nor the host's block size, nor the display's frames can hide a maximum.
    std::atomic<float> maxMomentaryLufs { -300.0f };
    std::atomic<float> maxShortTermLufs { -300.0f };
    std::atomic<double> maxTruePeakDb { -300.0 };

    // Set by the loudness page.
    std::atomic<bool> countingEnabled { false };
    std::atomic<double> shortTermMinimum { -90.0 };
    std::atomic<double> shortTermMaximum { -12.0 };

    static constexpr double powerFloor = 1.1724653045822945e-30;

private:
    void run() override;

    void applyResetRequests();
    void measureHop (const QfFifoRegions& regions);
    // Which maxima rose on this hop.
    std::pair<bool, bool> measureSlices (const std::array<double, maxSlicesPerHop>& sliceEnergies,
                                         double momentaryPower, double shortTermPower);
    void countShortTerm (float shortTerm);
    void requestReset (unsigned requests);
    void publishNoValue (unsigned requests);
    void prepareFifo (int channelCount, int capacity);
    void prepareTruePeak (double sampleRate, int blockSize, int channelCount);

    enum ResetRequest : unsigned
    {
        momentaryRequest = 1u,
        shortTermRequest = 2u,
        integratedRequest = 4u,
        rangeRequest = 8u,
        maxMomentaryRequest = 16u,
        maxShortTermRequest = 32u
    };

    // A reset of a true peak: counted by the message thread, the count taken up by the audio thread at the start
    // of a block and acknowledged once that block has published.
    struct PeakReset
    {
        std::atomic<unsigned> requested { 0 };
        std::atomic<unsigned> applied { 0 };
        unsigned seen = 0; // audio thread only

        // Audio thread, at the start of a block: true when the peak is to start afresh.
        bool take (unsigned& generation) noexcept;
        // The published value unless a reset is still waiting for a block.
        double read (const std::atomic<double>& published) const noexcept;
    };

    // Wakes the worker at once when it is asked to exit, so stopping it never waits out its timeout.
    struct ExitWaker : juce::Thread::Listener
    {
        explicit ExitWaker (QfWakeEvent& e) : event (e) {}
        void exitSignalSent() override { event.signal(); }
        QfWakeEvent& event;
    };

    // True peak: audio thread only, apart from preparation and the reset request.
    std::unique_ptr<QfHalfBandUpsampler> truePeakOversampler;
    int truePeakChannels = 0;
    double truePeakHeld = 0.0;
    double maxTruePeakHeld = 0.0;
    PeakReset heldPeakReset, maxPeakReset;

    // Worker side, guarded against preparation by bufferLock.
    juce::CriticalSection bufferLock;
    std::vector<InternalRingbuffer> momentaryRings, shortTermRings;
    IntegratedLufsContainer integratedContainer;
    LoudnessRangeContainer rangeContainer;
    // Hops since the rings were last emptied: a window only counts once it is full of audio.
    int momentaryHopsFilled = 0;
    int shortTermHopsFilled = 0;
    SliceWindow momentarySlices, shortTermSlices;
    double maxMomentaryPower = 0.0;
    double maxShortTermPower = 0.0;
    std::atomic<unsigned> resetRequests { 0 };
    // Taken by a reset and by the worker while it publishes, so a pending request and its no-value state are
    // seen together: a hop that was under way publishes nothing the request names.
    juce::SpinLock publishLock;
    std::atomic<std::int64_t> hopsMeasured { 0 };

    // FIFO of K-weighted audio: single producer (audio thread), single consumer (worker).
    QfWakeEvent dataEvent;
    ExitWaker exitWaker { dataEvent };
    // The hop size for the audio thread, which wakes the worker only once a whole hop is waiting.
    std::atomic<int> wakeThreshold { 1 };
    QfSpscRing ring;
    juce::AudioBuffer<float> fifoBuffer;
    std::vector<Qf_KFilter_DoubleIIR> kFilters;

    double preparedRate = 0.0;
    int blockLength = 0;
    int hopSize = 0;
    int slicesPerHop = 1;
    int sliceLength = 0;
    int shortTermLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LufsCalculator)
};
