#include <gtest/gtest.h>

#include <qf_meters/include_qf_meters.h>

TEST (MeterTime, TheWaitIsOneHostBlockAndTwoFramesAndAtLeastATenthOfASecond)
{
    struct Case
    {
        double rate;
        int block;
        double frameMs, expectedWaitMs;
    };
    const Case cases[] = {
        { 48000.0, 64, 1000.0 / 60.0, 100.0 },
        { 48000.0, 4096, 1000.0 / 60.0, 4096.0 / 48.0 + 2000.0 / 60.0 },
        { 44100.0, 8192, 1000.0 / 30.0, 8192.0 / 44.1 + 2000.0 / 30.0 },
        { 96000.0, 8192, 1000.0 / 144.0, 100.0 },
        // A stalled display counts as no more than 100 ms a frame.
        { 44100.0, 8192, 5000.0, 8192.0 / 44.1 + 200.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.block) + ", " + juce::String (c.frameMs) + " ms");
        QfMeterTime time;
        time.prepare (c.rate, c.block);
        for (int i = 0; i < 10; ++i)
            time.frame (c.frameMs, true);
        EXPECT_NEAR (time.waitMs(), c.expectedWaitMs, 1.0e-9);
    }
}

TEST (MeterTime, NothingFallsWhileAudioArrivesThenOnlyTheTimeBeyondTheWait)
{
    QfMeterTime time;
    time.prepare (48000.0, 4800); // 100 ms blocks
    const auto frame = 10.0;
    double silent = 0.0;

    // Audio every tenth frame: the gaps are within the wait.
    for (int i = 0; i < 100; ++i)
        silent += time.frame (frame, i % 10 == 9);
    EXPECT_EQ (silent, 0.0);
    ASSERT_NEAR (time.waitMs(), 120.0, 1.0e-9);

    // The host stops: 120 ms of nothing, then the time beyond it, frame by frame.
    std::vector<double> returned;
    for (int i = 0; i < 15; ++i)
        returned.push_back (time.frame (frame, false));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (returned[(size_t) i], 0.0) << i;
    EXPECT_NEAR (returned[12], 10.0, 1.0e-9);
    EXPECT_NEAR (returned[14], 10.0, 1.0e-9);
    EXPECT_EQ (time.silentMs(), returned.back());

    // A frame that straddles the end of the wait falls by its part beyond it only.
    QfMeterTime straddle;
    straddle.prepare (48000.0, 64);
    straddle.frame (10.0, true);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (straddle.frame (10.0, false), 0.0);
    EXPECT_NEAR (straddle.frame (30.0, false), 20.0, 1.0e-9);

    // Audio again: still at once.
    EXPECT_EQ (straddle.frame (16.0, true), 0.0);
    EXPECT_EQ (straddle.getQuietMs(), 0.0);

    // Broken elapsed times count as none.
    EXPECT_EQ (straddle.frame (std::numeric_limits<double>::quiet_NaN(), false), 0.0);
    EXPECT_EQ (straddle.frame (-50.0, false), 0.0);
}
