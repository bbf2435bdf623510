#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"

#include <ComponentRender.h>

namespace
{
// A view at 48 kHz on a hand-stepped frame source and clock, visible and laid out like the clipper page's.
struct ScopeRig
{
    explicit ScopeRig (int size = 200) : view (buffer, clock.function())
    {
        buffer.prepareToPlay (48000.0);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view.setFrameSource (std::move (source));
        view.sparkler->generator.seed (99);
        view.setVisible (true);
        view.setBounds (0, 0, size, size);
    }

    void write (const juce::AudioBuffer<float>& block) { buffer.addBuffer (block); }

    void frame (double ms = 1000.0 / 60.0)
    {
        clock.advance (ms);
        frames->step();
    }

    QF_OSC_Processor buffer;
    ManualClock clock;
    QF_OscVisualisation view;
    ManualFrameSource* frames = nullptr;
};

// A full-scale sine of the given frequency at 48 kHz.
juce::AudioBuffer<float> sine (int numSamples, double hz = 1000.0, float amplitude = 1.0f)
{
    juce::AudioBuffer<float> block (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        block.setSample (0, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / 48000.0));
    return block;
}

bool isTrace (juce::Colour c)
{
    return qf_test::coloursNear (c, juce::Colour (0xff98cfc9), 60);
}
} // namespace

TEST (OscVisualisation, ASineCutAtHalfScaleDrawsFlatTopsAndSparksAtEveryThirdCutPoint)
{
    ScopeRig rig;
    rig.view.clipThreshold = 0.5f;
    ASSERT_TRUE (rig.view.isRunning());
    ASSERT_TRUE (rig.buffer.enabled.load());

    rig.write (sine (240));
    rig.frame();

    // Where the trace is cut it sits at exactly half of the half height.
    const auto& trace = rig.view.tracePath;
    const auto bounds = trace.getBounds();
    EXPECT_NEAR (bounds.getY(), 50.0f, 1e-3f);
    EXPECT_NEAR (bounds.getBottom(), 150.0f, 1e-3f);

    juce::Path::Iterator it (trace);
    std::vector<juce::Point<float>> points;
    while (it.next())
        points.push_back ({ it.x1, it.y1 });
    ASSERT_EQ (points.size(), 100u);
    EXPECT_FLOAT_EQ (points.front().y, 100.0f);
    EXPECT_NEAR (points.back().y, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ (points.back().x, 200.0f);

    // Sparks: only at cut points whose index is a multiple of three.
    const auto& sparkler = *rig.view.sparkler;
    ASSERT_GT (sparkler.activeCount, 5);
    EXPECT_LE (sparkler.activeCount, 33);
    int expected = 0;
    for (int k = 3; k < 100; k += 3)
        expected += std::abs (std::abs (points[(size_t) k].y - 100.0f) - 50.0f) < 1e-3f ? 1 : 0;
    EXPECT_EQ (sparkler.activeCount, expected);
    for (int j = 0; j < sparkler.activeCount; ++j)
    {
        const auto& spark = sparkler.emitters[(size_t) j];
        const auto k = juce::roundToInt (spark.x * 99.0f / 200.0f);
        EXPECT_EQ (k % 3, 0) << j;
        EXPECT_NEAR (std::abs (spark.y - 100.0f), 50.0f, 1e-3f) << j;
    }

    // In the picture the trace's extreme rows lie at 100 +- 50 within a pixel (the sparks aside).
    rig.view.sparkler->setVisible (false);
    const auto rendering = qf_test::render (rig.view);
    const auto ink = rendering.inkBounds ({ 50.0f, 25.0f, 100.0f, 150.0f }, isTrace);
    EXPECT_NEAR (ink.getY(), 50.0f, 1.0f);
    EXPECT_NEAR (ink.getBottom(), 150.0f, 1.0f);
}

TEST (OscVisualisation, WithTheTraceOffNothingIsReadOrDrawnAndTheSparksHide)
{
    ScopeRig rig;
    rig.view.setVisualOn (false);
    EXPECT_FALSE (rig.view.isRunning());
    EXPECT_FALSE (rig.view.sparkler->isVisible());

    rig.write (sine (480));
    rig.frame();
    const auto rendering = qf_test::render (rig.view);
    EXPECT_TRUE (rendering.inkBounds ({ 50.0f, 50.0f, 100.0f, 100.0f }, isTrace).isEmpty());

    rig.view.setVisualOn (true);
    EXPECT_TRUE (rig.view.isRunning());
    EXPECT_TRUE (rig.view.sparkler->isVisible());
    rig.frame();
    EXPECT_EQ (rig.view.framesWithNewAudio, 1);
    EXPECT_FALSE (qf_test::render (rig.view).inkBounds ({ 50.0f, 50.0f, 100.0f, 100.0f }, isTrace).isEmpty());
}

TEST (OscVisualisation, EachFrameShowsTheNewestWholeChunkAtAnyFrameRate)
{
    for (const double fps : { 30.0, 60.0, 144.0 })
    {
        SCOPED_TRACE (fps);
        ScopeRig rig;
        RampSource ramp (512, 1);
        double due = 0.0;
        int64_t shownChunks = 0;
        const auto chunk = rig.buffer.chunkSize;

        for (int frame = 0; frame < 200; ++frame)
        {
            // The audio thread's blocks of one frame's worth of real time, in host-sized pieces.
            due += 48000.0 / fps;
            while (ramp.produced + 64 <= (int64_t) due)
                rig.write (ramp.next (64));

            const auto framesBefore = rig.view.framesWithNewAudio;
            rig.frame (1000.0 / fps);

            // One new picture exactly when a whole chunk arrived since the last frame.
            const auto wholeChunks = ramp.produced / chunk;
            EXPECT_EQ (rig.view.framesWithNewAudio, framesBefore + (wholeChunks > shownChunks ? 1 : 0)) << frame;
            shownChunks = wholeChunks;
            if (wholeChunks == 0)
                continue;
            // The ramp counts up, so segment 99's peak is the newest chunk's last sample.
            ASSERT_EQ ((int64_t) rig.view.segmentPeaks[99], wholeChunks * chunk) << frame;
        }
    }
}

TEST (OscVisualisation, AfterAPauseOldAudioIsNotReplayed)
{
    ScopeRig rig;
    RampSource ramp (2000, 1);
    rig.write (ramp.next (7 * 240));
    rig.frame();
    EXPECT_EQ ((int) rig.view.segmentPeaks[99], 7 * 240);
    EXPECT_EQ (rig.view.framesWithNewAudio, 1);

    for (int i = 0; i < 5; ++i)
        rig.frame();
    EXPECT_EQ (rig.view.framesWithNewAudio, 1) << "no chunk waits: the trace stays as it was";
}

TEST (OscVisualisation, SparksRespawnAtTheCutPointsTimedByTheInjectedClockAndRepeatWithTheSeed)
{
    const auto run = []
    {
        ScopeRig rig;
        rig.write (sine (240));
        rig.frame (10.0);
        return std::make_pair (rig.view.sparkler->particles, rig.view.sparkler->activeCount);
    };

    const auto [particles, count] = run();
    const auto [again, countAgain] = run();
    ASSERT_EQ (count, countAgain);
    ASSERT_GT (count, 0);

    ScopeRig rig;
    rig.write (sine (240));
    rig.frame (10.0);
    const auto& s = *rig.view.sparkler;
    for (int i = 0; i < count; ++i)
    {
        SCOPED_TRACE (i);
        const auto& p = particles[(size_t) i];
        EXPECT_EQ (p.lifetime, again[(size_t) i].lifetime);
        EXPECT_EQ (p.size, again[(size_t) i].size);
        EXPECT_EQ (p.colour, again[(size_t) i].colour);
        // Every particle started expired, so each respawned at its cut point.
        EXPECT_EQ (p.age, 0.0f);
        EXPECT_EQ (p.position.x, s.emitters[(size_t) i].x);
        EXPECT_EQ (p.position.y, s.emitters[(size_t) i].y);
        EXPECT_GE (p.lifetime, 0.0f);
        EXPECT_LT (p.lifetime, 0.125f);
        EXPECT_GE (p.size, 10.0f);
        EXPECT_LT (p.size, 30.0f);
        EXPECT_GE (p.colour.getRed(), 140);
        EXPECT_LT (p.colour.getRed(), 164);
        EXPECT_GE (p.colour.getGreen(), 200);
        EXPECT_LT (p.colour.getGreen(), 214);
        EXPECT_GE (p.colour.getBlue(), 200);
        EXPECT_LT (p.colour.getBlue(), 205);
    }
    EXPECT_DOUBLE_EQ (s.lastTime, rig.clock.nowMs);

    // The next frame ages them by half the elapsed time; those that outlive it keep their place.
    const auto before = s.particles;
    rig.write (sine (240));
    rig.frame (20.0);
    ASSERT_EQ (s.activeCount, count);
    int aged = 0;
    for (int i = 0; i < count; ++i)
    {
        if (before[(size_t) i].lifetime <= 0.0101f)
            continue;
        ++aged;
        EXPECT_NEAR (s.particles[(size_t) i].age, 0.01f, 1e-6f) << i;
        EXPECT_EQ (s.particles[(size_t) i].lifetime, before[(size_t) i].lifetime) << i;
    }
    EXPECT_GT (aged, 0);
}

TEST (OscVisualisation, SparkBrightnessRisesThenFallsAndNeverDividesByZero)
{
    struct Case { float age, life, brightness; };
    for (const auto c : { Case { 0.0f, 0.1f, 0.0f }, Case { 0.046f, 0.1f, 0.5f }, Case { 0.092f, 0.1f, 1.0f },
                          Case { 0.096f, 0.1f, 0.5f }, Case { 0.1f, 0.1f, 0.0f }, Case { 0.0f, 0.0f, 0.0f },
                          Case { 2.0f, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (juce::String (c.age) + " of " + juce::String (c.life));
        EXPECT_NEAR (QF_OscVisualisation::sparkBrightness (c.age, c.life), c.brightness, 1e-4f);
        EXPECT_TRUE (std::isfinite (QF_OscVisualisation::sparkFade (c.age, c.life, 0.4f)));
    }
    EXPECT_NEAR (QF_OscVisualisation::sparkFade (0.092f, 0.1f, 0.4f), 1.0f, 1e-4f);

    // Silence is never cut, even at a clip level of 0.
    bool cut = true;
    EXPECT_EQ (QF_OscVisualisation::cutValue (0.0f, 0.0f, cut), 0.0f);
    EXPECT_FALSE (cut);
    EXPECT_EQ (QF_OscVisualisation::cutValue (-0.7f, 0.5f, cut), -0.5f);
    EXPECT_TRUE (cut);
    EXPECT_EQ (QF_OscVisualisation::cutValue (0.3f, 0.5f, cut), 0.3f);
    EXPECT_FALSE (cut);
}

TEST (OscVisualisation, TheBufferPointsOnlyAtALiveViewAndHidingStopsTheAudio)
{
    QF_OSC_Processor buffer;
    {
        auto first = std::make_unique<QF_OscVisualisation> (buffer);
        EXPECT_EQ (buffer.view, first.get());

        auto second = std::make_unique<QF_OscVisualisation> (buffer);
        EXPECT_EQ (buffer.view, second.get());
        first.reset();
        EXPECT_EQ (buffer.view, second.get()) << "an older view leaves the newer one bound";
        second.reset();
        EXPECT_EQ (buffer.view, nullptr);
    }

    ScopeRig rig;
    EXPECT_TRUE (rig.buffer.enabled.load());
    rig.view.setVisible (false);
    EXPECT_FALSE (rig.buffer.enabled.load());
    EXPECT_FALSE (rig.view.isRunning());
    rig.view.setVisible (true);
    EXPECT_TRUE (rig.buffer.enabled.load());
    EXPECT_TRUE (rig.view.isRunning());
}
