#include "NeedleRig.h"

namespace
{
constexpr double tickMs = 1000.0 / 60.0;
constexpr int hop = 800; // 1/60 s at 48 kHz

// A face fed as its page feeds it at 48 kHz and 60 frames a second: per frame one hop of audio, then the frame
// with no time of its own, since the hop carries it.
struct HopFed
{
    VN2_DbfsMeterComponent face;

    explicit HopFed (float peak = 0.0f)
    {
        face.setSampleRate (48000.0);
        if (peak > 0.0f)
            frame (peak);
    }

    void frame (float peak = 0.0f)
    {
        auto window = windowOf ({ peak }, hop);
        face.setVuLevel (window, 0, hop);
        face.updateMeterWithBalistic (0.0);
    }

    std::vector<float> frames (int count)
    {
        std::vector<float> shown;
        for (int i = 0; i < count; ++i)
        {
            frame();
            shown.push_back (face.levelDb);
        }
        return shown;
    }
};
} // namespace

TEST (DbfsFace, OnePeakFallsByHopsOfAudio)
{
    HopFed rig (1.0f);
    std::vector<float> shown { rig.face.levelDb };
    const auto rest = rig.frames (129);
    shown.insert (shown.end(), rest.begin(), rest.end());
    EXPECT_EQ (shown[0], 0.0f) << "the peak on the frame of its hop";

    const auto firstBelow = std::find_if (shown.begin(), shown.end(), [] (float v) { return v < -10.0f; }) - shown.begin() + 1;
    EXPECT_EQ (firstBelow, 19);
    EXPECT_GT (std::abs (shown[123] + 40.0f), 0.001f) << "frame 124 is not there yet";
    for (size_t i = 124; i < shown.size(); ++i)
        EXPECT_NEAR (shown[i], -40.0f, 0.001f) << "frame " << i + 1;
}

TEST (DbfsFace, TheHoldStandsOneSecondOfAudioThenFallsAndTheReadOutEndsAtMinusInfinity)
{
    HopFed rig (1.0f);
    std::vector<float> hold;
    for (int i = 0; i < 60 * 6; ++i)
    {
        rig.frame();
        hold.push_back (rig.face.getHoldDb());
    }
    EXPECT_EQ (hold[59], 0.0f) << "one second after the peak's hop";
    EXPECT_LT (hold[60], 0.0f);

    EXPECT_LT (rig.face.getHoldTextDb(), -170.0f);
    EXPECT_EQ (VN2_DbfsMeterComponent::readOut (rig.face.getHoldTextDb()), "-inf");
    EXPECT_NEAR (rig.face.getHoldDb(), -40.0f, 0.001f) << "the needle stops at the scale's end";
}

TEST (DbfsFace, SilenceGivenAsTimeFallsLikeSilentAudio)
{
    // Once the host has stopped the page gives the face time instead of hops: at one step a frame the needle
    // and the hold move exactly as on silent audio.
    HopFed audio (1.0f), time (1.0f);
    for (int i = 0; i < 150; ++i)
    {
        audio.frame();
        time.face.updateMeterWithBalistic (tickMs);
        ASSERT_EQ (time.face.levelDb, audio.face.levelDb) << i;
        ASSERT_EQ (time.face.getHoldDb(), audio.face.getHoldDb()) << i;
    }

    // A slower display takes several steps a frame and shows the highest of them.
    HopFed slow (1.0f);
    slow.face.updateMeterWithBalistic (4.0 * tickMs);
    const auto frame1 = slow.face.levelDb;
    HopFed reference (1.0f);
    reference.frame();
    EXPECT_EQ (frame1, reference.face.levelDb) << "the first of its four steps";
}

TEST (DbfsFace, AHigherPeakDuringTheHoldRestartsIt)
{
    HopFed rig (0.5f);
    rig.frames (40);
    rig.frame (1.0f);
    rig.frames (59);
    EXPECT_EQ (rig.face.getHoldDb(), 0.0f) << "held anew";

    // A lower peak while the target is still above it changes nothing.
    HopFed lower (1.0f);
    lower.frames (1);
    const auto before = lower.face.levelDb;
    lower.frame (0.1f);
    EXPECT_LT (lower.face.levelDb, before);
    EXPECT_GT (lower.face.levelDb, -20.0f);
}

TEST (DbfsFace, ResetOfASoftwareFedFaceExpiresTheHolds)
{
    HopFed rig (1.0f);
    rig.face.triggerReset();
    // Between two host blocks a frame has no audio: it still draws the targets, not the needles at rest.
    rig.face.updateMeterWithBalistic (0.0);
    EXPECT_GT (rig.face.levelDb, -1.0f);
    rig.frame();
    EXPECT_LT (rig.face.levelDb, 0.0f) << "the target was kept and keeps falling";
    EXPECT_GT (rig.face.levelDb, -1.0f);
    EXPECT_EQ (rig.face.getHoldDb(), 0.0f) << "the target as it stood";
    rig.frame();
    EXPECT_LT (rig.face.getHoldDb(), 0.0f) << "falls at once, no second of hold";
}

TEST (DbfsFace, ReadOutTexts)
{
    const std::pair<float, const char*> cases[] = {
        { 3.24f, "+3.2" }, { -12.0f, "-12.0" }, { 0.0f, "-0.0" }, { 0.04f, "+0.0" }, { -171.0f, "-inf" },
        { -170.0f, "-170.0" }, { 171.0f, "+inf" }, { std::numeric_limits<float>::quiet_NaN(), "-inf" },
    };
    for (const auto& [db, text] : cases)
        EXPECT_EQ (VN2_DbfsMeterComponent::readOut (db), text) << db;
}

TEST (DbfsFace, HardwareValuesMoveTheNeedlesAtOnce)
{
    VN2_DbfsMeterComponent face;
    face.setSize (380, 228);
    face.setPeakHold (-3.0f);
    face.setRmsLevel (-12.0f);
    face.levelDb = -6.0f;
    face.updateMeter();

    const auto angle = [] (float db) { return -0.797964573f + (db + 40.0f) * 1.62420344f / 46.0f; };
    EXPECT_NEAR (face.getHoldAngle(), angle (-3.0f), 1.0e-6f);
    EXPECT_NEAR (face.getRmsAngle(), angle (-12.0f), 1.0e-6f);
    EXPECT_NEAR (face.getNeedleAngle(), angle (-6.0f), 1.0e-6f);
    EXPECT_EQ (face.getHoldTextDb(), -3.0f);
    EXPECT_EQ (face.getRmsTextDb(), -12.0f);

    // Many frames of updateMeter alone: nothing falls.
    for (int i = 0; i < 100; ++i)
        face.updateMeter();
    EXPECT_EQ (face.levelDb, -6.0f);
    EXPECT_EQ (face.getHoldDb(), -3.0f);

    // Out of range and broken values.
    const std::pair<float, float> writes[] = { { 20.0f, 0.82623893f },
                                              { -100.0f, -0.797964573f },
                                              { std::numeric_limits<float>::quiet_NaN(), -0.797964573f },
                                              { std::numeric_limits<float>::infinity(), -0.797964573f } };
    for (const auto& [db, expected] : writes)
    {
        face.levelDb = db;
        face.setPeakHold (db);
        face.updateMeter();
        EXPECT_NEAR (face.getNeedleAngle(), expected, 1.0e-6f) << db;
        EXPECT_TRUE (std::isfinite (face.getHoldAngle()));
    }
    EXPECT_EQ (face.levelDb, VN2_AnalogMeterInterface::noValueDb);

    face.triggerReset();
    face.updateMeter();
    EXPECT_EQ (face.levelDb, VN2_AnalogMeterInterface::noValueDb);
    EXPECT_EQ (face.getHoldDb(), VN2_AnalogMeterInterface::noValueDb);
}

TEST (DbfsFace, WindowsWithoutTheChannelOrWithFewerSamplesReadWhatTheyHave)
{
    struct Case
    {
        const char* name;
        int channel, numSamples;
        bool clear;
        float expectedDb;
    };
    const Case cases[] = {
        { "missing channel", 5, 800, false, -180.0f },
        { "negative channel", -1, 800, false, -180.0f },
        { "more samples than the window", 0, 100000, false, 0.0f },
        { "flagged clear", 0, 800, true, -180.0f },
        { "no samples", 0, 0, false, -180.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VN2_DbfsMeterComponent face;
        auto window = windowOf ({ 1.0f, 0.0f, 0.0f }, 400);
        if (c.clear)
            window.clear();
        face.setVuLevel (window, c.channel, c.numSamples);
        face.updateMeterWithBalistic (tickMs);
        EXPECT_NEAR (face.levelDb, c.expectedDb, 1.0e-4f);
        EXPECT_TRUE (std::isfinite (face.getNeedleAngle()));
    }
}
