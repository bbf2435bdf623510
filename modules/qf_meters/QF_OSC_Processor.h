#pragma once

// One-channel lock-free FIFO behind the clipper page's oscilloscope: the audio thread writes channel 0 of its
// blocks while enabled, the view takes one 5 ms chunk per display frame.
class QF_OSC_Processor
{
public:
    QF_OSC_Processor();

    // Host preparation thread, while the audio thread is idle.
    void prepareToPlay (double sampleRate);
    // Audio thread; does nothing unless enabled. What does not fit into the FIFO is dropped.
    void addBuffer (const juce::AudioBuffer<float>& block);
    // Message thread: moves exactly one chunk, oldest samples first, into chunkBuffer and, when segmentPeaks is
    // given, finds numSegments peaks in it. False, with nothing changed, while less than a chunk waits or a
    // preparation is under way, which may resize chunkBuffer: the view reads the chunk only through this call.
    bool readChunk (float* segmentPeaks = nullptr, int numSegments = 0);

    // The strongest sample of each of numSegments equal slices of the chunk, keeping its sign (the positive one
    // when both extremes are as strong); all zero for a chunk marked clear. Every slice holds at least one
    // sample, also at rates below 20 kHz where a chunk is shorter than the number of slices.
    static void findSegmentPeaks (const juce::AudioBuffer<float>& chunk, float* segmentPeaks, int numSegments);

    // The view that empties the FIFO, while the page showing it exists (message thread).
    struct View
    {
        virtual ~View() = default;
        virtual void setVisualOn (bool shouldBeOn) = 0;
    };
    View* view = nullptr;

    std::atomic<bool> enabled { false };
    // The indices of fifoBuffer.
    QfSpscRing ring;
    juce::AudioBuffer<float> fifoBuffer;
    // The chunk the view last took.
    juce::AudioBuffer<float> chunkBuffer;
    float sampleRate = 44100.0f;
    int chunkSize = 220;

    static constexpr int chunksInFifo = 8;

private:
    std::mutex prepareLock;

    JUCE_DECLARE_NON_COPYABLE (QF_OSC_Processor)
};
