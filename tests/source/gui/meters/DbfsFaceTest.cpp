#include "NeedleRig.h"

#include <random>

namespace
{
constexpr double tickMs = 1000.0 / 60.0;

// A face that was handed one peak of the level, then frames of the given lengths.
struct PeakThenFrames
{
    VN2_DbfsMeterComponent face;

    explicit PeakThenFrames (float peak)
    {
        auto window = windowOf ({ peak });
        face.setVuLevel (window, 0, 800);
    }
};

// Frame lengths that add up to every 1/6 s exactly, for `sixths` sixths.
std::vector<std::vector<double>> framesPerSixth (const std::string& kind, int sixths)
{
    std::vector<std::vector<double>> out ((size_t) sixths);
    std::mt19937 random (7);
    for (auto& frames : out)
    {
        if (kind == "jitter")
        {
            double left = 1000.0 / 6.0;
            std::uniform_real_distribution<double> length (2.0, 31.0);
            while (left > 31.0)
            {
                const auto ms = length (random);
                frames.push_back (ms);
                left -= ms;
            }
            frames.push_back (left);
        }
        else
        {
            const auto hz = std::stod (kind);
            const auto count = (int) std::llround (hz / 6.0);
            frames.assign ((size_t) count, 1000.0 / hz);
        }
    }
    return out;
}
} // namespace

TEST (DbfsFace, ReadsTheSamplePeakOfTheNewestHop)
{
    NeedleRig<VN2_DbfsMeterComponent> rig;
    const auto hop = rig.processor.hopSize;
    ASSERT_EQ (hop, 800);

    // One sample of 0.5 in the hop that the frame takes.
    const auto oneSample = [hop] (int c, double t) { return c == 0 && std::llround (t * 48000.0) == hop / 2 ? 0.5f : 0.0f; };
    rig.frameAt (1.0 / 60.0, oneSample);
    EXPECT_NEAR (rig.faces[0].levelDb, -6.0206f, 0.001f);
    EXPECT_LE (rig.faces[1].levelDb, -180.0f) << "the other channel's face saw silence";

    NeedleRig<VN2_DbfsMeterComponent> toneRig;
    toneRig.run (0.5, tickMs, sine (997.0));
    EXPECT_NEAR (toneRig.faces[0].levelDb, 0.0f, 0.02f);
    EXPECT_NEAR (toneRig.faces[0].getRmsDb(), -3.0103f, 0.02f);
}

TEST (DbfsFace, OnePeakFallsByFramesAtSixtyHertz)
{
    PeakThenFrames rig (1.0f);
    std::vector<float> shown;
    for (int frame = 1; frame <= 130; ++frame)
    {
        rig.face.updateMeterWithBalistic (tickMs);
        shown.push_back (rig.face.levelDb);
    }

    EXPECT_EQ (shown[0], 0.0f);
    const auto firstBelow = std::find_if (shown.begin(), shown.end(), [] (float v) { return v < -10.0f; }) - shown.begin() + 1;
    EXPECT_EQ (firstBelow, 19);
    EXPECT_GT (std::abs (shown[123] + 40.0f), 0.001f) << "frame 124 is not there yet";
    for (size_t i = 124; i < shown.size(); ++i)
        EXPECT_NEAR (shown[i], -40.0f, 0.001f) << "frame " << i + 1;
}

TEST (DbfsFace, EveryFrameRateShowsTheSameFallAndHoldAtTheSameTimes)
{
    constexpr int sixths = 15; // 2.5 s
    std::vector<float> level60, hold60, text60;
    {
        PeakThenFrames reference (1.0f);
        for (const auto& frames : framesPerSixth ("60", sixths))
        {
            for (auto ms : frames)
                reference.face.updateMeterWithBalistic (ms);
            level60.push_back (reference.face.levelDb);
            hold60.push_back (reference.face.getHoldDb());
            text60.push_back (reference.face.getHoldTextDb());
        }
    }

    // The hold stands for one second, then falls; the read-out goes on past the scale towards -inf.
    EXPECT_EQ (hold60[5], 0.0f) << "1.0 s";
    EXPECT_LT (hold60[7], 0.0f) << "1.17 s";
    EXPECT_LT (text60.back(), -40.0f);

    for (const auto* kind : { "30", "120", "144", "jitter" })
    {
        SCOPED_TRACE (kind);
        PeakThenFrames rig (1.0f);
        bool first = true;
        int sixth = 0;
        for (const auto& frames : framesPerSixth (kind, sixths))
        {
            for (auto ms : frames)
            {
                rig.face.updateMeterWithBalistic (ms);
                // A frame owing at most one step shows the new peak itself.
                if (std::exchange (first, false) && ms <= tickMs)
                    EXPECT_EQ (rig.face.levelDb, 0.0f) << "a new peak shows on its first frame";
            }
            EXPECT_NEAR (rig.face.levelDb, level60[(size_t) sixth], 1.0e-4f) << "at " << (sixth + 1) << "/6 s";
            EXPECT_NEAR (rig.face.getHoldDb(), hold60[(size_t) sixth], 1.0e-4f);
            EXPECT_NEAR (rig.face.getHoldTextDb(), text60[(size_t) sixth], 1.0e-4f);
            ++sixth;
        }
    }
}

TEST (DbfsFace, PeakReadOutEndsAtMinusInfinity)
{
    PeakThenFrames rig (1.0f);
    for (int frame = 0; frame < 60 * 6; ++frame)
        rig.face.updateMeterWithBalistic (tickMs);

    EXPECT_LT (rig.face.getHoldTextDb(), -170.0f);
    EXPECT_EQ (VN2_DbfsMeterComponent::readOut (rig.face.getHoldTextDb()), "-inf");
    EXPECT_NEAR (rig.face.getHoldDb(), -40.0f, 0.001f) << "the needle stops at the scale's end";
}

TEST (DbfsFace, AHigherPeakDuringTheHoldRestartsIt)
{
    PeakThenFrames rig (0.5f);
    for (int frame = 0; frame < 40; ++frame)
        rig.face.updateMeterWithBalistic (tickMs);

    auto louder = windowOf ({ 1.0f });
    rig.face.setVuLevel (louder, 0, 800);
    for (int frame = 0; frame < 59; ++frame)
        rig.face.updateMeterWithBalistic (tickMs);
    EXPECT_EQ (rig.face.getHoldDb(), 0.0f) << "held anew";

    // A lower peak while the target is still above it changes nothing.
    PeakThenFrames lower (1.0f);
    lower.face.updateMeterWithBalistic (tickMs);
    lower.face.updateMeterWithBalistic (tickMs);
    const auto before = lower.face.levelDb;
    auto quieter = windowOf ({ 0.1f });
    lower.face.setVuLevel (quieter, 0, 800);
    lower.face.updateMeterWithBalistic (tickMs);
    EXPECT_LT (lower.face.levelDb, before);
    EXPECT_GT (lower.face.levelDb, -20.0f);
}

TEST (DbfsFace, RmsNeedleReadsTheThreeHundredMillisecondWindow)
{
    const std::pair<const char*, Signal> bursts[] = {
        { "sine at 0 dBFS", burst (sine (997.0), 0.1, 0.2) },
        { "full-scale DC", burst ([] (int, double) { return 1.0f; }, 0.1, 0.2) },
    };
    const float expected[] = { -7.78f, -4.77f };

    for (size_t i = 0; i < std::size (bursts); ++i)
    {
        SCOPED_TRACE (bursts[i].first);
        NeedleRig<VN2_DbfsMeterComponent> rig;
        float peakRms = -200.0f, peakText = -200.0f;
        for (int frame = 1; frame <= 60; ++frame)
        {
            rig.frameAt (frame / 60.0, bursts[i].second);
            peakRms = juce::jmax (peakRms, rig.faces[0].getRmsDb());
            peakText = juce::jmax (peakText, rig.faces[0].getRmsTextDb());
        }
        EXPECT_NEAR (peakRms, expected[i], 0.05f);
        EXPECT_EQ (peakText, peakRms);
    }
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

TEST (DbfsFace, ResetOfASoftwareFedFaceExpiresTheHolds)
{
    PeakThenFrames rig (1.0f);
    rig.face.updateMeterWithBalistic (tickMs);
    rig.face.triggerReset();
    rig.face.updateMeterWithBalistic (tickMs);
    EXPECT_LT (rig.face.levelDb, 0.0f) << "the target was kept and keeps falling";
    EXPECT_GT (rig.face.levelDb, -1.0f);
    EXPECT_EQ (rig.face.getHoldDb(), 0.0f) << "the target as it stood";
    rig.face.updateMeterWithBalistic (tickMs);
    EXPECT_LT (rig.face.getHoldDb(), 0.0f) << "falls at once, no second of hold";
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
