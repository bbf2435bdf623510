#pragma once

#include <qf_meters/include_qf_meters.h>
#include <ManualTime.h>

#include <cstdlib>
#include <random>

// A face that records what the base hands it, stepped by hand on a clock the test sets.
class RecordingVisualiser : public QF_DspVisualiser
{
public:
    explicit RecordingVisualiser (QF_DspProcessor& p) : QF_DspVisualiser (p)
    {
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        setFrameSource (std::move (source));
        setClock ([this] { return clockMs; });
    }

    ~RecordingVisualiser() override { detachFromProcessor(); }

    struct Preparation
    {
        double sampleRate;
        int blockSize;
        int channelCount;
    };

    void prepareToPlay (double rate, int block, int channels) override
    {
        preparations.push_back ({ rate, block, channels });
        if (onPrepare)
            onPrepare();
    }

    void processBuffer (juce::AudioBuffer<float>& buffer) override
    {
        ++hopsSeen;
        if (onHop)
            onHop (buffer);
    }

    void prepareToPaint (double elapsedMs) override
    {
        elapsed.push_back (elapsedMs);
        silent.push_back (silentMs());
    }

    // One display frame at the given time.
    void frameAt (double ms)
    {
        clockMs = ms;
        frames->step();
    }

    ManualFrameSource* frames = nullptr;
    double clockMs = 0.0;
    int hopsSeen = 0;
    std::vector<double> elapsed, silent;
    std::vector<Preparation> preparations;
    std::function<void (juce::AudioBuffer<float>&)> onHop;
    std::function<void()> onPrepare;
};

// Blocks whose samples count up from 1 on channel 0 and down from -1 on channel 1, so any dropped, repeated,
// reordered or swapped sample shows.
class RampSource
{
public:
    explicit RampSource (int maxBlockSize, int channels = 2) : block (channels, maxBlockSize) {}

    const juce::AudioBuffer<float>& next (int numSamples)
    {
        block.setSize (block.getNumChannels(), numSamples, false, false, true);
        for (int i = 0; i < numSamples; ++i)
            for (int c = 0; c < block.getNumChannels(); ++c)
                block.setSample (c, i, valueAt (c, produced + i));
        produced += numSamples;
        return block;
    }

    void restart() { produced = 0; }

    // What the stream holds at a position; silence before it starts.
    static float valueAt (int channel, int64_t position)
    {
        if (position < 0)
            return 0.0f;
        const auto value = (float) (position + 1);
        return channel % 2 == 0 ? value : -value;
    }

    int64_t produced = 0;

private:
    juce::AudioBuffer<float> block;
};

// The first position (or -1) where a window differs from the stream's `length` samples ending at `end`.
inline int64_t firstMismatch (const juce::AudioBuffer<float>& window, int64_t end, int length)
{
    for (int c = 0; c < window.getNumChannels(); ++c)
        for (int i = 0; i < length; ++i)
            if (window.getSample (c, i) != RampSource::valueAt (c, end - length + i))
                return end - length + i;
    return -1;
}

inline double stressSeconds (double fallback = 2.0)
{
    if (const auto* text = std::getenv ("QF_STRESS_SECONDS"))
        if (const auto seconds = std::atof (text); seconds > 0.0)
            return seconds;
    return fallback;
}
