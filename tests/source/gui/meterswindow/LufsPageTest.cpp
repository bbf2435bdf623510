/*
 * Tests the loudness page using LufsPageTest, which steps audio, the worker's hops, the measuring
 * clock and display frames one 100 ms tenth at a time. Some tests write the calculator's published
 * values directly and call frame() to see how the face and boxes turn them into text. Others feed
 * a 1 kHz sine and follow the measurement through integration, warnings, pause, end, reset and
 * restored state. windowMeterLufsPlay holds the transport: 0 is idle, 1 is measuring and 2 is
 * paused. showLufs must come before step or frame, because those use the page and frame source it
 * installs.
 */
#include "MetersWindowFixture.h"
#include "LufsPageFixture.h"

using namespace ParamData;

//==============================================================================
TEST_F (LufsPageTest, ReadOutFollowsThePublishedValues)
{
    auto& page = showLufs();
    startMeasuring();
    // Running past the integration time lets the boxes take values. Each case then overwrites the
    // published values and takes a single frame.
    passIntegrationTime();
    auto& c = calculator();

    struct Case
    {
        const char* name;
        float momentary, shortTerm, integrated, range, maxMomentary;
        double truePeak, maxTruePeak;
        const char *integratedText, *shortText, *rangeText, *maxMomentaryText, *maxTruePeakText;
    };

    // Integrated, short and range show one decimal; the maxima show two, with a plus sign only
    // above zero. Below the floor, short at -70.05 and a negative range show "---", and maxima at
    // -300 show "-inf". The integrated box keeps the -70.0 of the row before.
    const Case cases[] = {
        { "typical", -20.04f, -21.26f, -22.94f, 7.349f, -18.123f, -3.456, -1.234, "-22.9", "-21.3", "7.3", "-18.12", "-1.23" },
        { "positive maxima", -10.0f, -9.0f, -8.0f, 0.0f, 0.5f, 1.0, 1.004, "-8.0", "-9.0", "0.0", "+0.50", "+1.00" },
        { "zero is no plus", -10.0f, -9.0f, -8.1f, 0.04f, 0.0f, 0.0, 0.0, "-8.1", "-9.0", "0.0", "0.00", "0.00" },
        { "at the floor", -70.0f, -70.0f, -70.0f, 0.5f, -70.0f, -70.0, -70.0, "-70.0", "-70.0", "0.5", "-70.00", "-70.00" },
        { "below the floor", -71.0f, -70.05f, -70.05f, -0.1f, -300.0f, -300.0, -300.0, "-70.0", "---", "---", "-inf",
          "-inf" },
        { "no value", -300.0f, -300.0f, -300.0f, -1.0f, -300.0f, -300.0, -300.0, "-70.0", "---", "---", "-inf", "-inf" },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        c.momentaryLufs = row.momentary;
        c.shortTermLufs = row.shortTerm;
        c.integratedLufs = row.integrated;
        c.loudnessRange = row.range;
        c.maxMomentaryLufs = row.maxMomentary;
        c.truePeakDb = row.truePeak;
        c.maxTruePeakDb = row.maxTruePeak;
        // One frame copies the published values into the boxes and the face.
        frame();

        EXPECT_EQ (page.integratedBox.valueText, row.integratedText) << "an integrated value below -70 keeps the last";
        EXPECT_EQ (page.shortBox.valueText, row.shortText);
        EXPECT_EQ (page.rangeBox.valueText, row.rangeText);
        EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestMomentary), row.maxMomentaryText);
        EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestTruePeak), row.maxTruePeakText);
        // Momentary and true peak reach the face unchanged, even at -300.
        EXPECT_FLOAT_EQ (page.face.momentary, row.momentary);
        EXPECT_FLOAT_EQ (page.face.truePeak, (float) row.truePeak);
    }

    // The corners: counts in SHORT's, lowest and highest integrated in INTEGRATED's, refreshed with the
    // integrated value.
    page.face.resetIntegratedLufs();
    // The above and below counts go to SHORT's top-left and bottom-left corners.
    c.aboveMaximumCount = 3;
    c.belowMinimumCount = 2;
    // The lowest integrated value here is -25.5, and the highest, -19.26, shows rounded to
    // "-19.3".
    for (const auto integrated : { -23.0f, -25.5f, -19.26f, -24.0f })
    {
        c.integratedLufs = integrated;
        frame();
    }
    EXPECT_EQ (page.shortBox.topLeftText, "3");
    EXPECT_EQ (page.shortBox.bottomLeftText, "2");
    EXPECT_EQ (page.integratedBox.bottomLeftText, "-25.5");
    EXPECT_EQ (page.integratedBox.topLeftText, "-19.3");
    EXPECT_EQ (page.integratedBox.topRightText, "INTEGRATED");
    EXPECT_EQ (page.shortBox.topRightText, "SHORT");
    EXPECT_EQ (page.rangeBox.bottomRightText, "LU");

    // Lower counts never replace a shown one.
    c.aboveMaximumCount = 1;
    // A new integrated value forces the corners to refresh, yet a count of 1, under the shown 3,
    // leaves "3" in place.
    c.integratedLufs = -23.5f;
    frame();
    EXPECT_EQ (page.shortBox.topLeftText, "3");
}

TEST_F (LufsPageTest, ASineAtTheTargetReadsItAfterTheIntegrationTime)
{
    struct Case
    {
        int setting, seconds;
    };

    // Settings 0, 1 and 2 give integration times of 5, 20 and 45 s. showLufs is called afresh each
    // round.
    for (const auto c : { Case { 0, 5 }, Case { 1, 20 }, Case { 2, 45 } })
    {
        SCOPED_TRACE (c.seconds);
        setNa (windowMeterLufsIntegrationTime, c.setting);
        auto& page = showLufs();
        ASSERT_EQ (page.face.integrationTimeMs, c.seconds * 1000);
        startMeasuring();

        auto truePeakMoved = false;
        // One step short of the integration time, for example 49 steps at 5 s, every box still
        // shows "---" and no momentary bar is shown. The true peak moves from the start.
        for (int tenth = 0; tenth < c.seconds * 10 - 1; ++tenth)
        {
            step (sine);
            truePeakMoved = truePeakMoved || page.face.truePeak > -30.0f;
            ASSERT_EQ (page.integratedBox.valueText, "---") << tenth;
            ASSERT_EQ (page.shortBox.valueText, "---") << tenth;
            ASSERT_EQ (page.rangeBox.valueText, "---") << tenth;
            ASSERT_FLOAT_EQ (page.face.momentary, -300.0f) << "no momentary bar during the integration time";
            ASSERT_FLOAT_EQ (page.face.highestMomentary, -300.0f);
        }
        EXPECT_TRUE (truePeakMoved);
        EXPECT_NEAR (page.face.highestTruePeak, -23.0f, 0.1f) << "its maximum moves too";

        // The two extra steps cross the integration time, and the integrated value reads the -23
        // tone to within 0.1.
        step (sine);
        step (sine);
        EXPECT_NEAR (page.integratedBox.valueText.getFloatValue(), -23.0f, 0.1f);
        EXPECT_NEAR (page.face.momentary, -23.0f, 0.1f);
        EXPECT_NEAR (page.face.highestMomentary, -23.0f, 0.1f);
        EXPECT_FALSE (page.integratedBox.warning);
        EXPECT_TRUE (colourNear (page.integratedBox.valueColour, VN2_Colours::Main_color));

        // The momentary bar over its scale: 18 of 27 units on the +9 scale, 36 of 54 on the +18 one.
        for (const auto& [scaleIndex, length] : { std::pair { 0, 680.0f * 19.0f / 27.0f }, std::pair { 1, 680.0f * 36.0f / 54.0f } })
        {
            setNa (windowMeterLufsEbuScale, scaleIndex);
            // The bar is 680 pixels long at full scale. At scale 0 the expected length is 680 * 19
            // / 27 ≈ 478.5; at scale 1 it is 680 * 36 / 54 ≈ 453.3. Both are checked to within 3
            // pixels.
            const auto bar = VN2_LufsMeterInternal::barLength (page.face.momentary, page.face.scaleMinimum, page.face.scaleSpan);
            EXPECT_NEAR (bar, length, 3.0f) << scaleIndex;
            const auto picture = qf_test::render (page.face);
            // The bar starts at x 60 on row y 122: 4 pixels before its end is the main colour, and
            // 4 pixels past it is not.
            EXPECT_TRUE (colourNear (picture.at (60.0f + bar - 4.0f, 122.0f), VN2_Colours::Main_color, 60)) << scaleIndex;
            EXPECT_FALSE (colourNear (picture.at (60.0f + bar + 4.0f, 122.0f), VN2_Colours::Main_color, 60)) << scaleIndex;
        }
        // The scale is restored, and the type is switched away so the next round's showLufs
        // selects the loudness page anew.
        setNa (windowMeterLufsEbuScale, 1);
        setNa (windowMeterType, 2);
    }
}

TEST_F (LufsPageTest, TheIntegratedWarningRisesAndIsReleased)
{
    auto& page = showLufs();
    startMeasuring();
    // 51 tenths of silence take the measurement past the 5 s it starts with here, and silence
    // raises the warning in red on the value and its top-left corner.
    for (int tenth = 0; tenth < 51; ++tenth)
        step (silence);

    EXPECT_TRUE (page.integratedBox.warning) << "silence is more than 1 LU from any target";
    EXPECT_TRUE (colourNear (page.integratedBox.valueColour, juce::Colours::red));
    EXPECT_TRUE (colourNear (page.integratedBox.topLeftColour, juce::Colours::red));

    // Within 1 LU again: released after more than 3 s of measuring, not before.
    int tenths = 0;
    // The loop is bounded at 100 tenths. Release must take between 31 and 50: more than 3 s in
    // tolerance, plus the hops the integrated value needs to come within 1 LU.
    while (page.integratedBox.warning && tenths < 100)
    {
        step (sine);
        ++tenths;
    }
    EXPECT_FALSE (page.integratedBox.warning);
    EXPECT_GE (tenths, 31);
    EXPECT_LE (tenths, 50) << "the integrated value comes within 1 LU within a few hops";
    EXPECT_TRUE (colourNear (page.integratedBox.bottomRightColour, VN2d::Colours::lightGrey));

    // Paused, the in-tolerance time stands.
    const auto before = page.propertySlider.stopwatchMs;
    // Play state 2 pauses. Ten tenths of audio then leave the stopwatch where it was, and 1
    // resumes.
    setNa (windowMeterLufsPlay, 2);
    for (int tenth = 0; tenth < 10; ++tenth)
        step (sine);
    EXPECT_EQ (page.propertySlider.stopwatchMs, before);
    setNa (windowMeterLufsPlay, 1);

    // Held: only a click takes it away, and the next click resets the measurement.
    setNa (windowMeterLufsHoldAllWarnings, true);
    // A target of -30 puts the -23 tone 7 LU away, which raises the warning within one step. With
    // hold on, 6 s back at -23 do not release it.
    setNa (windowMeterLufsTarget, -30.0);
    step (sine);
    EXPECT_TRUE (page.integratedBox.warning);
    setNa (windowMeterLufsTarget, -23.0);
    for (int tenth = 0; tenth < 60; ++tenth)
        step (sine);
    EXPECT_TRUE (page.integratedBox.warning) << "held";

    // The first click only clears the held warning. The second resets the measurement, so the
    // texts return to "---" and integratedLufs to -300.
    MouseDriver (page.integratedBox).click ({ 20.0f, 20.0f });
    EXPECT_FALSE (page.integratedBox.warning);
    EXPECT_TRUE (colourNear (page.integratedBox.valueColour, VN2_Colours::Main_color));
    EXPECT_NE (page.integratedBox.valueText, "---") << "the first click only clears the warning";

    MouseDriver (page.integratedBox).click ({ 20.0f, 20.0f });
    EXPECT_EQ (page.integratedBox.valueText, "---");
    EXPECT_EQ (page.integratedBox.topLeftText, "---");
    EXPECT_EQ (page.integratedBox.bottomLeftText, "---");
    EXPECT_FLOAT_EQ (calculator().integratedLufs.load(), -300.0f);
}

TEST_F (LufsPageTest, ShortTermLimitsAreWholeLuAndANewLimitRestartsItsCount)
{
    auto& page = showLufs();
    auto& c = calculator();
    // Limits are cut toward zero to whole LU: -40.5 becomes -40 and -20.9 becomes -20.
    setNa (windowMeterLufsShortMin, -40.5);
    EXPECT_EQ (c.shortTermMinimum.load(), -40.0) << "cut toward zero";
    setNa (windowMeterLufsShortMax, -20.9);
    EXPECT_EQ (c.shortTermMaximum.load(), -20.0);

    startMeasuring();
    for (int tenth = 0; tenth < 80; ++tenth)
        step (sine);
    EXPECT_EQ (c.aboveMaximumCount.load(), 0) << "-23 lies within -40 and -20";
    EXPECT_EQ (c.belowMinimumCount.load(), 0);

    // A limit of -30 puts the -23 tone above it, so each hop counts one, and ten tenths must give
    // at least 9.
    setNa (windowMeterLufsShortMax, -30.0);
    for (int tenth = 0; tenth < 10; ++tenth)
        step (sine);
    const auto counted = c.aboveMaximumCount.load();
    EXPECT_GE (counted, 9) << "one a hop from the new limit on";

    // A steady tone keeps the integrated value: the corners follow on a frame that changes it.
    EXPECT_EQ (page.shortBox.topLeftText, "0");
    // Only a frame that changes the integrated value refreshes the corners, hence the new value
    // written here.
    c.integratedLufs = -40.0f;
    frame();
    EXPECT_EQ (page.shortBox.topLeftText, juce::String (counted));

    // A new limit restarts the calculator's count, not the text shown, until the new count passes it.
    setNa (windowMeterLufsShortMax, -31.0);
    // Writing a new limit zeroes the calculator's count at once. Three tenths then count fewer
    // than counted, so the shown text and shownOverCount keep the old number.
    EXPECT_EQ (c.aboveMaximumCount.load(), 0);
    for (int tenth = 0; tenth < 3; ++tenth)
        step (sine);
    c.integratedLufs = -41.0f;
    frame();
    EXPECT_EQ (page.shortBox.topLeftText, juce::String (counted));
    EXPECT_EQ (page.face.shownOverCount, counted);

    c.belowMinimumCount = 7;
    c.integratedLufs = -42.0f;
    frame();
    EXPECT_EQ (page.shortBox.bottomLeftText, "7");

    // A click on SHORT zeroes both shown counts and the calculator's count. It also turns counting
    // off until the next frame that takes values.
    MouseDriver (page.shortBox).click ({ 10.0f, 10.0f });
    EXPECT_EQ (page.shortBox.topLeftText, "0");
    EXPECT_EQ (page.shortBox.bottomLeftText, "0");
    EXPECT_EQ (page.face.shownOverCount, 0);
    EXPECT_EQ (c.aboveMaximumCount.load(), 0);
    EXPECT_FALSE (c.countingEnabled.load()) << "until the next frame that takes values";
    frame();
    EXPECT_TRUE (c.countingEnabled.load());
}

TEST_F (LufsPageTest, TransportStates)
{
    auto& page = showLufs();
    // Checks the play button's name, width and toggle state, together with the pause button's
    // visibility, toggle, enabled state and blinking. Pause must be enabled when it is shown or
    // on, and it blinks only while its timer runs.
    const auto expectState = [&] (const char* name, int width, bool playOn, bool pauseShown, bool pauseOn, bool blinking)
    {
        EXPECT_EQ (page.playButton.getName(), name);
        EXPECT_EQ (page.playButton.getWidth(), width);
        EXPECT_EQ (page.playButton.getToggleState(), playOn);
        EXPECT_EQ (page.pauseButton.isVisible(), pauseShown);
        EXPECT_EQ (page.pauseButton.getToggleState(), pauseOn);
        EXPECT_EQ (page.pauseButton.isEnabled(), pauseShown || pauseOn);
        EXPECT_EQ (page.pauseButton.blinking && page.pauseButton.isTimerRunning(), blinking);
    };

    // Idle, PLAY is 155 wide and ends where PAUSE ends. While measuring, it becomes END at 60 wide
    // beside a shown PAUSE.
    expectState ("PLAY", 155, false, false, false, false);
    EXPECT_EQ (page.playButton.getRight(), page.pauseButton.getRight()) << "idle PLAY covers END, the gap and PAUSE";

    // Property button 3 is set first so the test can see that starting puts it back to 0; pausing
    // does the same from 2.
    setNa (windowMeterLufsPropertyButton, 3);
    click (&page.playButton);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 1);
    expectState ("END", 60, true, true, false, false);
    EXPECT_EQ ((int) na (windowMeterLufsPropertyButton), 0) << "back to TIMER";

    setNa (windowMeterLufsPropertyButton, 2);
    click (&page.pauseButton);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 2);
    expectState ("END", 60, true, true, true, true);
    EXPECT_EQ ((int) na (windowMeterLufsPropertyButton), 0);

    // A second pause click resumes to 1, and PLAY, now END, ends the measurement to 0.
    click (&page.pauseButton);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 1);
    click (&page.playButton);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 0);
    expectState ("PLAY", 155, false, false, false, false);

    click (&page.autoButton);
    EXPECT_EQ (na (windowMeterLufsAutoPlay), juce::var (true));
    EXPECT_TRUE (page.autoButton.getToggleState());
    setNa (windowMeterLufsAutoPlay, false);
    EXPECT_FALSE (page.autoButton.getToggleState());

    // Built in a stored state.
    setNa (windowMeterType, 2);
    setNa (windowMeterLufsPlay, 1);
    auto& measuring = showLufs();
    EXPECT_EQ (measuring.playButton.getName(), "END");
    EXPECT_TRUE (measuring.pauseButton.isVisible());
    EXPECT_EQ (measuring.face.playState, 1);

    // Switching the type writes play 0, so the paused state 2 is stored after it. The page built
    // from it shows PLAY toggled on at 60 wide, with PAUSE on and blinking.
    setNa (windowMeterType, 2);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 0) << "switching the type ends the measurement";
    setNa (windowMeterLufsPlay, 2);
    auto& paused = showLufs();
    EXPECT_EQ (paused.playButton.getName(), "PLAY");
    EXPECT_TRUE (paused.playButton.getToggleState());
    EXPECT_EQ (paused.playButton.getWidth(), 60);
    EXPECT_TRUE (paused.pauseButton.getToggleState());
    EXPECT_TRUE (paused.pauseButton.blinking);

    // Closing the window and deleting it also writes play 0.
    setNa (windowMeterOpened, false);
    instance->metersWindow.deleteAndZero();
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 0) << "closing the window ends it too";
}

TEST_F (LufsPageTest, PauseKeepsTheReadOutsEndThenPlayClearsThem)
{
    auto& page = showLufs();
    startMeasuring();
    passIntegrationTime (sine);
    const auto shown = page.integratedBox.valueText;
    ASSERT_NE (shown, "---");

    // While paused, one step shows no momentary bar; resuming keeps the texts that were shown.
    click (&page.pauseButton);
    step (sine);
    EXPECT_FLOAT_EQ (page.face.momentary, -300.0f) << "no momentary bar while paused";
    click (&page.pauseButton);
    EXPECT_EQ (page.integratedBox.valueText, shown);
    EXPECT_NE (page.shortBox.valueText, "---");

    // The first click is END, which keeps the texts. The second starts afresh, clearing every box
    // and the measuring time.
    click (&page.playButton);
    EXPECT_EQ (page.integratedBox.valueText, shown) << "END keeps the texts";
    click (&page.playButton);
    EXPECT_EQ (page.integratedBox.valueText, "---");
    EXPECT_EQ (page.shortBox.valueText, "---");
    EXPECT_EQ (page.rangeBox.valueText, "---");
    EXPECT_EQ (page.propertySlider.measuringTimeMs, 0.0);
}

// What plays during a pause (an audition, a scrub) stays out of the measurement, and a resume carries on from
// where the pause began; only the true peak, which the page shows throughout, takes it in.
TEST_F (LufsPageTest, APauseLeavesItsAudioOutOfTheMeasurementButNotOutOfTheTruePeak)
{
    auto& page = showLufs();
    const auto run = [this] (Signal signal, int tenths)
    {
        for (int tenth = 0; tenth < tenths; ++tenth)
            step (signal);
    };

    // Ten seconds of the -23 tone are measured before the pause.
    click (&page.playButton);
    ASSERT_EQ ((int) na (windowMeterLufsPlay), 1);
    run (sine, 100);
    const auto hopsBeforePause = calculator().getNumHopsMeasured();

    click (&page.pauseButton);
    ASSERT_EQ ((int) na (windowMeterLufsPlay), 2);
    // Ten seconds of audio play while paused: loud, then one tenth near full scale, then loud
    // again. The hop count stays put, but the highest true peak takes the -1 dBFS burst.
    run (loud, 50);
    run (nearFullScale, 1);
    run (loud, 49);
    EXPECT_EQ (calculator().getNumHopsMeasured(), hopsBeforePause) << "the windows took nothing in";
    EXPECT_NEAR (page.face.highestTruePeak, -1.0f, 0.1f) << "the true peak went on";

    click (&page.pauseButton);
    ASSERT_EQ ((int) na (windowMeterLufsPlay), 1);
    // One tenth after the resume, momentary and short-term both read -23, so none of the paused
    // loud audio is in their windows.
    run (sine, 1);
    EXPECT_NEAR (page.face.momentary, -23.0f, 0.1f) << "the first window after the resume holds no paused audio";
    EXPECT_NEAR (calculator().shortTermLufs.load(), -23.0f, 0.1f);
    run (sine, 99);

    EXPECT_NEAR (page.integratedBox.valueText.getFloatValue(), -23.0f, 0.1f);
    EXPECT_NEAR (page.integratedBox.topLeftText.getFloatValue(), -23.0f, 0.1f) << "the highest integrated";
    EXPECT_NEAR (page.face.highestMomentary, -23.0f, 0.1f);
    EXPECT_NEAR (calculator().maxShortTermLufs.load(), -23.0f, 0.1f);
    // Only the steady tone was measured, so the loudness range is 0.0.
    EXPECT_EQ (page.rangeBox.valueText, "0.0");
    EXPECT_NEAR (page.face.highestTruePeak, -1.0f, 0.1f) << "the paused burst's true peak stays";

    // END, then PLAY, then one frame clears every box and both maxima.
    click (&page.playButton);
    click (&page.playButton);
    frame();
    EXPECT_EQ (page.integratedBox.valueText, "---");
    EXPECT_EQ (page.shortBox.valueText, "---");
    EXPECT_EQ (page.rangeBox.valueText, "---");
    EXPECT_FLOAT_EQ (page.face.highestMomentary, -300.0f);
    EXPECT_FLOAT_EQ (page.face.highestTruePeak, -300.0f);
}

TEST_F (LufsPageTest, AutoPlayFollowsTheHostTransport)
{
    auto& page = showLufs();
    setNa (windowMeterLufsAutoPlay, true);
    // The test's play head decides what the instance sees of the host transport.
    TestPlayHead playHead;
    instance->setPlayHead (&playHead);

    playHead.playing = true;
    // 10 ms at 48 kHz is one 480-sample block. deliverAfterBlocks then hands over what that block
    // produced, so a playing transport starts the measurement.
    feed (sine, 10.0);
    deliverAfterBlocks (*instance);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 1);
    EXPECT_EQ (page.playButton.getName(), "END");

    // A stopped transport pauses the measurement (2) rather than ending it.
    playHead.playing = false;
    feed (sine, 10.0);
    deliverAfterBlocks (*instance);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 2);
    EXPECT_TRUE (page.pauseButton.getToggleState());
    // The instance is cleared of the local play head before that object is destroyed at the end of
    // the test.
    instance->setPlayHead (nullptr);
}

TEST_F (LufsPageTest, ANewIntegrationTimeEndsAndClearsTheMeasurement)
{
    auto& page = showLufs();
    startMeasuring();
    passIntegrationTime (sine);
    ASSERT_NE (page.integratedBox.valueText, "---");

    // Writing the time already in use, setting 0, neither ends nor clears the measurement.
    setNa (windowMeterLufsIntegrationTime, 0);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 1) << "the same time changes nothing";
    EXPECT_NE (page.integratedBox.valueText, "---");

    // Setting 1 ends the measurement, clears the boxes and the measuring time, and sets 20 s.
    setNa (windowMeterLufsIntegrationTime, 1);
    EXPECT_EQ ((int) na (windowMeterLufsPlay), 0);
    EXPECT_EQ (page.integratedBox.valueText, "---");
    EXPECT_EQ (page.shortBox.valueText, "---");
    EXPECT_EQ (page.propertySlider.measuringTimeMs, 0.0);
    EXPECT_EQ (page.face.integrationTimeMs, 20000);

    // Setting 7, outside 0 to 2, gives the longest time, 45 s.
    setNa (windowMeterLufsIntegrationTime, 7);
    EXPECT_EQ (page.face.integrationTimeMs, 45000) << "anything else is the longest";
}

TEST_F (LufsPageTest, ResetsShowAtOnceAndNoLaterFrameBringsBackAnOldValue)
{
    auto& page = showLufs();
    startMeasuring();
    passIntegrationTime (sine);
    // Forty more tenths give each box and maximum a settled value to reset.
    for (int tenth = 0; tenth < 40; ++tenth)
        step (sine);
    auto& c = calculator();

    struct Case
    {
        const char* name;
        std::function<void()> press;
        std::function<void()> expectCleared;
    };

    // Each case clicks its target, then checks that both the shown text and the calculator's value
    // are cleared.
    const auto pressAt = [&] (juce::Component& target, juce::Point<float> p) { MouseDriver (target).click (p); };
    const Case cases[] = {
        { "INTEGRATED", [&] { pressAt (page.integratedBox, { 20.0f, 20.0f }); },
          [&]
          {
              EXPECT_EQ (page.integratedBox.valueText, "---");
              EXPECT_FLOAT_EQ (c.integratedLufs.load(), -300.0f);
          } },
        { "SHORT", [&] { pressAt (page.shortBox, { 20.0f, 20.0f }); },
          [&]
          {
              EXPECT_EQ (page.shortBox.valueText, "---");
              // SHORT also clears both maxima, which then show "-inf".
              EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestMomentary), "-inf");
              EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestTruePeak), "-inf");
              EXPECT_FLOAT_EQ (c.shortTermLufs.load(), -300.0f);
          } },
        { "RANGE", [&] { pressAt (page.rangeBox, { 20.0f, 20.0f }); },
          [&]
          {
              EXPECT_EQ (page.rangeBox.valueText, "---");
              // A cleared range is -1, not -300.
              EXPECT_FLOAT_EQ (c.loudnessRange.load(), -1.0f);
          } },
        { "highest momentary", [&] { pressAt (page.face, page.face.highestMomentaryBox.getCentre()); },
          [&] { EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestMomentary), "-inf"); } },
        { "highest true peak", [&] { pressAt (page.face, page.face.highestTruePeakBox.getCentre()); },
          [&] { EXPECT_EQ (VN2_LufsMeterInternal::maximumText (page.face.highestTruePeak), "-inf"); } },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        // Audio waits in the FIFO: the worker's next hop has not happened yet.
        feed (sine, 100.0);
        // The click comes after 100 ms of audio has been fed but not yet measured.
        row.press();
        row.expectCleared();
        // Two frames run before the worker's next hop, and neither may bring an old value back.
        frame();
        frame();
        row.expectCleared();

        // The next published values start afresh from the waiting audio.
        calculator().measurePendingAudio();
        frame();
        // Forty tenths refill every value before the next case.
        for (int tenth = 0; tenth < 40; ++tenth)
            step (sine);
    }

    // After SHORT the first hop's short-term window holds one hop of the tone.
    feed (sine, 100.0);
    MouseDriver (page.shortBox).click ({ 20.0f, 20.0f });
    // After the SHORT reset, the first hop's short-term window holds only 100 ms of the -23 tone.
    // It therefore reads below -35, and the box shows that value's text.
    c.measurePendingAudio();
    frame();
    EXPECT_LT (c.shortTermLufs.load(), -35.0f);
    EXPECT_EQ (page.shortBox.valueText, VN2_LufsMeterInternal::loudnessText (c.shortTermLufs.load()));
}

TEST_F (LufsPageTest, TheWorkerRunsWithTheFaceAndStopsWhenItIsHidden)
{
    // This test selects the page directly, without showLufs, so the worker and frame source are
    // left as the page set them up.
    setNa (windowMeterType, 1);
    auto* page = pageAs<VN2_LufsMeter>();
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (calculator().isThreadRunning());
    EXPECT_TRUE (page->face.isFrameSourceAttached());

    // Hiding the face detaches its frame source and stops the worker; showing it again restarts
    // the worker.
    page->face.setVisible (false);
    EXPECT_FALSE (calculator().isThreadRunning()) << "stopped within its 1000 ms";
    EXPECT_FALSE (page->face.isFrameSourceAttached());

    page->face.setVisible (true);
    EXPECT_TRUE (calculator().isThreadRunning());
    // The worker is stopped here because it was started by showing the face.
    calculator().stopThread (1000);
}

TEST_F (LufsPageTest, MomentaryScaleLabels)
{
    struct Case
    {
        int scaleIndex;
        bool relative;
        int first, step;
    };

    // Each scale has 14 labels. Scale 0 steps by 2 from -41, and scale 1 by 4 from -57. The
    // relative labels are the absolute ones plus 23: -41 becomes -18, and -57 becomes -34.
    for (const auto c : { Case { 0, false, -41, 2 }, Case { 0, true, -18, 2 }, Case { 1, false, -57, 4 }, Case { 1, true, -34, 4 } })
    {
        SCOPED_TRACE (juce::String (c.scaleIndex) + (c.relative ? " relative" : ""));
        const auto labels = VN2_LufsMeterInternal::momentaryScaleLabels (c.scaleIndex, c.relative);
        ASSERT_EQ (labels.size(), 14);
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_EQ (labels[i], juce::String (c.first + i * c.step));
    }
    EXPECT_EQ (VN2_LufsMeterInternal::momentaryScaleLabels (1, true).joinIntoString (" "),
               "-34 -30 -26 -22 -18 -14 -10 -6 -2 2 6 10 14 18");
    // The true-peak labels step by 3 down to -12, then by 2 to -8, then by 1 to +2. Positive
    // values carry a plus sign.
    EXPECT_EQ (VN2_LufsMeterInternal::truePeakScaleLabels().joinIntoString (" "),
               "-24 -21 -18 -15 -12 -10 -8 -7 -6 -5 -4 -3 -2 -1 0 +1 +2");
}

TEST_F (LufsPageTest, LayoutAtBothScales)
{
    for (const auto s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (s);
        auto& page = showLufs();
        // The page is sized 800 by 480 times s, and windowMeterSizeScale is written to match
        // before the layout runs again.
        page.setSize (juce::roundToInt (800 * s), juce::roundToInt (480 * s));
        setNa (windowMeterSizeScale, (double) s);
        page.resized();
        // k rounds each scale-1 coordinate times s, so at 2 the INTEGRATED box (17, 250, 350, 215)
        // becomes (34, 500, 700, 430).
        const auto k = [s] (int v) { return juce::roundToInt ((float) v * s); };
        EXPECT_EQ (page.shortBox.getBounds(), juce::Rectangle<int> (k (380), k (250), k (195), k (137)));
        EXPECT_EQ (page.rangeBox.getBounds(), juce::Rectangle<int> (k (588), k (250), k (195), k (137)));
        EXPECT_EQ (page.integratedBox.getBounds(), juce::Rectangle<int> (k (17), k (250), k (350), k (215)));
        EXPECT_EQ (page.internalButton.getY() - page.shortBox.getBottom(), k (13));
        EXPECT_EQ (page.settingsButton.getBounds(), juce::Rectangle<int> (k (723), k (17), k (60), k (60)));
        // The face keeps 800 by 480 and reaches the page's full size through its transform. It is
        // child 0, so everything else is drawn over it.
        EXPECT_EQ (page.face.getBounds(), juce::Rectangle<int> (0, 0, 800, 480)) << "scaled by its transform";
        EXPECT_EQ (page.face.getBoundsInParent(), page.getLocalBounds());
        EXPECT_EQ (page.settingsPanel.getBounds(), page.getLocalBounds());
        EXPECT_EQ (page.getIndexOfChildComponent (&page.face), 0) << "behind everything";
    }
}

TEST_F (LufsPageTest, TheSoftwareSourceIsTheOnlyOne)
{
    auto& page = showLufs();
    // The loudness page puts the instance in the feedLoudness feed mode. INTERNAL is on, and
    // EXTERNAL is disabled.
    EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedLoudness);
    EXPECT_TRUE (page.internalButton.getToggleState());
    EXPECT_EQ (page.internalButton.getTitle(), "Internal button");
    EXPECT_FALSE (page.externalButton.isEnabled());
    for (auto* b : { &page.internalButton, &page.externalButton })
        EXPECT_TRUE (b->getTooltip().startsWith ("Because loudness strongly depends"));
    // Clicking INTERNAL leaves it on.
    click (&page.internalButton);
    EXPECT_TRUE (page.internalButton.getToggleState());

    // Unit 1 shows LKFS. Unit 5 leaves LKFS from the write before.
    setNa (windowMeterLufsUnit, 1);
    EXPECT_EQ (page.integratedBox.bottomRightText, "LKFS");
    EXPECT_EQ (page.shortBox.bottomRightText, "LKFS");
    setNa (windowMeterLufsUnit, 5);
    EXPECT_EQ (page.shortBox.bottomRightText, "LKFS") << "another unit value changes nothing";
}

TEST_F (LufsPageTest, TheDisabledExternalButtonIsTheButtonAtAQuarterOverThePage)
{
    auto& window = openWindow();
    for (const auto width : { 800, 1600 })
    {
        SCOPED_TRACE (width);
        // The heights follow width * 3 / 5: 480 and 960.
        window.setBounds (40, 50, width, width * 3 / 5);
        auto& page = showLufs();
        auto& button = page.externalButton;
        ASSERT_FALSE (button.isEnabled());
        const auto area = button.getBounds();

        // Four renders are taken: the page as shown, the button alone, the page without the
        // button, and the page with the button enabled. The button is restored to disabled
        // afterwards.
        const auto shown = qf_test::render (page);
        const auto alone = qf_test::render (button);
        button.setVisible (false);
        const auto under = qf_test::render (page);
        button.setVisible (true);
        button.setEnabled (true);
        const auto enabled = qf_test::render (page);
        button.setEnabled (false);

        // A quarter of the button over the page lies between the two; over the area it is dimmer than the button.
        const auto brightness = [] (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
        juce::int64 shownSum = 0, enabledSum = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto at = juce::Point<float> ((float) x, (float) y);
                // The expected pixel is the page under the button, overlaid with the lone button's
                // pixel at 25% alpha. The lone render is in button coordinates, so the area's
                // position is subtracted.
                const auto expected = under.at (at).overlaidWith (alone.at (at - area.getPosition().toFloat()).withMultipliedAlpha (0.25f));
                const auto pixel = shown.at (at);
                ASSERT_TRUE (colourNear (pixel, expected, 3)) << "at " << at.toString();
                // No pixel may be brighter than the brighter of the enabled render and the page
                // underneath, plus 3, and the button's area as a whole must be dimmer than the
                // enabled one.
                ASSERT_LE (brightness (pixel), juce::jmax (brightness (enabled.at (at)), brightness (under.at (at))) + 3) << "at " << at.toString();
                shownSum += brightness (pixel);
                enabledSum += brightness (enabled.at (at));
            }
        EXPECT_LT (shownSum, enabledSum);
    }
}

//==============================================================================
TEST_F (LufsPageTest, PanelRowsWriteTheirSettings)
{
    auto& page = showLufs();
    auto& panel = page.settingsPanel;
    // The panel must be opened with the settings button before its switches take clicks.
    EXPECT_EQ (panel.getTitle(), "Loudness Settings");
    click (&page.settingsButton);
    ASSERT_TRUE (panel.isVisible());

    struct Case
    {
        int row, id, position, value;
    };

    // Row 2 clicked twice at position 0 writes 0 and then 1, so it toggles. Row 3 at position 1
    // writes 1, which sets 20 s.
    const Case cases[] = {
        { 0, windowMeterLufsUnit, 1, 1 },
        { 1, windowMeterLufsEbuScale, 0, 0 },
        { 2, windowMeterLufsShowRelativeValuesLu, 0, 0 },
        { 2, windowMeterLufsShowRelativeValuesLu, 0, 1 },
        { 3, windowMeterLufsIntegrationTime, 1, 1 },
        { 4, windowMeterLufsHoldAllWarnings, 0, 1 },
    };

    // One recorder covers all five ids; back() is the latest write, checked after each click.
    SettingRecorder writes (registry, { windowMeterLufsUnit, windowMeterLufsEbuScale, windowMeterLufsShowRelativeValuesLu,
                                        windowMeterLufsIntegrationTime, windowMeterLufsHoldAllWarnings });
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        auto& sw = panel.switchFor (c.row);
        MouseDriver (sw).click (sw.getSegmentBounds (c.position).getCentre());
        ASSERT_FALSE (writes.settings.empty());
        EXPECT_EQ (writes.settings.back().first, c.id);
        EXPECT_TRUE (na (c.id).isInt());
        EXPECT_EQ ((int) na (c.id), c.value);
    }
    EXPECT_EQ (page.face.integrationTimeMs, 20000);

    // Writing 5, outside 0 to 2, shows index 2, the 45 s segment.
    setNa (windowMeterLufsIntegrationTime, 5);
    EXPECT_EQ (panel.switchFor (3).getValue(), 2) << "\"45s\"";
    EXPECT_TRUE (panel.isVisible());

    // (5, 240) lies outside the panel's frame, so the click closes it.
    MouseDriver (panel).click ({ 5.0f, 240.0f });
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (LufsPageTest, SettingsSurviveTheHostStateButNotThePlayStateOrProperty)
{
    showLufs();
    const std::pair<int, juce::var> settings[] = {
        { windowMeterLufsAutoPlay, false }, { windowMeterLufsTarget, -16.0 }, { windowMeterLufsShortMin, -41.0 },
        { windowMeterLufsShortMax, -20.0 }, { windowMeterLufsDbtpLimit, -1.0 }, { windowMeterLufsUnit, 1 },
        { windowMeterLufsEbuScale, 0 },     { windowMeterLufsShowRelativeValuesLu, false },
        { windowMeterLufsIntegrationTime, 2 }, { windowMeterLufsHoldAllWarnings, true },
    };
    // Every setting, play state 1 and property button 3 are written before the state is saved.
    for (const auto& [id, v] : settings)
        setNa (id, v);
    setNa (windowMeterLufsPlay, 1);
    setNa (windowMeterLufsPropertyButton, 3);

    juce::MemoryBlock state;
    instance->getStateInformation (state);

    Varnel2PluginInstance fresh;
    // The state is restored into a fresh instance. pumpMessages (2) runs queued messages before
    // its settings are read.
    fresh.setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (2);
    auto& restored = fresh.varnelParamsManager;
    for (const auto& [id, v] : settings)
        EXPECT_EQ ((double) restored.getNonAutomatableParamValue (id), (double) v) << id;
    // The play state and property button are not restored: the restored instance opens idle and on
    // TIMER.
    EXPECT_EQ ((int) restored.getNonAutomatableParamValue (windowMeterLufsPlay), 0) << "opens idle";
    EXPECT_EQ ((int) restored.getNonAutomatableParamValue (windowMeterLufsPropertyButton), 0) << "on TIMER";
}
