/*
 * Checks the vectorscope view as driven through VScopeRig. It covers the hop, dot step and
 * smoothing filter at each sample rate, and the phase ruler marker against the sign agreement of
 * known signals. It covers where dots land for each stereo balance, how older groups fade, and the
 * idle padding when a frame brings no audio. It covers the marker's time constant, the cap on
 * catch-up after a stall, preparation taken up at the next frame, the layout, and host-thread
 * preparation racing frames. Tests read the view's members directly and sample rendered pictures
 * for colour.
 */
#include "VScopeRig.h"

#include <thread>

namespace
{
float newestDisplayCorrelationTarget (const VN2_VScopeComponent& view)
{
    // Maps the newest display correlation from [−1, 1] onto the marker's [0, 1] scale, clamped: 0
    // becomes 0.5 and −1 becomes 0.
    return juce::jlimit (0.0f, 1.0f, (view.displayCorrelation.newest() + 1.0f) / 2.0f);
}
} // namespace

TEST (VScopeView, TimingAndSmootherFollowTheSampleRate)
{
    struct Case
    {
        double rate;
        int hop, step;
    };

    // In every case the hop is twenty dot steps: 740 = 20 × 37, 800 = 20 × 40 and 1600 = 20 × 80.
    for (const auto& c : { Case { 44100.0, 740, 37 }, Case { 48000.0, 800, 40 }, Case { 96000.0, 1600, 80 } })
    {
        SCOPED_TRACE (c.rate);
        VScopeRig rig (c.rate);
        EXPECT_EQ (rig.view->hopLength, c.hop);
        EXPECT_EQ (rig.view->pointStep, c.step);

        const auto& v = *rig.view;
        // A biquad's gain at DC is H(1) = (b0 + b1 + b2) / (1 + a1 + a2). Unity means a constant
        // input passes through unchanged.
        const auto dcGain = (v.b0 + v.b1 + v.b2) / (1.0 + v.a1 + v.a2);
        EXPECT_NEAR (dcGain, 1.0, 0.001);
        // Stored as the single-precision values.
        EXPECT_EQ (v.b1, (double) (float) v.b1);
        EXPECT_EQ (v.a2, (double) (float) v.a2);
    }

    // An unprepared processor reports no rate: the view still has a usable hop.
    QF_VScopeProcessor unprepared;
    VN2_VScopeComponent view (unprepared);
    // These are the same values as the 44.1 kHz case above.
    EXPECT_EQ (view.hopLength, 740);
    EXPECT_EQ (view.pointStep, 37);
}

TEST (VScopeView, MarkerReadsTheSignAgreementOfTheRealProcessorsAudio)
{
    struct Case
    {
        const char* name;
        double rate;
        VScopeRig::Signal signal;
        float expected, tolerance;
    };

    // For two Gaussians of correlation ρ, sign(l)·sign(r) averages (2/π)·asin ρ. Mapped onto [0,
    // 1] that is 0.5 + asin(ρ)/π, so ρ = 0.5 gives 0.5 + 1/6 ≈ 0.667.
    const auto asinHalf = (1.0f + 2.0f / juce::MathConstants<float>::pi * std::asin (0.5f)) / 2.0f;
    // Silence has both channels at +0 and is expected to read as full agreement. A left-only sine
    // against a +0 right agrees half the time, so it reads 0.5.
    const Case cases[] = {
        { "in-phase noise", 48000.0, VScopeRig::noise (1.0), 1.0f, 0.02f },
        { "in-phase noise at 44.1 kHz", 44100.0, VScopeRig::noise (1.0), 1.0f, 0.02f },
        { "anti-phase noise", 48000.0, VScopeRig::noise (-1.0), 0.0f, 0.02f },
        { "anti-phase noise at 96 kHz", 96000.0, VScopeRig::noise (-1.0), 0.0f, 0.02f },
        { "noises of correlation 0.5", 48000.0, VScopeRig::noise (0.5), asinHalf, 0.03f },
        { "digital silence", 48000.0, VScopeRig::constant (0.0f, 0.0f), 1.0f, 0.02f },
        { "left only", 48000.0, VScopeRig::sine (997.0, 48000.0, 0.5f, 0.0f), 0.5f, 0.05f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VScopeRig rig (c.rate);
        // Two seconds at 60 frames a second lets the quarter-second marker settle.
        rig.run (2.0, 60.0, c.signal);
        EXPECT_NEAR (rig.marker(), c.expected, c.tolerance);
    }
}

TEST (VScopeView, IndependentNoisesKeepTheMarkerInTheMiddleThroughout)
{
    VScopeRig rig;
    float lowest = 1.0f, highest = 0.0f;
    // Two generators with different seeds, each used only for its left output, give independent
    // noises. The marker is sampled after every frame for ten seconds.
    auto left = VScopeRig::noise (0.0, 1), right = VScopeRig::noise (0.0, 2);
    rig.run (10.0, 60.0, [&] { return std::pair { left().first, right().first }; }, [&]
    {
        lowest = juce::jmin (lowest, rig.marker());
        highest = juce::jmax (highest, rig.marker());
    });
    EXPECT_GT (lowest, 0.45f);
    EXPECT_LT (highest, 0.55f);
}

TEST (VScopeView, DotsLieOnTheAxesThatTheirBalanceNames)
{
    struct Case
    {
        const char* name;
        float left, right;
        std::function<void (juce::Point<float>)> check;
    };

    // Half scale on both channels has magnitude √(0.5² + 0.5²) ≈ 0.707, which at radius 250 is ≈
    // 176.78 px straight up. One channel at 0.5 lies 125 px out along its 45° axis.
    const auto rho = 0.5f * std::sqrt (2.0f) * 250.0f;
    const Case cases[] = {
        { "mono on M", 0.5f, 0.5f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, 0.0f, 1.0e-3f);
              EXPECT_NEAR (p.y, -rho, 1.0e-2f);
          } },
        { "anti-phase, left positive, towards +S", 0.5f, -0.5f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, -rho, 1.0e-2f);
              EXPECT_NEAR (p.y, 0.0f, 1.0e-3f);
          } },
        { "anti-phase, left negative, towards -S", -0.5f, 0.5f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, rho, 1.0e-2f);
              EXPECT_NEAR (p.y, 0.0f, 1.0e-3f);
          } },
        { "left only on L", 0.5f, 0.0f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, -125.0f / std::sqrt (2.0f), 1.0e-2f);
              EXPECT_NEAR (p.y, p.x, 1.0e-3f);
          } },
        { "negative left only on L", -0.5f, 0.0f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, -125.0f / std::sqrt (2.0f), 1.0e-2f);
              EXPECT_NEAR (p.y, p.x, 1.0e-3f);
          } },
        { "right only on R", 0.0f, 0.5f, [&] (juce::Point<float> p)
          {
              EXPECT_NEAR (p.x, 125.0f / std::sqrt (2.0f), 1.0e-2f);
              EXPECT_NEAR (p.y, -p.x, 1.0e-3f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VScopeRig rig;
        rig.run (0.5, 60.0, VScopeRig::constant (c.left, c.right));
        const auto& display = rig.view->displayPoints;
        // The last 20 entries are the dots pushed by the final frame at 60 Hz.
        for (int k = display.size() - 20; k < display.size(); ++k)
            c.check (display.fromOldest (k));
    }

    // Mono at half scale draws its dots 176.8 above the centre, in the main colour on the ring around each.
    VScopeRig rig;
    rig.run (1.0, 60.0, VScopeRig::constant (0.5f, 0.5f));
    // Dot offsets are relative to the centre, with y growing downward, so −rho lies above it.
    const auto dot = rig.centre() + juce::Point<float> (0.0f, -rho);
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto picture = qf_test::render (*rig.view, scale);
        // Sampling 1.5 px off the dot's centre, to the right and upward, lands on the ring. The
        // tolerance of 40 allows for anti-aliasing.
        EXPECT_TRUE (colourNear (picture.at (dot + juce::Point<float> (1.5f, 0.0f)), VN2_Colours::Main_color, 40));
        EXPECT_TRUE (colourNear (picture.at (dot + juce::Point<float> (0.0f, -1.5f)), VN2_Colours::Main_color, 40));
        // Nothing halfway to the rim on either side: the dots are all on the axis.
        EXPECT_TRUE (colourNear (picture.at (dot + juce::Point<float> (40.0f, 0.0f)), juce::Colours::black, 2));
    }
}

TEST (VScopeView, AFrameWithoutAWindowPadsWithIdleEntriesAndAimsAtTheMiddle)
{
    VScopeRig rig;
    rig.run (1.0, 60.0, VScopeRig::constant (0.5f, 0.5f));
    // After mono audio the sign agreement is full, so the target sits at 1.
    EXPECT_NEAR (rig.view->phaseRuler.markerTarget, 1.0f, 0.01f);

    const auto writeBefore = rig.view->displayPoints.write;
    rig.frame (1000.0 / 60.0);
    const auto& display = rig.view->displayPoints;
    // Taking the difference modulo the ring size still counts 20 when the write index wraps.
    EXPECT_EQ ((display.write - writeBefore + display.size()) % display.size(), 20);
    for (int k = display.size() - 20; k < display.size(); ++k)
        EXPECT_EQ (display.fromOldest (k), rig.view->idlePoint);
    // The entry just before the padding is the last real mono dot, at −176.78.
    EXPECT_NEAR (display.fromOldest (display.size() - 21).y, -176.78f, 0.01f);
    EXPECT_FLOAT_EQ (rig.view->phaseRuler.markerTarget, 0.5f);
    EXPECT_FLOAT_EQ (newestDisplayCorrelationTarget (*rig.view), 0.5f);

    // A second of no audio fades every dot out: the half circle holds nothing but the graticule.
    rig.run (1.0, 60.0, {});
    const auto picture = qf_test::render (*rig.view);
    EXPECT_TRUE (colourNear (picture.at (rig.centre() + juce::Point<float> (1.5f, -176.8f)), juce::Colours::black, 2));
}

TEST (VScopeView, AtFourtyFourPointOneTheFewIdleEntriesDoNotPullTheMarker)
{
    // 735 samples a hop give 19 or 20 dots against the frame clock's 20: some frames end on an idle entry.
    VScopeRig rig (44100.0);
    int framesEndingIdle = 0;
    // Half a second of audio comes first, so the target has reached 1 before the per-frame checks
    // begin.
    rig.run (0.5, 60.0, VScopeRig::constant (0.5f, 0.5f));
    rig.run (3.0, 60.0, VScopeRig::constant (0.5f, 0.5f), [&]
    {
        if (rig.view->displayPoints.newest() == rig.view->idlePoint)
            ++framesEndingIdle;
        EXPECT_NEAR (rig.view->phaseRuler.markerTarget, 1.0f, 1.0e-3f);
    });
    EXPECT_NEAR (rig.marker(), 1.0f, 0.01f);
    // Over 180 frames, more than five must end on an idle entry, so the case under test really
    // occurs.
    EXPECT_GT (framesEndingIdle, 5);
}

TEST (VScopeView, GroupsFadeFromAlphaOneToOpaque)
{
    EXPECT_EQ (VN2_VScopeComponent::groupAlpha (0, 60), 1);
    EXPECT_EQ (VN2_VScopeComponent::groupAlpha (59, 60), 255);
    // The three points fit a step of 50/60 dB between neighbouring groups. Group 58 is
    // 255·10^(−50/1200) ≈ 232. Group 0, 59 steps down, is about 0.89, which rounds to 1.
    EXPECT_EQ (VN2_VScopeComponent::groupAlpha (58, 60), juce::roundToInt (255.0 * std::pow (10.0, -50.0 / 60.0 / 20.0)));

    // One dot in each of three groups, at three places: each drawn with its group's alpha.
    VScopeRig rig;
    auto& display = rig.view->displayPoints;
    // Every entry is set idle, then one dot goes at index 7 of each chosen group; group g spans
    // entries 20g to 20g + 19.
    display.fill (rig.view->idlePoint);
    const std::pair<int, juce::Point<float>> dots[] = { { 59, { -100.0f, -100.0f } }, { 48, { 0.0f, -150.0f } },
                                                        { 0, { 100.0f, -100.0f } } };
    for (const auto& [group, offset] : dots)
        display.items[(size_t) (group * 20 + 7)] = offset;

    const auto picture = qf_test::render (*rig.view);
    for (const auto& [group, offset] : dots)
    {
        SCOPED_TRACE (group);
        const auto alpha = VN2_VScopeComponent::groupAlpha (group, 60);
        // The expected colour is the main colour, at the group's alpha, laid over black.
        const auto expected = juce::Colours::black.overlaidWith (VN2_Colours::Main_color.withAlpha (alpha));
        EXPECT_TRUE (colourNear (picture.at (rig.centre() + offset + juce::Point<float> (1.5f, 0.0f)), expected, 6));
    }
}

TEST (VScopeView, MarkerTimeConstantIsAQuarterSecondAtAnyFrameRateAndPaintingDoesNotMoveIt)
{
    for (double hz : { 60.0, 125.0 })
    {
        SCOPED_TRACE (hz);
        VScopeRig rig;
        // Silent audio reads as full agreement, so the marker starts near 1 and its fall to the
        // middle spans half the bar.
        rig.run (2.0, 60.0, VScopeRig::constant (0.0f, 0.0f));
        ASSERT_NEAR (rig.marker(), 1.0f, 0.01f);

        // No audio: the target is the middle. The time constant from the frames where 80 % and 80 % / e of the
        // distance are first left.
        double t = 0.0, t1 = -1.0, t2 = -1.0, d1 = 0.0, d2 = 0.0;
        rig.run (2.0, hz, {}, [&]
        {
            t += 1000.0 / hz;
            // This is the fraction of the distance still to go: 1 at the top of the bar, 0 at the
            // middle.
            const auto left = (double) (rig.marker() - 0.5f) / 0.5;
            if (t1 < 0.0 && left <= 0.8)
                std::tie (t1, d1) = std::pair { t, left };
            if (t2 < 0.0 && left <= 0.8 / std::exp (1.0))
                std::tie (t2, d2) = std::pair { t, left };

            // Two renders, at 1× and 2×, run between frames. The marker must be unchanged
            // afterwards, so only frames move it.
            const auto before = rig.marker();
            qf_test::render (*rig.view);
            qf_test::render (*rig.view, 2.0f);
            EXPECT_EQ (rig.marker(), before);
        });
        ASSERT_GT (t1, 0.0);
        ASSERT_GT (t2, t1);
        // For an exponential fall, τ = Δt / ln(d1/d2). Using the measured fractions rather than
        // exactly 0.8 and 0.8/e absorbs the frame grid, since frames at 60 Hz are 16.7 ms apart.
        EXPECT_NEAR ((t2 - t1) / std::log (d1 / d2), 240.0, 20.0);
        // It stops within half a hundredth of the middle.
        EXPECT_NEAR (rig.marker(), 0.5f, 0.005f);
    }
}

TEST (VScopeView, AStalledDisplayPushesOneDisplayfulOfIdleEntriesAtMost)
{
    VScopeRig rig;
    rig.run (0.5, 60.0, VScopeRig::constant (0.5f, 0.5f));
    // Twenty dots per 1/60 s makes 1200 dots a second, hence the frame below of 1207/1200 s.
    const auto writeBefore = rig.view->displayPoints.write;

    // 1207 dots owed: seven more than the display holds.
    rig.frame (1207.0 * 1000.0 / 1200.0);
    // Exactly one capacity of pushes brings the write index back to where it was.
    EXPECT_EQ (rig.view->displayPoints.write, writeBefore);
    // What is owed beyond one displayful is dropped, leaving at most half a dot carried forward.
    EXPECT_LE (std::abs (rig.view->frameAccumulator), 0.5);
    for (int k = 0; k < VN2_VScopeComponent::capacity; ++k)
        ASSERT_EQ (rig.view->displayPoints.fromOldest (k), rig.view->idlePoint);

    // The debt is gone: the next frame owes 20 again.
    rig.frame (1000.0 / 60.0);
    EXPECT_EQ (rig.view->displayPoints.write, (writeBefore + 20) % VN2_VScopeComponent::capacity);

    // A clock that went backwards owes nothing.
    rig.frame (-5000.0);
    // A −5000 ms frame pushes nothing and leaves the write index where the previous frame put it.
    EXPECT_EQ (rig.view->displayPoints.write, (writeBefore + 20) % VN2_VScopeComponent::capacity);
}

TEST (VScopeView, PreparationIsTakenUpByTheNextFrameNotByTheCallingThread)
{
    VScopeRig rig;
    rig.run (0.5, 60.0, VScopeRig::constant (0.5f, 0.5f));
    // This copy of the ring's items shows that preparation alone leaves them untouched.
    const auto dotsBefore = rig.view->displayPoints.items;

    // What the processor forwards from the host's preparation: noted, nothing replaced yet.
    rig.view->prepareToPlay (96000.0, 256, 2);
    // The hop stays at the 48 kHz value until a frame runs.
    EXPECT_EQ (rig.view->hopLength, 800);
    EXPECT_EQ (rig.view->displayPoints.items, dotsBefore);

    rig.frame (1000.0 / 60.0);
    EXPECT_EQ (rig.view->hopLength, 1600);
    EXPECT_EQ (rig.view->pointStep, 80);
    EXPECT_NEAR ((rig.view->b0 + rig.view->b1 + rig.view->b2) / (1.0 + rig.view->a1 + rig.view->a2), 1.0, 0.001);
    // After the frame the ring holds only idle entries, apart from the 20 that frame pushed, so
    // the dots from the old rate are gone.
    for (int k = 0; k < VN2_VScopeComponent::capacity - 20; ++k)
        ASSERT_EQ (rig.view->displayPoints.fromOldest (k), rig.view->idlePoint);
}

TEST (VScopeView, LayoutPlacesTheGraticuleLabelsAndRuler)
{
    VScopeRig rig;
    auto& v = *rig.view;
    EXPECT_FLOAT_EQ (v.radius, 250.0f);
    // With 560 × 360 bounds the radius is 250.
    EXPECT_EQ (v.idlePoint, juce::Point<float> (278.5f, 278.5f));

    // The boxes follow the order of texts below, from +S at the left edge to −S at the right, with
    // M at the top centre.
    const juce::Rectangle<int> boxes[] = { { 2, 270, 30, 20 }, { 79, 84, 30, 20 }, { 265, 7, 30, 20 },
                                           { 451, 84, 30, 20 }, { 528, 270, 30, 20 } };
    const char* texts[] = { "+S", "L", "M", "R", "-S" };
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (v.axisLabels[i].getBounds(), boxes[i]) << texts[i];
        EXPECT_EQ (v.axisLabels[i].getText(), texts[i]);
    }
    EXPECT_EQ (v.axisLabels[2].getJustificationType(), juce::Justification::centredBottom);

    auto& ruler = v.phaseRuler;
    EXPECT_EQ (ruler.getBounds(), juce::Rectangle<int> (12, 310, 535, 50));
    EXPECT_EQ (ruler.barRect, juce::Rectangle<float> (17.75f, 14.0f, 499.5f, 10.0f));
    EXPECT_EQ (ruler.minusLabel.getBounds(), juce::Rectangle<int> (2, 26, 30, 22));
    EXPECT_EQ (ruler.phaseLabel.getBounds(), juce::Rectangle<int> (239, 26, 56, 22));
    EXPECT_EQ (ruler.plusLabel.getBounds(), juce::Rectangle<int> (502, 26, 30, 22));
    EXPECT_EQ (ruler.markerPath.getBounds(), juce::Rectangle<float> (11.375f, 4.0f, 12.75f, 15.0f));

    // The picture: black inside the half circle, the graticule's grey on the M axis, the bar's ends red and
    // green, and the marker's white at its position.
    rig.run (2.0, 60.0, VScopeRig::constant (0.0f, 0.0f));
    const auto picture = qf_test::render (v);
    EXPECT_TRUE (colourNear (picture.at (150.0f, 200.0f), juce::Colours::black, 2));
    EXPECT_TRUE (colourNear (picture.at (20.0f, 20.0f), VN2d::Colours::background, 2));
    // The red of the two pixels on either side of x = 280 is summed, since the M axis line may
    // straddle both.
    EXPECT_GT (picture.at (279.5f, 150.0f).getRed() + picture.at (280.5f, 150.0f).getRed(), 0x30);
    // barRect is in ruler coordinates, and the ruler's top-left corner is at (12, 310).
    const auto bar = ruler.barRect.translated (12.0f, 310.0f);
    EXPECT_TRUE (colourNear (picture.at (bar.getX() + 3.0f, bar.getBottom() - 1.0f), juce::Colours::red, 8));
    EXPECT_TRUE (colourNear (picture.at (bar.getRight() - 3.0f, bar.getBottom() - 1.0f), juce::Colours::green, 8));
    // After silence the marker is at 1, near the bar's right end. A quarter of the way along shows
    // only background.
    const auto markerX = 12.0f + ruler.barLeft + ruler.markerPosition * ruler.barLength;
    EXPECT_TRUE (colourNear (picture.at (markerX, 310.0f + 7.0f), VN2d::Colours::white, 8));
    EXPECT_TRUE (colourNear (picture.at (12.0f + ruler.barLeft + 0.25f * ruler.barLength, 310.0f + 7.0f),
                             VN2d::Colours::background, 2));
}

TEST (VScopeConcurrency, PreparationFromTheHostThreadDuringFramesIsClean)
{
    VScopeRig rig;
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        // This makes 300 preparations alternating 44.1 and 96 kHz; the last, i = 299, is 96 kHz.
        for (int i = 0; i < 300; ++i)
            rig.processor.prepareToPlay (i % 2 == 0 ? 44100.0 : 96000.0, 512, 2);
        done = true;
    });

    auto signal = VScopeRig::noise (0.3);
    // This thread keeps framing and rendering while the preparations land.
    while (! done)
    {
        rig.frame (1000.0 / 60.0);
        qf_test::render (*rig.view);
    }
    host.join();

    // The last preparation is the one that holds.
    rig.frame (1000.0 / 60.0);
    // 96 kHz gives a hop of 1600.
    EXPECT_EQ (rig.view->hopLength, 1600);
    // Audio after the race runs the view at its new settings.
    rig.run (0.5, 60.0, signal);
}
