#pragma once

#include "InstanceRig.h"
#include "ManualTime.h"

#include <functional>
#include <random>

// Audio and display frames as a host and a display give them. The host hands a whole block to processBlock
// when the block's last sample is due; the display draws frames at its own pace, fixed or jittered. Both run on
// the test's clock, in the order their times fall, so a frame sees only the blocks already handed over: up to a
// block's worth of audio late, never exactly its share.
class HostTimedFeed
{
public:
    // A sample for a channel at a time in seconds, counted from the feed's start.
    using Signal = std::function<float (int channel, double seconds)>;

    HostTimedFeed (Varnel2PluginInstance& instanceToFeed, ManualClock& clockToStep, double rate, int hostBlockSize)
        : instance (instanceToFeed), clock (clockToStep), sampleRate (rate), blockSize (hostBlockSize),
          startMs (clockToStep.nowMs), block (2, hostBlockSize)
    {
    }

    // What a host does before playing; the audio starts at the present time.
    void prepare()
    {
        prepareInstance (instance, sampleRate, blockSize);
        restartAudioAt (now());
    }

    // Frames every periodMs.
    void setFrameRate (double hz)
    {
        minFrameMs = maxFrameMs = 1000.0 / hz;
        nextFrameSeconds = now() + minFrameMs / 1000.0;
    }

    // Frames at random intervals between minMs and maxMs, the same ones for a seed.
    void setJitteredFrames (double minMs, double maxMs, unsigned seed = 7)
    {
        minFrameMs = minMs;
        maxFrameMs = maxMs;
        random.seed (seed);
        nextFrameSeconds = now() + nextFrameInterval();
    }

    // What a display frame does (step the views' frame sources, read the faces); it runs at the frame's time.
    std::function<void()> onFrame;
    // Runs after each block has gone through processBlock (a spectrum engine's side stepped by the test, say).
    std::function<void()> afterBlock;

    // Plays the signal for a time: blocks and frames in the order they fall due.
    void play (double seconds, const Signal& signal) { advance (seconds, &signal); }

    // The host stopped: frames go on, no audio comes. Playing again starts a new block from that moment.
    void stop (double seconds)
    {
        advance (seconds, nullptr);
        restartAudioAt (now());
    }

    // Seconds since the feed began, on the test's clock.
    double now() const { return (clock.nowMs - startMs) / 1000.0; }

    // Audio time handed over so far, in samples.
    juce::int64 samplesPlayed() const { return played; }

    // The signal's time of the next sample to be played.
    double audioSeconds() const { return audioStartSeconds + (double) (played - playedAtStart) / sampleRate; }

    Varnel2PluginInstance& instance;
    ManualClock& clock;
    const double sampleRate;
    const int blockSize;

private:
    double nextBlockDueSeconds() const { return audioSeconds() + blockSize / sampleRate; }

    double nextFrameInterval()
    {
        if (maxFrameMs <= minFrameMs)
            return minFrameMs / 1000.0;
        return std::uniform_real_distribution<double> (minFrameMs, maxFrameMs) (random) / 1000.0;
    }

    void restartAudioAt (double seconds)
    {
        audioStartSeconds = seconds;
        playedAtStart = played;
    }

    void setClockTo (double seconds) { clock.nowMs = startMs + seconds * 1000.0; }

    void advance (double seconds, const Signal* signal)
    {
        const auto end = now() + seconds;
        for (;;)
        {
            const auto blockDue = signal != nullptr ? nextBlockDueSeconds() : end + 1.0;
            const auto frameDue = minFrameMs > 0.0 ? nextFrameSeconds : end + 1.0;

            if (blockDue <= frameDue && blockDue <= end + 1.0e-12)
            {
                setClockTo (blockDue);
                playBlock (*signal);
            }
            else if (frameDue <= end + 1.0e-12)
            {
                setClockTo (frameDue);
                nextFrameSeconds = frameDue + nextFrameInterval();
                if (onFrame)
                    onFrame();
            }
            else
            {
                break;
            }
        }
        setClockTo (end);
    }

    void playBlock (const Signal& signal)
    {
        const auto from = audioSeconds();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, signal (c, from + (double) i / sampleRate));

        juce::MidiBuffer midi;
        instance.processBlock (block, midi);
        played += blockSize;

        if (afterBlock)
            afterBlock();
    }

    const double startMs;
    juce::AudioBuffer<float> block;
    juce::int64 played = 0, playedAtStart = 0;
    double audioStartSeconds = 0.0;
    double minFrameMs = 0.0, maxFrameMs = 0.0, nextFrameSeconds = 0.0;
    std::mt19937 random { 7 };
};
