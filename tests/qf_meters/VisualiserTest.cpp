#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"

#include <thread>

namespace
{
// A prepared processor with a face that is showing.
template <typename Processor>
struct ShownFace
{
    explicit ShownFace (int blockSize = 512)
    {
        p.prepareToPlay (48000.0, blockSize, 2);
        face.setVisible (true);
    }

    Processor p;
    RecordingVisualiser face { p };
    RampSource ramp { 4096 };
};
} // namespace

TEST (Visualiser, PullsOnlyWhileVisible)
{
    QF_RmsProcessor p;
    p.prepareToPlay (48000.0, 512, 2);
    RecordingVisualiser face (p);
    RampSource ramp (800);

    EXPECT_FALSE (face.frames->isAttached()); // components start hidden
    p.addBuffer (ramp.next (800));
    face.frameAt (10.0);
    EXPECT_EQ (face.hopsSeen, 0);
    EXPECT_TRUE (face.elapsed.empty());

    face.setVisible (true);
    ASSERT_TRUE (face.frames->isAttached());
    face.frameAt (20.0);
    EXPECT_EQ (face.hopsSeen, 1);
    EXPECT_EQ (face.elapsed.size(), 1u);

    face.setVisible (false);
    EXPECT_FALSE (face.frames->isAttached());
}

TEST (Visualiser, A120HzDisplayGetsAHopEveryOtherFrameAndTheTimeOfEveryFrame)
{
    ShownFace<QF_RmsProcessor> rig (400);
    auto& [p, face, ramp] = rig;

    std::vector<int> hopsPerFrame;
    for (int frame = 1; frame <= 12; ++frame)
    {
        p.addBuffer (ramp.next (400)); // 1/120 s of audio per frame
        const auto before = face.hopsSeen;
        face.frameAt (frame * 1000.0 / 120.0);
        hopsPerFrame.push_back (face.hopsSeen - before);
    }

    EXPECT_EQ (hopsPerFrame, (std::vector<int> { 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 }));
    ASSERT_EQ (face.elapsed.size(), 12u);
    for (auto ms : face.elapsed)
        EXPECT_NEAR (ms, 8.333, 0.001);
}

TEST (Visualiser, TheFirstFrameAfterBecomingVisibleGetsOnlyTheTimeSinceThen)
{
    QF_RmsProcessor p;
    RecordingVisualiser face (p);

    face.clockMs = 1000.0;
    face.setVisible (true);
    face.frameAt (1016.0);
    face.setVisible (false);

    face.clockMs = 5000.0;
    face.setVisible (true);
    face.frameAt (5004.0);
    face.frameAt (5020.0);

    EXPECT_EQ (face.elapsed, (std::vector<double> { 16.0, 4.0, 16.0 }));
}

TEST (Visualiser, AFrameGivesSilenceTimeOnlyOnceAPreparedBlockAndTwoFramesWentWithoutAHop)
{
    ShownFace<QF_RmsProcessor> rig (9000); // 187.5 ms blocks
    auto& [p, face, ramp] = rig;

    // A block every twelfth 60 Hz frame: the frames between wait for it, they do not fall.
    double t = 0.0;
    for (int frame = 0; frame < 48; ++frame)
    {
        if (frame % 12 == 0)
            p.addBuffer (ramp.next (9000));
        face.frameAt (t += 1000.0 / 60.0);
    }
    for (auto ms : face.silent)
        ASSERT_EQ (ms, 0.0);

    // The host stopped after the last block: a block and two frames of waiting (220.8 ms), then the time beyond.
    face.silent.clear();
    for (int frame = 0; frame < 20; ++frame)
        face.frameAt (t += 1000.0 / 60.0);
    const auto firstFalling = std::find_if (face.silent.begin(), face.silent.end(), [] (double ms) { return ms > 0.0; });
    ASSERT_NE (firstFalling, face.silent.end());
    // Counted from the last frame that took hops, eleven frames before these.
    EXPECT_EQ (firstFalling - face.silent.begin() + 12, 14) << "the first frame beyond the wait";
    EXPECT_NEAR (*firstFalling, 14.0 * 1000.0 / 60.0 - 220.0 - 5.0 / 6.0, 1.0e-9);
    EXPECT_NEAR (face.silent.back(), 1000.0 / 60.0, 1.0e-9);
}

TEST (Visualiser, ASlowDisplayOrMissedFramesGetEveryHopInOrder)
{
    ShownFace<QF_KMeterProcessor> rig;
    auto& [p, face, ramp] = rig;

    // The K-meter panel takes its peak from the newest hop, so it must see each hop, not just the last one.
    std::vector<float> hopEnds;
    face.onHop = [&] (juce::AudioBuffer<float>& window) { hopEnds.push_back (window.getSample (0, p.windowLength - 1)); };

    for (int block = 0; block < 6; ++block) // 3072 samples: 3 hops and a bit, no frame in between
        p.addBuffer (ramp.next (512));
    face.frameAt (50.0);
    EXPECT_EQ (hopEnds, (std::vector<float> { 800.0f, 1600.0f, 2400.0f }));
    EXPECT_EQ (face.elapsed.size(), 1u);
}

TEST (Visualiser, EachVisualiserUnregistersOnlyItself)
{
    QF_RmsProcessor p;
    auto first = std::make_unique<RecordingVisualiser> (p);
    auto second = std::make_unique<RecordingVisualiser> (p);
    EXPECT_EQ (p.getNumVisualisers(), 2);

    p.prepareToPlay (44100.0, 256, 2);
    ASSERT_EQ (first->preparations.size(), 1u);
    ASSERT_EQ (second->preparations.size(), 1u);
    EXPECT_EQ (first->preparations[0].sampleRate, 44100.0);
    EXPECT_EQ (first->preparations[0].blockSize, 256);
    EXPECT_EQ (first->preparations[0].channelCount, 2);

    // Whichever goes first, the other one still hears preparations.
    second.reset();
    p.prepareToPlay (48000.0, 512, 1);
    ASSERT_EQ (first->preparations.size(), 2u);
    EXPECT_EQ (first->preparations[1].sampleRate, 48000.0);

    auto third = std::make_unique<RecordingVisualiser> (p);
    first.reset();
    p.prepareToPlay (96000.0, 64, 2);
    EXPECT_EQ (third->preparations.size(), 1u);

    third.reset();
    EXPECT_EQ (p.getNumVisualisers(), 0);
    p.prepareToPlay (48000.0, 512, 2); // nobody left to call
}

TEST (Visualiser, AFrameDuringPreparationIsSkippedNotWaitedFor)
{
    ShownFace<QF_RmsProcessor> rig;
    auto& [p, face, ramp] = rig;
    p.addBuffer (ramp.next (800));

    juce::WaitableEvent insidePreparation, mayFinish;
    face.onPrepare = [&]
    {
        insidePreparation.signal();
        mayFinish.wait();
    };

    std::thread host ([&] { p.prepareToPlay (44100.0, 512, 2); });
    ASSERT_TRUE (insidePreparation.wait (10000));

    face.frameAt (16.0); // the preparation holds the processor: no pull, no paint
    EXPECT_EQ (face.hopsSeen, 0);
    EXPECT_TRUE (face.elapsed.empty());

    mayFinish.signal();
    host.join();
    face.onPrepare = nullptr;

    p.addBuffer (ramp.next (735));
    face.frameAt (33.0);
    EXPECT_EQ (face.hopsSeen, 1);
    EXPECT_EQ (face.elapsed, (std::vector<double> { 33.0 })); // the skipped frame's time is not lost
}
