#pragma once

#include "HostTimedFeed.h"

#include <vector>

// One way a host and a display may pace a meter: the rate, the host's block and the display's frames.
struct HostTiming
{
    double rate;
    int block;
    // Frames a second; 0 for frames at random intervals between 4 and 30 ms.
    double frameHz;

    juce::String name() const
    {
        return juce::String (rate / 1000.0, 1) + " kHz, blocks of " + juce::String (block) + ", frames "
               + (frameHz > 0.0 ? juce::String (frameHz) + " Hz" : juce::String ("jittered 4-30 ms"));
    }

    void paceFrames (HostTimedFeed& feed) const
    {
        if (frameHz > 0.0)
            feed.setFrameRate (frameHz);
        else
            feed.setJitteredFrames (4.0, 30.0);
    }

    // The longest time between two frames.
    double longestFrameSeconds() const { return frameHz > 0.0 ? 1.0 / frameHz : 0.030; }
    double blockSeconds() const { return block / rate; }
};

// Every rate, block size and frame pace a meter must stand still under.
inline std::vector<HostTiming> everyHostTiming()
{
    std::vector<HostTiming> timings;
    for (auto rate : { 44100.0, 48000.0, 96000.0 })
        for (auto block : { 64, 512, 4096, 8192 })
            for (auto hz : { 30.0, 60.0, 144.0, 0.0 })
                timings.push_back ({ rate, block, hz });
    return timings;
}

// The last frame that took a new hop of audio and what the meter read on it, followed frame by frame, so a test
// can time what a meter does once the host stops.
struct LastAudioFrame
{
    int hop; // samples a hop
    juce::int64 hopsBefore = 0;
    double seconds = 0.0;
    float reading = 0.0f;

    // Once a frame, after it is drawn.
    void update (const HostTimedFeed& feed, float meterReading)
    {
        const auto hopsNow = feed.samplesPlayed() / hop;
        if (hopsNow > hopsBefore)
        {
            seconds = feed.now();
            reading = meterReading;
        }
        hopsBefore = hopsNow;
    }
};

// A meter view driven by a host at a timing: the instance prepared as the host prepares it, the view's frames
// and clock handed to the feed, which steps the frames unless a test sets onFrame itself.
struct HostDrivenView
{
    HostDrivenView (QF_DspVisualiser& view, Varnel2PluginInstance& instance, ManualClock& clock, const HostTiming& timing)
        : feed (instance, clock, timing.rate, timing.block)
    {
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view.setFrameSource (std::move (source));
        view.setClock (clock.function());
        feed.prepare();
        timing.paceFrames (feed);
        feed.onFrame = [this] { frames->step(); };
    }

    // Plays the signal for the meter to settle, then on for checkSeconds with check() after every frame; returns
    // how many frames were checked.
    int settleThenCheck (double settleSeconds, double checkSeconds, const HostTimedFeed::Signal& signal,
                         const std::function<void()>& check)
    {
        feed.onFrame = [this] { frames->step(); };
        feed.play (settleSeconds, signal);

        int checked = 0;
        feed.onFrame = [&]
        {
            frames->step();
            ++checked;
            check();
        };
        feed.play (checkSeconds, signal);
        feed.onFrame = [this] { frames->step(); };
        return checked;
    }

    ManualFrameSource* frames = nullptr;
    HostTimedFeed feed;
};

