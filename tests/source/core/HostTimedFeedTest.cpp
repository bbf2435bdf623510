#include <gtest/gtest.h>
#include "HostTimedFeed.h"

// The meter tests rest on this feed: a frame must never see audio that is not yet due, and never lag by more
// than one host block.
TEST (HostTimedFeed, FramesSeeOnlyTheBlocksAlreadyDueAndAtMostOneBlockLate)
{
    struct Case { double rate; int block; double frameHz; bool jitter; };
    const Case cases[] = { { 44100.0, 64, 144.0, false }, { 48000.0, 4096, 30.0, false },
                           { 96000.0, 8192, 60.0, false }, { 48000.0, 512, 0.0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, block " + juce::String (c.block) + ", frames " + juce::String (c.frameHz));
        Varnel2PluginInstance instance;
        ManualClock clock;
        HostTimedFeed feed (instance, clock, c.rate, c.block);
        feed.prepare();
        if (c.jitter)
            feed.setJitteredFrames (4.0, 30.0);
        else
            feed.setFrameRate (c.frameHz);

        int frames = 0;
        double lastFrame = 0.0;
        feed.onFrame = [&]
        {
            const auto audio = (double) feed.samplesPlayed() / c.rate;
            EXPECT_LE (audio, feed.now() + 1.0e-9);
            EXPECT_GT (audio + c.block / c.rate, feed.now() - 1.0e-9);
            EXPECT_GT (feed.now(), lastFrame);
            lastFrame = feed.now();
            ++frames;
        };
        feed.play (1.0, [] (int, double) { return 0.0f; });
        EXPECT_GE (frames, c.jitter ? 33 : (int) c.frameHz - 1);

        // Stopped: frames go on without audio, and playing again starts a fresh block from then.
        const auto playedBefore = feed.samplesPlayed();
        feed.onFrame = nullptr;
        feed.stop (0.5);
        EXPECT_EQ (feed.samplesPlayed(), playedBefore);
        feed.play (2.0 * c.block / c.rate, [] (int, double) { return 0.0f; });
        EXPECT_EQ (feed.samplesPlayed(), playedBefore + 2 * c.block);
    }
}
