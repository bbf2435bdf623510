#include "FftTestRig.h"

namespace
{
    constexpr double rate = 44100.0;
}

TEST (FftEngine, BlocksOf512GiveTheFirstFrameAfterTheSecondBlockThenOnePer1024Samples)
{
    FftTestRig rig (rate, 2048);
    std::vector<int> blocksWithFrame;

    for (int block = 1; block <= 10; ++block)
        if (rig.feed (512) > 0)
            blocksWithFrame.push_back (block);

    EXPECT_EQ (blocksWithFrame, (std::vector<int> { 2, 4, 6, 8, 10 }));
}

TEST (FftEngine, TransformsOnlyWhenTheDisplayTookThePreviousFrame)
{
    FftTestRig rig (rate, 2048);
    rig.feed (2048);

    // Nobody takes frames: the windows keep filling but the one published frame waits.
    for (int i = 0; i < 8; ++i)
    {
        rig.engine.addBufferSet (rig.blocks.data(), 512);
        EXPECT_LE (rig.drain(), 1);
    }

    EXPECT_TRUE (rig.pull());
    EXPECT_FALSE (rig.pull());
}

TEST (FftEngine, AnInactiveEngineReceivesSilenceAndShowsItAfterSwitchingOn)
{
    FftTestRig rig (rate, 2048);
    rig.engine.setActive (false);
    rig.engine.timerCallback();
    ASSERT_FALSE (rig.engine.isActive());

    const FftTestRig::Tone tone { rig.binFrequency (100) };

    // The tone goes in while inactive: the FIFO holds zeros, which the engine shows once it runs again.
    for (int i = 0; i < 512; ++i)
        rig.blocks[0].setSample (0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * tone.frequency * i / rate));

    for (int i = 0; i < 4; ++i)
        rig.engine.addBufferSet (rig.blocks.data(), 512);

    rig.engine.setActive (true);
    rig.engine.timerCallback();
    rig.drain();
    ASSERT_TRUE (rig.pull());
    EXPECT_TRUE (rig.channelIsOnFloor (0));

    rig.feed (4096, { tone });
    EXPECT_NEAR (rig.levelDb (100), 0.0f, 0.05f);
}

TEST (FftEngine, ChangingTheSizeWhileRunningRebuildsWindowsHopAndStores)
{
    FftTestRig rig (rate, 2048);
    rig.feed (4096);

    rig.engine.setFftSize (4096);
    rig.engine.timerCallback();
    EXPECT_TRUE (rig.engine.isReconfigurationPending()) << "applied before every side paused";

    rig.feed (512);
    rig.engine.timerCallback();
    ASSERT_FALSE (rig.engine.isReconfigurationPending());

    EXPECT_EQ (rig.engine.getTransformSize(), 4096);
    EXPECT_EQ (rig.engine.getHopSize(), 2048);
    EXPECT_EQ (rig.engine.getWindowWritePosition (0), 0);
    EXPECT_EQ (rig.engine.getWindowWritePosition (1), 2048);
    EXPECT_EQ (rig.engine.getCurrentFrame()[0].getNumSamples(), 2 * 4096);
    EXPECT_EQ (rig.builder.binSlotCount.load(), 4096 / 2 + 2);

    EXPECT_EQ (rig.feed (1536), 0);
    EXPECT_EQ (rig.feed (512), 1);
}

TEST (FftEngine, TwoChangesBeforeTheNextTickAreAppliedByOnePass)
{
    FftTestRig rig (rate, 2048);
    rig.engine.setFftSize (1024);
    rig.engine.setOverlap (4);
    rig.feed (512);
    rig.engine.timerCallback();

    EXPECT_FALSE (rig.engine.isReconfigurationPending());
    EXPECT_FALSE (rig.engine.isTimerRunning());
    EXPECT_EQ (rig.engine.getTransformSize(), 1024);
    EXPECT_EQ (rig.engine.getHopSize(), 256);
    EXPECT_EQ (rig.engine.getFifoCapacity(), 1024);
}

TEST (FftEngine, SizesSnapToAPowerOfTwoWithinTheAnalysersRange)
{
    const std::vector<std::pair<int, int>> cases { { 512, 512 }, { 700, 512 }, { 1500, 2048 }, { 3000, 4096 },
                                                   { 8192, 8192 }, { 10000, 8192 }, { 12000, 2048 }, { 100, 2048 }, { 16384, 2048 },
                                                   { 0, 2048 }, { -4, 2048 } };

    QfFftProcessor engine (QfFftProcessor::Worker::caller);

    for (const auto& [requested, expected] : cases)
    {
        SCOPED_TRACE (requested);
        engine.setFftSize (requested);
        EXPECT_EQ (engine.getFftSize(), expected);
    }
}

TEST (FftEngine, WithoutBufferSetsTheEngineStaysPausedAndSettingsOnlyCollect)
{
    QfFftProcessor engine (QfFftProcessor::Worker::caller);
    engine.prepareToPlay (rate, QfFftBufferSetLayout ((int) rate, 512));
    engine.setFftSize (4096);
    engine.setActive (true);

    EXPECT_FALSE (engine.isPrepared());
    EXPECT_FALSE (engine.isTimerRunning());
    EXPECT_EQ (engine.getFftSize(), 4096);
    EXPECT_EQ (engine.runPass(), QfFftProcessor::PassResult::paused);
}

TEST (FftEngine, TheWindowTableIsBlackmanHarrisScaledToSumN)
{
    FftTestRig rig (rate, 1024);
    const auto& table = rig.engine.getWindowTable();
    ASSERT_EQ (table.size(), 1024u);

    const double n = 1024.0;
    const auto raw = [n] (int i)
    {
        const double a = 2.0 * juce::MathConstants<double>::pi * i / (n - 1.0);
        return 0.35875 - 0.48829 * std::cos (a) + 0.14128 * std::cos (2 * a) - 0.01168 * std::cos (3 * a);
    };

    double rawSum = 0.0, sum = 0.0;

    for (int i = 0; i < 1024; ++i)
    {
        rawSum += raw (i);
        sum += table[(size_t) i];
    }

    EXPECT_NEAR (sum, n, 1e-2);

    for (int i : { 0, 100, 511, 900 })
        EXPECT_NEAR (table[(size_t) i], raw (i) * n / rawSum, 1e-5);
}

//==============================================================================
TEST (FftEngine, TheChartFallsToTheFloorAfterTheIdleTimeAndTheWindowsStartEmpty)
{
    FftTestRig rig (rate, 2048);
    const FftTestRig::Tone tone { rig.binFrequency (64) };
    rig.feed (8192, { tone });
    ASSERT_NEAR (rig.levelDb (64), 0.0f, 0.05f);

    // 2048 points at 44.1 kHz: three hops are 70 ms, so the 200 ms minimum holds.
    EXPECT_DOUBLE_EQ (rig.engine.getIdleClearMilliseconds(), 200.0);

    rig.nowMs += 199.0;
    rig.pull();
    EXPECT_FALSE (rig.channelIsOnFloor (0));

    rig.nowMs += 1.0;
    rig.pull();
    EXPECT_TRUE (rig.channelIsOnFloor (0));

    // The FFT side empties its windows on its next pass: the next frame holds only one new hop of the tone.
    rig.drain();
    ASSERT_EQ (rig.feed (1024, { tone }), 1);
    EXPECT_LT (rig.levelDb (64), -3.0f);
}

TEST (FftEngine, AnIdleClearWaitsThreeHopsForLongWindows)
{
    FftTestRig rig (rate, 8192);
    EXPECT_NEAR (rig.engine.getIdleClearMilliseconds(), 3000.0 * 4096 / rate, 1e-9);
}

TEST (FftEngine, An8192PointEngineAtA144HzDisplayNeverShowsAHalfEmptyWindow)
{
    FftTestRig rig (rate, 8192);
    const FftTestRig::Tone tone { rig.binFrequency (400) };
    const double frameMs = 1000.0 / 144.0;
    double samplesOwed = 0.0;
    int framesSeen = 0;

    for (int displayFrame = 0; displayFrame < 3 * 144; ++displayFrame)
    {
        rig.nowMs += frameMs;
        samplesOwed += rate / 144.0;
        const int n = (int) samplesOwed;
        samplesOwed -= n;

        if (rig.feed (n, { tone }) == 0)
            continue;

        // The first two frames are still filling from the empty start.
        if (++framesSeen > 2)
        {
            SCOPED_TRACE (displayFrame);
            ASSERT_NEAR (rig.levelDb (400), 0.0f, 0.05f);
        }
    }

    EXPECT_GT (framesSeen, 25);
}

//==============================================================================
TEST (FftEngine, AfterADetachAttachingAgainDoesNotResumeUntilASettingChanges)
{
    FftTestRig rig (rate, 2048);
    rig.feed (4096);

    rig.engine.attachFftPathBuilder (nullptr);
    EXPECT_EQ (rig.engine.getAttachedBuilder(), nullptr);
    EXPECT_FALSE (rig.engine.isWorkerRunning());

    rig.builder.updateBounds();
    ASSERT_EQ (rig.engine.getAttachedBuilder(), &rig.builder);
    EXPECT_TRUE (rig.engine.isGuiPaused());
    EXPECT_EQ (rig.engine.runPass(), QfFftProcessor::PassResult::paused);
    EXPECT_EQ (rig.feed (4096), 0);

    rig.engine.setFftSize (2048);
    rig.feed (512);
    rig.engine.timerCallback();
    EXPECT_FALSE (rig.engine.isGuiPaused());
    EXPECT_GT (rig.feed (4096), 0);
}

TEST (FftEngine, ItsOwnThreadRunsOnlyWhileActiveWithABuilderAndADetachJoinsIt)
{
    QfFftProcessor engine;
    EXPECT_EQ (engine.getThreadName(), juce::String ("QF FFT thread"));

    QfFftBufferSetLayout layout ((int) rate, 512);
    layout.appendLayout (true, 2);
    engine.prepareToPlay (rate, layout);
    engine.setActive (true);
    engine.timerCallback();
    EXPECT_FALSE (engine.isThreadRunning()) << "no builder attached yet";

    {
        QfFftChartBuilder builder (engine);
        builder.chartBounds = { 0.0f, 0.0f, 400.0f, 200.0f };
        builder.updateBounds();
        EXPECT_TRUE (engine.isThreadRunning());

        engine.attachFftPathBuilder (nullptr);
        EXPECT_FALSE (engine.isThreadRunning());

        builder.updateBounds();
        EXPECT_TRUE (engine.isThreadRunning());
    }

    EXPECT_FALSE (engine.isThreadRunning()) << "the builder's destructor detaches";

    engine.setActive (false);
    engine.timerCallback();
    EXPECT_FALSE (engine.isThreadRunning());
}

// A second engine fed by the first one's FFT side with its audio decimated by 8: a rig of its own on the
// follower's frames, pulled after every block as a view pulls both.
struct FollowerRig
{
    explicit FollowerRig (double sampleRate) : leader (sampleRate, 8192)
    {
        follower.setFftSize (8192);
        follower.setOverlap (4);
        follower.setClock ([this] { return leader.nowMs; });
        leader.engine.setDecimatedFollower (&follower, std::vector<QfHalfBandDecimator::StageDesign> (3, { 0.4f, -100.0f }));
        builder.setLevelRange (-140.0f, 0.0f);
        builder.chartBounds = leader.builder.chartBounds;
        builder.updateBounds();
        follower.setActive (true);
        leader.engine.timerCallback();
    }

    ~FollowerRig() { leader.engine.setDecimatedFollower (nullptr, {}); }

    // Returns the frames the first engine's display took.
    int play (double seconds, const std::vector<FftTestRig::Tone>& tones)
    {
        int frames = 0;
        for (int n = (int) (seconds * leader.sampleRate); n > 0; n -= leader.blockSize)
        {
            frames += leader.feed (leader.blockSize, tones);
            follower.pullGuiFrame();
        }
        return frames;
    }

    // The follower's loudest bin and its level.
    std::pair<int, float> loudest() const
    {
        const auto* y = follower.getCurrentFrame().front().getReadPointer (0);
        const auto bin = (int) (std::min_element (y, y + follower.getTransformSize() / 2) - y);
        const float range = builder.getMaxLevelDb() - builder.getMinLevelDb();
        return { bin, builder.getMaxLevelDb() - (y[bin] - builder.chartBounds.getY()) * range / builder.chartBounds.getHeight() };
    }

    FftTestRig leader;
    QfFftProcessor follower { QfFftProcessor::Worker::caller };
    QfFftChartBuilder builder { follower };
};

TEST (FftEngine, ADecimatedFollowerAnalysesTheFirstSetAtAnEighthOfTheRate)
{
    for (double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        FollowerRig rig (sampleRate);
        EXPECT_TRUE (rig.follower.isPrepared());
        EXPECT_EQ (rig.follower.getSampleRate(), sampleRate / 8.0);
        EXPECT_EQ (rig.follower.getTransformSize(), 8192);
        EXPECT_FALSE (rig.follower.isReconfigurationPending());

        // A 50 Hz tone lands on its bin of the finer spectrum at its level, give or take the window's scalloping.
        rig.play (2.0, { { 50.0, 0.5f } });
        const auto [bin, db] = rig.loudest();
        EXPECT_NEAR (bin, 50.0 / (sampleRate / 8.0 / 8192.0), 0.5);
        EXPECT_NEAR (db, -6.02f, 1.0f);

        // A tone that would fold onto 50 Hz is filtered out before the decimation: nothing above the window's
        // side lobes is left.
        rig.play (2.0, { { sampleRate / 8.0 - 50.0, 0.5f } });
        EXPECT_LT (rig.loudest().second, -100.0f);

        // A new preparation of the first engine prepares the follower for the new rate.
        QfFftBufferSetLayout layout (96000, 512);
        layout.appendLayout (true, 1);
        rig.leader.engine.prepareToPlay (96000.0, layout);
        EXPECT_EQ (rig.follower.getSampleRate(), 12000.0);
    }
}

TEST (FftEngine, ADetachedFollowerIsFedNoMore)
{
    FollowerRig rig (48000.0);
    rig.play (0.5, { { 50.0, 0.5f } });
    rig.leader.engine.setDecimatedFollower (nullptr, {});
    rig.leader.engine.timerCallback();
    const auto position = rig.follower.getWindowWritePosition (0);
    EXPECT_GT (rig.play (0.5, { { 50.0, 0.5f } }), 0);
    EXPECT_EQ (rig.follower.getWindowWritePosition (0), position);
}

TEST (FftEngine, AFollowersChartFallsToTheFloorWithItsLeaders)
{
    FollowerRig rig (48000.0);
    rig.play (2.0, { { 50.0, 0.5f } });
    ASSERT_GT (rig.follower.getIdleClearMilliseconds(), 3.0 * rig.leader.engine.getIdleClearMilliseconds());
    ASSERT_GT (rig.loudest().second, -10.0f);

    // Audio stops: the first engine's idle time passes, far short of the follower's own.
    rig.leader.nowMs += rig.leader.engine.getIdleClearMilliseconds() + 1.0;
    rig.leader.pull();
    EXPECT_TRUE (rig.leader.channelIsOnFloor (0));
    rig.follower.pullGuiFrame();
    const auto* y = rig.follower.getCurrentFrame().front().getReadPointer (0);
    EXPECT_TRUE (std::all_of (y, y + 4096, [&] (float v) { return v == rig.builder.floorY; }));
}
