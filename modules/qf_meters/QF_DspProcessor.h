#pragma once

#include <mutex>

class QF_DspVisualiser;

// Audio blocks in on the audio thread, a sliding window of fixed length out on the message thread, one hop
// (a 60 Hz display frame's worth of audio) at a time. The audio thread only copies into a lock-free
// single-producer single-consumer FIFO; all window bookkeeping happens when the screen pulls.
//
// Windows start one hop apart and each is a whole number of hops long, so exactly one of them completes per
// hop and outputBuffer always holds the newest windowLength samples in time order.
class QF_DspProcessor
{
public:
    virtual ~QF_DspProcessor();

    // Host preparation thread, while the audio thread is idle. Sizes everything, then forwards the call to
    // every bound visualiser.
    virtual void prepareToPlay (double sampleRate, int blockSize, int channelCount) = 0;
    // Audio thread. Channels the block lacks are written as silence, extra channels are ignored; what does not
    // fit into the FIFO is dropped.
    virtual void addBuffer (const juce::AudioBuffer<float>& block) = 0;
    // Message thread. Takes one hop out of the FIFO; false (and nothing changed) while less than a hop waits.
    virtual bool readBuffer() = 0;
    virtual void addBuffer (const juce::AudioBuffer<float>&, const int&) {}
    virtual bool readBuffer (const int&) { return false; }

    juce::AudioBuffer<float> fifoBuffer;
    // The last completed window: what the visualiser is handed. The object stays the same, its samples are
    // replaced every hop; read them through it rather than keeping pointers from an earlier hop.
    juce::AudioBuffer<float> outputBuffer;
    int sampleRate = 0;
    int numChannels = 0;
    int blockSize = 0;
    int hopSize = 0;
    // The indices of fifoBuffer (and of the K-meter's second FIFO, which moves with it).
    QfSpscRing ring;

    int windowLength = 0;
    std::vector<juce::AudioBuffer<float>> windows;
    std::vector<int> windowWritePositions;

    int getNumVisualisers() const;

protected:
    // windowMilliseconds: the window's nominal length; fifoHops: the FIFO holds this many hops or blocks,
    // whichever is longer.
    QF_DspProcessor (double windowMilliseconds, int fifoHops);

    // One FIFO with its staggered windows and the output they complete into. The K-meter keeps a second one
    // that shares the indices and window positions of the first.
    struct Stream
    {
        juce::AudioBuffer<float>& fifo;
        std::vector<juce::AudioBuffer<float>>& windows;
        juce::AudioBuffer<float>& output;
    };

    Stream mainStream() noexcept { return { fifoBuffer, windows, outputBuffer }; }

    // Stores the rate and sizes, staggers the windows and empties the FIFO.
    void prepareTiming (double rate, int newBlockSize, int channelCount);
    // Sizes a stream for the prepared timing and silences it.
    void prepareStream (Stream stream) const;
    void forwardToVisualisers (double rate, int newBlockSize, int channelCount);

    // Audio-thread half of the FIFO: ring.reserveWrite, writeBlock for each stream, ring.commitWrite.
    void writeBlock (juce::AudioBuffer<float>& fifo, const juce::AudioBuffer<float>& block,
                     const QfFifoRegions& regions) const noexcept;

    // Message-thread half: reserveHop, then appendHop for each stream, then advanceWindows, then ring.commitRead.
    bool reserveHop (QfFifoRegions& regions) const noexcept;
    void appendHop (Stream stream, const QfFifoRegions& regions) const noexcept;
    // Moves every window on by one hop and returns the one that became complete (-1 if none).
    int advanceWindows() noexcept;
    void publishWindow (Stream stream, int window) const noexcept;

    // What the RMS and vectorscope processors do; the K-meter adds its weighted copy around the same steps.
    void prepareMain (double rate, int newBlockSize, int channelCount);
    void addToMain (const juce::AudioBuffer<float>& block) noexcept;
    bool readMain() noexcept;

    const double windowMilliseconds;
    const int fifoHops;

    // Held by preparation and try-locked by the visualiser's frame step, so the two never touch the buffers at
    // the same time; also guards the list of visualisers. Never taken on the audio thread.
    mutable std::mutex prepareLock;

private:
    friend class QF_DspVisualiser;
    void addVisualiser (QF_DspVisualiser* visualiser);
    void removeVisualiser (QF_DspVisualiser* visualiser);

    // Every visualiser bound to this processor, in the order they were built (not owned).
    std::vector<QF_DspVisualiser*> visualisers;

    JUCE_DECLARE_NON_COPYABLE (QF_DspProcessor)
};
