#include "PanelFixture.h"

#include <gui/meters/VN2_MetersWinComp.h>

namespace
{
class LimiterPanelTest : public PanelFixture
{
protected:
    LimiterPanelTest()
    {
        setNa (ParamData::hiResolutionMeters, true);
        setNa (ParamData::showThreshold, true);
        setNa (ParamData::showPeaks, true);
        setNa (ParamData::verticalMeterType, 0);
        registry.setParamValue (nullptr, ParamData::inputGain, 0.0f);
        build();
    }

    void build()
    {
        panel = std::make_unique<VN2_MetersWinComp> (registry);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        panel->setFrameSource (std::move (source));
        panel->setBounds (0, 0, 766, 296);
    }

    void setGain (float g) { registry.setParamValue (nullptr, ParamData::inputGain, g); }
    int markerCentreX() const { return panel->thresholdMarker->getBounds().getCentreX(); }
    juce::Point<float> markerCentre() const { return panel->thresholdMarker->getBounds().getCentre().toFloat(); }
    const QfParamsManager::AutomatableParamListener* panelSource() const { return panel.get(); }

    std::unique_ptr<VN2_MetersWinComp> panel;
    ManualFrameSource* frames = nullptr;
};

TEST_F (LimiterPanelTest, MarkerCentreFollowsTheInputGainOnBothScalesAndStopsAtTheLimits)
{
    struct Case
    {
        bool zoomed;
        float gain;
        int x;
    };
    const std::vector<Case> cases { { true, 0.0f, 463 },   { true, 20.0f, 50 },   { false, 0.0f, 547 },
                                    { false, 20.0f, 224 }, { true, -4.0f, 463 },  { true, 35.0f, 50 },
                                    { false, -1.0f, 547 }, { false, 99.0f, 224 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.zoomed ? "zoomed " : "full ") + juce::String (c.gain));
        setNa (ParamData::hiResolutionMeters, c.zoomed);
        setGain (c.gain);
        EXPECT_NEAR (markerCentreX(), c.x, 1);
        EXPECT_EQ (panel->thresholdMarker->getBounds().getCentreY(), 74);
    }
}

TEST_F (LimiterPanelTest, DraggingTheMarkerWritesTheGainInOneGestureWithThePanelAsSource)
{
    struct Case
    {
        float toX;
        float gain;
    };
    const std::vector<Case> cases { { 296.0f, 3.0f }, { 900.0f, 0.0f }, { -200.0f, 20.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toX);
        setGain (0.0f);
        GestureRecorder recorder (registry, { ParamData::inputGain }, {});
        MouseDriver mouse (*panel);
        const auto start = markerCentre();
        mouse.press (start);
        EXPECT_EQ (panel->thresholdMarker->state, 2);
        mouse.drag ({ (start.x + c.toX) / 2.0f, start.y });
        mouse.drag ({ c.toX, start.y });
        mouse.release ({ c.toX, start.y });

        EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::inputGain), c.gain);
        const auto lines = recorder.linesOf (ParamData::inputGain);
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines.front(), "begin P5");
        EXPECT_EQ (lines.back(), "end P5");
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "end P5"), 1);
        for (const auto& e : recorder.log)
            EXPECT_EQ (e.source, panelSource());
        EXPECT_EQ (registry.getGestureDepth (ParamData::inputGain), 0);
    }
    // No echo: the marker stays where it was dropped rather than snapping to the written gain.
    EXPECT_EQ (markerCentreX(), (int) panel->markerMinX);
}

TEST_F (LimiterPanelTest, LeavingThePanelMidDragEndsTheGesture)
{
    GestureRecorder recorder (registry, { ParamData::inputGain }, {});
    MouseDriver mouse (*panel);
    const auto start = markerCentre();
    mouse.press (start);
    mouse.drag (start.translated (-40.0f, 0.0f));
    mouse.exit (start.translated (-40.0f, 0.0f));
    mouse.drag (start.translated (-80.0f, 0.0f));
    mouse.release (start.translated (-80.0f, 0.0f));
    const auto lines = recorder.linesOf (ParamData::inputGain);
    EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
    EXPECT_EQ (std::count (lines.begin(), lines.end(), "end P5"), 1);
    EXPECT_EQ (lines.back(), "end P5");
}

TEST_F (LimiterPanelTest, ScaleZoomKeepsTheThresholdAndTheRulerFollowsAtTheNextFrame)
{
    setGain (3.0f);
    EXPECT_NEAR (markerCentreX(), 296, 1);
    panel->settingsMenuItemChosen (500);
    EXPECT_FALSE ((bool) na (ParamData::hiResolutionMeters));
    EXPECT_EQ (panel->translator.scaleType, 0);
    EXPECT_EQ (markerCentreX(), (int) (715.0f - panel->translator.get_Dimension_from_dB (-6.0f)));
    EXPECT_EQ (panel->ruler->scaleType, 1);
    frames->step();
    EXPECT_EQ (panel->ruler->scaleType, 0);
}

TEST_F (LimiterPanelTest, ThresholdMenuTogglesTheGainLink)
{
    for (bool linked : { false, true })
    {
        SCOPED_TRACE (linked);
        setNa (ParamData::linkInOutParam, linked);
        const auto menu = panel->buildThresholdMenu();
        EXPECT_EQ (menuRows (menu), (std::vector<MenuRow> { { 1, "Gain link", linked, true } }));
        juce::PopupMenu::MenuItemIterator it (menu);
        ASSERT_TRUE (it.next());
        it.getItem().action();
        EXPECT_EQ ((bool) na (ParamData::linkInOutParam), ! linked);
    }
}

TEST_F (LimiterPanelTest, SettingsMenuShowsTheSettingsAndWritesEachChoice)
{
    setNa (ParamData::peakFallRate, 1);
    setNa (ParamData::peakFallTime, 2);
    setNa (ParamData::rms3dbCorrection, false);
    const std::vector<MenuRow> expected { { 500, "Meter scale zoom", true, true }, { 511, "peak", true, true },
                                          { 512, "RMS", false, true },             { 520, "Show threshold", true, true },
                                          { 530, "Show peaks", true, true },       { 543, "24", false, true },
                                          { 542, "12", true, true },               { 541, "6", false, true },
                                          { 551, "short", false, true },           { 552, "long", false, true },
                                          { 553, "inf", true, true },              { 560, "RMS +3dB correction", false, true } };
    EXPECT_EQ (menuRows (VN2_MetersWinComp::buildSettingsMenu (registry)), expected);

    struct Case
    {
        int item, id;
        juce::var after;
    };
    const std::vector<Case> cases { { 512, ParamData::verticalMeterType, 1 },  { 511, ParamData::verticalMeterType, 0 },
                                    { 520, ParamData::showThreshold, false },  { 520, ParamData::showThreshold, true },
                                    { 530, ParamData::showPeaks, false },      { 543, ParamData::peakFallRate, 2 },
                                    { 541, ParamData::peakFallRate, 0 },       { 542, ParamData::peakFallRate, 1 },
                                    { 551, ParamData::peakFallTime, 0 },       { 552, ParamData::peakFallTime, 1 },
                                    { 553, ParamData::peakFallTime, 2 },       { 560, ParamData::rms3dbCorrection, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        GestureRecorder recorder (registry, {}, { c.id });
        panel->settingsMenuResultCallback() (c.item);
        EXPECT_EQ (recorder.writesOf (c.id).size(), 1u);
        EXPECT_EQ (na (c.id), c.after);
    }
    EXPECT_FALSE (panel->inBars[0]->showHold);
    EXPECT_TRUE (registry.isNonAutomatableParamListener (panel.get(), ParamData::inputPeakLevelCh1));
}

TEST_F (LimiterPanelTest, RightClickOpensTheMenuOfWhereItLands)
{
    MouseDriver mouse (*panel);
    mouse.click (markerCentre(), true);
    ASSERT_NE (panel->menu, nullptr);
    EXPECT_EQ (menuRows (*panel->menu).size(), 1u);
    juce::PopupMenu::dismissAllActiveMenus();

    mouse.click ({ 200.0f, 200.0f }, true);
    EXPECT_EQ (menuRows (*panel->menu).size(), 12u);
    juce::PopupMenu::dismissAllActiveMenus();

    setNa (ParamData::showThreshold, false);
    mouse.click (markerCentre(), true);
    EXPECT_EQ (menuRows (*panel->menu).size(), 12u);
    pumpMessages (2);
}

TEST_F (LimiterPanelTest, AMenuResultAfterThePanelIsGoneDoesNothing)
{
    MouseDriver mouse (*panel);
    mouse.click ({ 200.0f, 200.0f }, true);
    auto callback = panel->settingsMenuResultCallback();
    panel.reset();
    pumpMessages (4);
    callback (500);
    EXPECT_TRUE ((bool) na (ParamData::hiResolutionMeters));
}

TEST_F (LimiterPanelTest, HintsAreWrittenOnceOnEnteringAZoneAndClearedOnceOnLeaving)
{
    GestureRecorder recorder (registry, {}, { ParamData::hintDescription });
    MouseDriver mouse (*panel);
    const auto meter = juce::String (VN2_MetersWinComp::meterHintText).toStdString();
    const auto clip = juce::String (VN2_MetersWinComp::clipHintText).toStdString();
    mouse.enter ({ 200.0f, 200.0f });
    mouse.move ({ 210.0f, 200.0f });
    mouse.move (markerCentre());
    mouse.move ({ 720.0f, 50.0f });
    mouse.move ({ 730.0f, 60.0f });
    mouse.move ({ 300.0f, 250.0f });
    mouse.exit ({ 300.0f, 250.0f });
    EXPECT_EQ (recorder.writesOf (ParamData::hintDescription),
               (std::vector<std::string> { "NA50 = " + meter, "NA50 = ", "NA50 = " + clip, "NA50 = ", "NA50 = " + meter,
                                           "NA50 = " }));
}

TEST_F (LimiterPanelTest, ClicksOnDiodesOrReadOutsResetTheHoldsAndClicksOnBarsDoNot)
{
    for (auto id : { ParamData::inputPeakHoldCh1, ParamData::inputPeakHoldCh2, ParamData::outputPeakHoldCh1,
                     ParamData::outputPeakHoldCh2 })
        setNa (id, 0.5);
    frames->step();
    EXPECT_TRUE (panel->inDiodes[0].lit);

    MouseDriver mouse (*panel);
    {
        GestureRecorder recorder (registry, {}, { ParamData::limiterMeterHoldPeakReset });
        mouse.click ({ 300.0f, 50.0f });
        mouse.click ({ 300.0f, 200.0f });
        EXPECT_TRUE (recorder.writesOf (ParamData::limiterMeterHoldPeakReset).empty());
    }
    for (auto at : { juce::Point<float> (710.0f, 50.0f), juce::Point<float> (735.0f, 240.0f) })
    {
        GestureRecorder recorder (registry, {}, { ParamData::limiterMeterHoldPeakReset });
        mouse.click (at);
        EXPECT_EQ (recorder.writesOf (ParamData::limiterMeterHoldPeakReset),
                   (std::vector<std::string> { "NA29 = 1", "NA29 = 0" }));
    }
    for (auto id : { ParamData::inputPeakHoldCh1, ParamData::inputPeakHoldCh2, ParamData::outputPeakHoldCh1,
                     ParamData::outputPeakHoldCh2 })
        EXPECT_EQ ((double) na (id), -51.0);
    frames->step();
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (panel->inHoldLabels[c].getText(), "---");
        EXPECT_EQ (panel->outHoldLabels[c].getText(), "---");
        EXPECT_FALSE (panel->inDiodes[c].lit);
        EXPECT_FALSE (panel->outDiodes[c].lit);
    }
}

TEST_F (LimiterPanelTest, DiodeLightsAtAHoldOfFullScale)
{
    struct Case
    {
        double hold;
        bool lit;
        const char* text;
    };
    for (const auto& c : std::vector<Case> { { 0.0, true, "0.0" }, { -0.1, false, "-0.1" }, { 2.5, true, "2.5" },
                                             { -51.0, false, "---" }, { -50.9, false, "-50.9" } })
    {
        SCOPED_TRACE (c.hold);
        setNa (ParamData::outputPeakHoldCh2, c.hold);
        frames->step();
        EXPECT_EQ (panel->outDiodes[1].lit, c.lit);
        EXPECT_EQ (panel->outHoldLabels[1].getText(), c.text);
    }
}

TEST_F (LimiterPanelTest, DisconnectClearsEveryLevel)
{
    setNa (ParamData::inputPeakLevelCh1, -6.0);
    setNa (ParamData::gainReductionCh2, 4.0);
    setNa (ParamData::clipperLevel, 0.4);
    setNa (ParamData::outputPeakHoldCh1, -2.0);
    EXPECT_FLOAT_EQ (panel->gainReductions[1], -4.0f);
    setNa (ParamData::isConnected, true);
    EXPECT_FLOAT_EQ (panel->inLevels[0], -6.0f);
    setNa (ParamData::isConnected, false);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_FLOAT_EQ (panel->inLevels[c], -100.0f);
        EXPECT_FLOAT_EQ (panel->inHolds[c], -100.0f);
        EXPECT_FLOAT_EQ (panel->outLevels[c], -100.0f);
        EXPECT_FLOAT_EQ (panel->outHolds[c], -100.0f);
        EXPECT_FLOAT_EQ (panel->gainReductions[c], 0.0f);
    }
    EXPECT_FLOAT_EQ (panel->clipperValue, 0.0f);
    frames->step();
    EXPECT_EQ (panel->outHoldLabels[0].getText(), "---");
}

TEST_F (LimiterPanelTest, MeterTypeSelectsItsLevelIds)
{
    const int peakIds[] = { 14, 15, 20, 21 }, rmsIds[] = { 18, 19, 24, 25 };
    struct Case
    {
        int type;
        bool peak;
    };
    for (const auto& c : std::vector<Case> { { 1, false }, { 2, false }, { 0, true }, { 2, true } })
    {
        SCOPED_TRACE (c.type);
        setNa (ParamData::verticalMeterType, c.type);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ (registry.isNonAutomatableParamListener (panel.get(), peakIds[i]), c.peak);
            EXPECT_EQ (registry.isNonAutomatableParamListener (panel.get(), rmsIds[i]), ! c.peak);
        }
    }
    setNa (ParamData::verticalMeterType, 1);
    setNa (ParamData::inputRmsLevelCh2, -12.0);
    EXPECT_FLOAT_EQ (panel->inLevels[1], -12.0f);
}

TEST_F (LimiterPanelTest, AFramePutsTheBarEdgesAtTheTranslatorsPositions)
{
    frames->step();
    const auto empty = qf_test::renderComponent (*panel);
    setNa (ParamData::inputPeakLevelCh1, -10.0);
    setNa (ParamData::outputPeakLevelCh2, -3.0);
    frames->step();
    EXPECT_FLOAT_EQ (panel->inBars[0]->level, -10.0f);
    const auto filled = qf_test::renderComponent (*panel);

    struct Edge
    {
        float dB;
        int y;
    };
    for (const auto& e : std::vector<Edge> { { -10.0f, 40 }, { -3.0f, 254 } })
    {
        SCOPED_TRACE (e.dB);
        const auto edge = 715 - juce::roundToInt (panel->translator.get_Dimension_from_dB (e.dB));
        EXPECT_NE (filled.getPixelAt (edge - 3, e.y), empty.getPixelAt (edge - 3, e.y));
        EXPECT_EQ (filled.getPixelAt (edge + 3, e.y), empty.getPixelAt (edge + 3, e.y));
    }
}
} // namespace
