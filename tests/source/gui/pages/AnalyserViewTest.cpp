/*
 * Tests the spectrum analyser view through AnalyserRig, which holds the registry, engine, view, a
 * manual clock and the frame source the view steps. A test sets parameters with rig.set, calls
 * start, feeds audio with play and then checks either the builder's and ruler's fields or a
 * rendered picture of the view. Picture checks turn decibels and hertz into pixels with rig.yOf
 * and rig.xOf, so they follow the view's own scale. One test walks the startup state machine
 * through scripted parameter changes and timer ticks, checking the state, whether the curve is
 * shown, whether frames are attached and whether the engine is active.
 */
#include <AnalyserRig.h>
#include <GuiTestKit.h>

namespace
{
// 20·log10(0.5): the level of a sine of amplitude 0.5 against full scale, which is where a played
// tone's peak should sit.
constexpr float halfScaleDb = -6.0206f;
}

TEST (AnalyserView, SineAtAKnownBinPeaksAtItsFrequencyAndLevel)
{
    // Each case pairs a sample rate with a resolution so the chosen bin lands on the same
    // frequency: 43·48000/2048 = 86·96000/8192 ≈ 1007.8 Hz, which is why both cases expect the
    // read-out "1.01k".
    struct Case
    {
        double sampleRate;
        int resolution;
        int bin;
    };

    for (const auto& c : { Case { 48000.0, 8, 43 }, Case { 96000.0, 10, 86 } })
    {
        SCOPED_TRACE (c.sampleRate);
        AnalyserRig rig ({ c.sampleRate, c.resolution });
        rig.start();
        // Resolution r asks for a transform of 2^(r+3) points: 8 gives 2048 and 10 gives 8192.
        ASSERT_EQ (rig.engine.getTransformSize(), 1 << (c.resolution + 3));

        const auto frequency = rig.binFrequency (c.bin);
        // A tone exactly on a bin centre keeps its energy in that bin, so the peak's height should
        // be the tone's level of about -6 dB.
        rig.play (600.0, frequency, 0.5f);

        const auto picture = qf_test::render (*rig.view);
        const auto expectedX = rig.xOf (frequency);
        // Finds the highest curve pixel between x 150 and 900, a span that contains the tone's
        // peak.
        const auto top = pictureCurveTop (picture, 150, 900);
        EXPECT_NEAR (top.x, expectedX, 2.0f);
        EXPECT_NEAR (top.y + 0.5f, rig.yOf (halfScaleDb), 1.0f);

        // At three times the size the stroke is three pixels thick: its colour is there, over the background
        // just above the curve's edge or over the fill just below it.
        const auto big = qf_test::render (*rig.view, 3.0f);
        // The stroke is drawn at alpha 0x96 and the fill under the curve at alpha 0x46, so a
        // stroke pixel is one of these two blends, depending on which side of the curve's edge it
        // lies.
        const auto overBackground = VN2_Colours::MasterSliderBackground.overlaidWith (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x96));
        const auto overFill = VN2_Colours::MasterSliderBackground.overlaidWith (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x46))
                                  .overlaidWith (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x96));
        bool strokeFound = false;

        // Scans thirteen rows of the triple-size picture around the peak and stops at the first
        // pixel within a tolerance of 8 of either blend.
        for (int dy = -6; dy <= 6 && ! strokeFound; ++dy)
        {
            const auto colour = big.image.getPixelAt (juce::roundToInt (top.x * 3.0f), juce::roundToInt (top.y * 3.0f) + dy);
            strokeFound = qf_test::coloursNear (colour, overBackground, 8) || qf_test::coloursNear (colour, overFill, 8);
        }

        EXPECT_TRUE (strokeFound);

        // The read-out at the ruler's x for the frequency names it as the ruler writes it.
        MouseDriver mouse (*rig.view);
        // Hovering at the ruler's x for the tone must produce the same cursor text the ruler
        // formats for that frequency.
        mouse.enter ({ expectedX, 100.0f });
        EXPECT_EQ (rig.view->getCursorFrequencyText(), qf_fft_ruler::frequencyCursorText (frequency));
        EXPECT_EQ (rig.view->getCursorFrequencyText(), "1.01k");
        const auto withCursor = qf_test::render (*rig.view);
        // The label box is placed at the cursor's x; the hovered picture must carry clearly more
        // ink there than the picture without a cursor.
        const auto box = rig.view->ruller.frequencyCursorLabelArea.translated (expectedX, 0.0f);
        EXPECT_GT (withCursor.inkAmount (box, VN2_Colours::MasterSliderBackground),
                   picture.inkAmount (box, VN2_Colours::MasterSliderBackground) + 200.0);
    }
}

// With a slope of 3 dB per octave, a tone one octave below 1 kHz drops by 3 dB and one octave
// above rises by 3 dB, while 1 kHz itself stays put.
TEST (AnalyserView, PositiveSlopeTiltsAroundOneKilohertz)
{
    AnalyserRig flat;
    AnalyserRig tilted;
    tilted.set (ParamData::analyserSlope, 3.0);

    for (auto* rig : { &flat, &tilted })
        rig->start();

    for (const double target : { 500.0, 2000.0 })
    {
        SCOPED_TRACE (target);
        // Rounds the target to the nearest bin so the tone sits on a bin centre; with 23.4375 Hz
        // bins, 500 Hz becomes bin 21 (about 492 Hz) and 2000 Hz becomes bin 85 (about 1992 Hz).
        const int bin = juce::roundToInt (target / flat.binFrequency (1));
        const auto frequency = flat.binFrequency (bin);

        for (auto* rig : { &flat, &tilted })
            rig->play (600.0, frequency, 0.5f);

        // Both rigs share the same x mapping, so one x serves both pictures; each picture is
        // searched within 20 pixels either side of it.
        const auto x = flat.xOf (frequency);
        const auto yFlat = pictureCurveTop (qf_test::render (*flat.view), (int) x - 20, (int) x + 20).y;
        const auto yTilted = pictureCurveTop (qf_test::render (*tilted.view), (int) x - 20, (int) x + 20).y;
        // Assumes the default view spans 90 dB over 200 pixels. At 492 Hz log2 is about -1.02, so
        // the tilted curve lies about 6.8 pixels lower, which makes yFlat - yTilted about -6.8.
        const auto pixelsPerDb = 200.0f / 90.0f;
        EXPECT_NEAR (yFlat - yTilted, 3.0f * std::log2 ((float) frequency / 1000.0f) * pixelsPerDb, 1.0f);
    }
}

TEST (AnalyserView, ResolutionAsksForItsTransformSize)
{
    AnalyserRig rig;

    // The last four rows are out of range or not a number, and each one falls back to the same
    // 2048-point transform as resolution 8.
    for (const auto& [resolution, size] : std::vector<std::pair<juce::var, int>> {
             { 6, 512 }, { 8, 2048 }, { 10, 8192 }, { 7, 1024 }, { 5, 2048 }, { 14, 2048 }, { -1, 2048 }, { "x", 2048 } })
    {
        SCOPED_TRACE (resolution.toString());
        // Setting 9 first makes every row a real change of value, including the rows whose size
        // matches the one already in place.
        rig.set (ParamData::analyserResolution, 9);
        rig.set (ParamData::analyserResolution, resolution);
        EXPECT_EQ (rig.engine.getFftSize(), size);
    }
}

TEST (AnalyserView, SpeedSetsTheFallCoefficient)
{
    AnalyserRig rig;

    // Speed 0 gives the slowest fall and 1 the fastest; the middle row checks that the mapping
    // between them is not linear.
    for (const auto& [speed, frames] : std::vector<std::pair<double, double>> { { 0.0, 153.0 }, { 0.75, 21.646 }, { 1.0, 13.0 } })
    {
        SCOPED_TRACE (speed);
        rig.set (ParamData::analyserSpeed, speed);
        // approachRate times a 60 Hz frame of 16.67 ms is the fraction of the gap closed per
        // frame; its reciprocal is the time constant in frames.
        EXPECT_NEAR (1.0 / (rig.view->builder.approachRate * 16.666666), frames, 0.01);
    }
}

TEST (AnalyserView, GridRowsAtTheRulersSteps)
{
    struct Case
    {
        double zoom;
        std::vector<float> rows;
    };

    // Probed where no frequency line runs, above the bottom fade.
    const std::vector<Case> cases { { -120.0, { -20.0f, -40.0f } }, { -90.0, { -10.0f, -20.0f, -30.0f, -40.0f } },
                                    { -30.0, { -5.0f, -10.0f } } };
    // The rig is built with the analyser off, so no curve covers the grid rows being probed.
    AnalyserRig rig ({ 48000.0, 8, false });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zoom);
        rig.set (ParamData::analyserZoom, c.zoom);
        const auto picture = qf_test::render (*rig.view);
        const auto x = rig.xOf (1500.0);
        // The spacing between rows at this zoom: 20 dB at -120, 10 dB at -90 and 5 dB at -30.
        const auto step = c.rows[1] - c.rows[0];

        // A one-pixel grid line may fall on the row just above or just below the level's y, so
        // both rows are sampled and the brighter green counts.
        const auto brightness = [&picture, x] (float y)
        {
            const auto a = picture.at (x, y - 0.5f), b = picture.at (x, y + 0.49f);
            return juce::jmax (a.getGreen(), b.getGreen());
        };

        for (auto level : c.rows)
        {
            SCOPED_TRACE (level);
            const auto y = rig.yOf (level);
            EXPECT_GE (brightness (y), VN2_Colours::MasterSliderBackground.getGreen() + 4);
            // Half a step away there is no line.
            EXPECT_EQ (brightness (rig.yOf (level + step / 2.0f)), VN2_Colours::MasterSliderBackground.getGreen());
        }

        // 0 dB is labelled at the top edge without a line there.
        EXPECT_EQ (picture.at (x, 0.5f), VN2_Colours::MasterSliderBackground);
        // Ink in the top-left 30 by 12 corner is the 0 dB label.
        EXPECT_GT (picture.inkAmount ({ 0.0f, 0.0f, 30.0f, 12.0f }, VN2_Colours::MasterSliderBackground), 100.0);
    }
}

TEST (AnalyserView, FreezeHoldsTheHighestCurveAndReleaseLetsItFall)
{
    AnalyserRig rig;
    rig.start();
    const auto frequency = rig.binFrequency (43);
    const auto x = rig.xOf (frequency);

    // Four hundred milliseconds of a tone at 0.5 lets the curve settle at its -6 dB peak before
    // freeze is switched on.
    rig.play (400.0, frequency, 0.5f);
    const auto loud = rig.curveTop (x - 5.0f, x + 5.0f).y;
    EXPECT_NEAR (loud, rig.yOf (halfScaleDb), 1.0f);

    rig.set (ParamData::analyserFreeze, true);
    // An amplitude of 0.05 is 20 dB below 0.5; while frozen, the held peak must not move by more
    // than half a pixel.
    rig.play (1000.0, frequency, 0.05f);
    EXPECT_NEAR (rig.curveTop (x - 5.0f, x + 5.0f).y, loud, 0.5f);

    rig.set (ParamData::analyserFreeze, false);
    // After release, three seconds is enough for the curve to fall all the way to the quieter
    // tone's level of about -26 dB.
    rig.play (3000.0, frequency, 0.05f);
    EXPECT_NEAR (rig.curveTop (x - 5.0f, x + 5.0f).y, rig.yOf (halfScaleDb - 20.0f), 1.0f);
}

// The state moves between idle, waiting and running. Frames are attached only while running, and
// the engine's activity follows the on/off parameter alone, whatever the startup state.
TEST (AnalyserView, StartsAndStopsWithTheProcessor)
{
    using State = SpectrumViewStartup::State;

    struct Step
    {
        const char* what;
        std::function<void (AnalyserRig&)> action;
        State state;
        bool curveShown;
    };

    // Turns a parameter id and value into a step action, so the scripts can be written as data.
    const auto set = [] (int id, juce::var v) { return [id, v] (AnalyserRig& r) { r.set (id, v); }; };
    // Fires the startup object's timer once, standing in for the one-second poll.
    const auto tick = [] (AnalyserRig& r) { stepTimer (r.view->startup); };

    struct Script
    {
        const char* name;
        AnalyserRig::Options options;
        std::vector<Step> steps;
    };

    // The rows show that switching on while ready and already past the wait goes straight to
    // running, that losing the processor drops to idle and hides the curve, and that a rise of
    // readiness always waits for a poll.
    const std::vector<Script> scripts {
        { "built before the processor is ready", { 48000.0, 8, false, false },
          { { "built", [] (AnalyserRig&) {}, State::idle, false },
            { "switched on", set (ParamData::analyserOnOff, true), State::waiting, false },
            { "poll, not ready", tick, State::waiting, false },
            { "ready", set (ParamData::processorReadyToPlay, true), State::waiting, false },
            { "poll, ready", tick, State::running, true },
            { "switched off", set (ParamData::analyserOnOff, false), State::idle, true },
            { "on again: at once", set (ParamData::analyserOnOff, true), State::running, true },
            { "processor gone", set (ParamData::processorReadyToPlay, false), State::idle, false },
            { "ready again", set (ParamData::processorReadyToPlay, true), State::waiting, false },
            { "poll", tick, State::running, true } } },
        { "built while ready and on", { 48000.0, 8, true, true },
          { { "built: frames at once", [] (AnalyserRig&) {}, State::running, false },
            { "one second later", tick, State::running, true } } },
        { "built while ready, switched on later", { 48000.0, 8, false, true },
          { { "built: waiting", [] (AnalyserRig&) {}, State::waiting, false },
            { "one second later", tick, State::idle, true },
            { "switched on", set (ParamData::analyserOnOff, true), State::running, true } } },
        { "ready rises while off", { 48000.0, 8, false, false },
          { { "ready", set (ParamData::processorReadyToPlay, true), State::waiting, false },
            { "poll", tick, State::idle, true },
            { "switched on", set (ParamData::analyserOnOff, true), State::running, true } } },
    };

    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script.name);
        // A fresh rig for each script; its options give the sample rate, resolution, initial
        // on/off state and whether the processor is ready.
        AnalyserRig rig (script.options);

        for (const auto& step : script.steps)
        {
            SCOPED_TRACE (step.what);
            step.action (rig);
            EXPECT_EQ (rig.view->startup.getState(), step.state);
            EXPECT_EQ (rig.view->startup.isSpectrumVisible(), step.curveShown);
            EXPECT_EQ (rig.frames->isAttached(), step.state == State::running);
            EXPECT_EQ (rig.engine.isActive(), (bool) rig.registry.getNonAutomatableParamValue (ParamData::analyserOnOff));
        }
    }
}

// Once readiness falls, the curve must disappear and frames must detach, while the labels, a grid
// row and the cursor read-out are still drawn.
TEST (AnalyserView, ProcessorGoingAwayHidesTheCurveButKeepsTheScaleAndReadOut)
{
    AnalyserRig rig;
    rig.start();
    const auto frequency = rig.binFrequency (43);
    rig.play (400.0, frequency, 0.5f);

    MouseDriver mouse (*rig.view);
    mouse.enter ({ 600.0f, 60.0f });
    // The region above the peak at about 1 kHz, where curve ink appears only while the spectrum is
    // shown.
    const auto area = juce::Rectangle<float> (300.0f, 0.0f, 600.0f, 110.0f);
    const auto before = qf_test::render (*rig.view);
    ASSERT_TRUE (before.inkBounds (area, isCurveInk).getWidth() > 0.0f);

    rig.set (ParamData::processorReadyToPlay, false);
    const auto after = qf_test::render (*rig.view);
    EXPECT_TRUE (after.inkBounds (area, isCurveInk).isEmpty());
    EXPECT_FALSE (rig.frames->isAttached());

    // Labels, a grid row and the read-out are still drawn.
    const auto bg = VN2_Colours::MasterSliderBackground;
    EXPECT_GT (after.inkAmount ({ 0.0f, 0.0f, 30.0f, 12.0f }, bg), 100.0);
    // The -10 dB grid row at 1500 Hz, where no frequency line runs, must still be brighter than
    // the background.
    EXPECT_GT (after.at (rig.xOf (1500.0), rig.yOf (-10.0f)).getGreen(), bg.getGreen());
    const auto readOut = rig.view->ruller.frequencyCursorLabelArea.translated (600.0f, 0.0f);
    EXPECT_GT (after.inkAmount (readOut, bg), 200.0);

    // Leaving the view removes the cursor read-out, so ink in its box must drop below the hovered
    // amount.
    mouse.exit ({ 600.0f, 60.0f });
    const auto gone = qf_test::render (*rig.view);
    EXPECT_LT (gone.inkAmount (readOut, bg), after.inkAmount (readOut, bg));
}

TEST (AnalyserView, StoredSettingsOutsideTheWindowsRangesAreHeldToThem)
{
    // Named by hand: the framework's text for a NaN double goes through an undefined cast to int.
    struct Case
    {
        const char* what;
        int id;
        juce::var value;
        std::function<float (VN2_FftAnalyserView&)> read;
        float expected;
    };

    const auto zoom = [] (VN2_FftAnalyserView& v) { return v.builder.getMinLevelDb(); };
    const auto slope = [] (VN2_FftAnalyserView& v) { return v.builder.slopeDbPerOctave; };
    const auto speed = [] (VN2_FftAnalyserView& v) { return v.builder.returnSpeed; };

    // Zoom is held to -120..-30, slope to at most 6 and speed to at least 0. A text, a NaN or an
    // infinity leaves the earlier value in place: the "3" given as text does not become a slope of
    // 3.
    const std::vector<Case> cases {
        { "zoom 0", ParamData::analyserZoom, 0.0, zoom, -30.0f },
        { "zoom -500", ParamData::analyserZoom, -500, zoom, -120.0f },
        { "zoom as a text", ParamData::analyserZoom, "abc", zoom, -60.0f },
        { "zoom NaN", ParamData::analyserZoom, std::numeric_limits<double>::quiet_NaN(), zoom, -60.0f },
        { "slope 100", ParamData::analyserSlope, 100.0, slope, 6.0f },
        { "slope as a text", ParamData::analyserSlope, "3", slope, 1.5f },
        { "speed -5", ParamData::analyserSpeed, -5.0, speed, 0.0f },
        { "speed inf", ParamData::analyserSpeed, std::numeric_limits<double>::infinity(), speed, 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AnalyserRig rig;
        // Known starting values make it possible to tell a rejected input, which keeps them, from
        // a clamped one.
        rig.set (ParamData::analyserZoom, -60.0);
        rig.set (ParamData::analyserSlope, 1.5);
        rig.set (ParamData::analyserSpeed, 0.25);
        rig.start();

        rig.set (c.id, c.value);
        EXPECT_FLOAT_EQ (c.read (*rig.view), c.expected);

        // After a bad setting the curve, the picture and the ruler's level span must all still be
        // finite and non-empty.
        rig.play (300.0, 1000.0, 0.5f);
        const auto bounds = rig.view->builder.paths.front().getBounds();
        EXPECT_TRUE (std::isfinite (bounds.getY()) && std::isfinite (bounds.getHeight()) && ! bounds.isEmpty());
        EXPECT_FALSE (qf_test::render (*rig.view).image.getBounds().isEmpty());
        EXPECT_TRUE (std::isfinite (rig.view->ruller.minLevelDb) && rig.view->ruller.minLevelDb < rig.view->ruller.maxLevelDb);
    }
}

TEST (AnalyserView, TheCurveAfterOneSecondDoesNotDependOnTheDisplayRate)
{
    std::vector<std::vector<juce::Point<float>>> curves;
    std::vector<float> tops;

    for (const double rate : { 30.0, 60.0, 144.0 })
    {
        SCOPED_TRACE (rate);
        AnalyserRig rig;
        // Speed 0 gives the slowest fall, so after one second the curve is still only part of the
        // way down, where any dependence on the frame rate would show.
        rig.set (ParamData::analyserSpeed, 0.0);
        rig.start();
        const auto frequency = rig.binFrequency (43);
        // The same loud start for all, then one second at the rate under test in which the tone fades by 20 dB
        // over 100 ms: smoothly, so no frame holds a click that frames at another rate would not see.
        rig.play (500.0, frequency, 0.5f);
        const auto fadeStart = rig.sampleIndex;
        // One hundred milliseconds at 48 kHz is 4800 samples.
        const auto fadeLength = (juce::int64) (0.1 * rig.options.sampleRate);
        rig.play (1000.0, [=] (juce::int64 i)
                  {
                      const auto p = juce::jlimit (0.0, 1.0, (double) (i - fadeStart) / (double) fadeLength);
                      // A raised-cosine fade: at p = 0 the gain is 0.5 and at p = 1 it is 0.5 -
                      // 0.45 = 0.05, which is 20 dB lower.
                      const auto gain = 0.5 - 0.45 * (0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * p));
                      return (float) (gain * std::sin (juce::MathConstants<double>::twoPi * frequency * (double) i / 48000.0));
                  },
                  1000.0 / rate);
        curves.push_back (rig.view->builder.chartPoints.front());

        // Half-way down: the fall is still on its way, so its pace shows.
        const auto x = rig.xOf (frequency);
        const auto y = rig.curveTop (x - 5.0f, x + 5.0f).y;
        tops.push_back (y);
        EXPECT_GT (y, rig.yOf (halfScaleDb) + 5.0f);
        EXPECT_LT (y, rig.yOf (halfScaleDb - 20.0f) - 5.0f);
    }

    for (size_t i = 1; i < curves.size(); ++i)
    {
        ASSERT_EQ (curves[i].size(), curves[0].size());
        float worst = 0.0f;

        // Compares only points between x 100 and 900 and above y 200, leaving out the edges and
        // the bottom of the chart.
        for (size_t k = 0; k < curves[0].size(); ++k)
            if (curves[0][k].x > 100.0f && curves[0][k].x < 900.0f && curves[0][k].y < 200.0f)
                worst = juce::jmax (worst, std::abs (curves[i][k].y - curves[0][k].y));

        // The skirts depend a little on which spectra a display happens to take; counting frames instead of
        // ticks would put the curves tens of pixels apart.
        EXPECT_LT (worst, 3.0f) << "rate " << i;
        EXPECT_NEAR (tops[i], tops[0], 1.0f) << "rate " << i;
    }
}

TEST (AnalyserView, OneStepPerSixtiethOfASecondAndNoRepaintWithoutOne)
{
    AnalyserRig rig;
    rig.start();

    int steps = 0;
    auto* builder = &rig.view->builder;
    const auto chart = builder->chartFunction;
    // Wraps the builder's chart function to count how many steps each frame runs, while still
    // running the original.
    builder->chartFunction = [&steps, chart] (const QfFftChartBuilder::FrameStore& f) { ++steps; chart (f); };

    struct Case
    {
        double frameMs;
        int expectedSteps;
    };

    // Time not yet spent carries over: 5 ms runs no step, then 5 + 12 = 17 ms runs one, and 100 ms
    // more runs six, since six steps take 100 ms.
    for (const auto& c : { Case { 5.0, 0 }, Case { 12.0, 1 }, Case { 100.0, 6 }, Case { 16.6667, 1 } })
    {
        SCOPED_TRACE (c.frameMs);
        steps = 0;
        rig.clock.advance (c.frameMs);
        rig.frames->step();
        EXPECT_EQ (steps, c.expectedSteps);
    }
}
