/*
 * Tests for the meters strip editor component: its layout at two UI scales, a threshold marker
 * placed from the input gain and dragged to write it, meter values shown one frame late, hold
 * read-outs, the settings and gain-link menus, hover hints and the channel audition buttons
 * through to the audio callback. StripRig builds the strip inside an EditorRig on the rig's
 * registry and gives it a ManualFrameSource, so registry writes reach the bars only when a test
 * calls frames->step(). Tests write parameters through the rig's helpers and read back the strip's
 * child components, or log the strip's own writes with a GestureRecorder. MetersStripTest gives
 * each TEST_F a fresh StripRig at scale 1.
 */
#include <AuditionCases.h>
#include <EditorFixture.h>
#include <GuiTestKit.h>
#include <InstanceRig.h>

#include <core/CommandIds.h>
#include <gui/editor/VN2_MetersComponent.h>
#include <gui/meters/MeterHints.h>

using namespace ParamData;

namespace
{
// The strip at its design place in an open editor at UI scale s, on hand-stepped frames.
class StripRig
{
public:
    // Sets the display settings before build() so the strip starts with zoom on, threshold and
    // peaks shown, meter type 0 (the "peak" menu choice) and input gain 0, which puts the marker
    // at -3 dB.
    explicit StripRig (float s = 1.0f) : rig (s)
    {
        setNa (hiResolutionMeters, true);
        setNa (showThreshold, true);
        setNa (showPeaks, true);
        setNa (verticalMeterType, 0);
        registry.setParamValue (nullptr, inputGain, 0.0f);
        build();
    }

    // Replaces the strip with a new one on the same registry.
    void build()
    {
        strip = std::make_unique<VN2_MetersComponent> (registry);
        // Places the strip at design rect x 20, y 45, 180 wide, 410 high; the layout test shows
        // its width becomes 180 times the UI scale.
        rig.hold (*strip, { 20.0f, 45.0f, 180.0f, 410.0f });
        auto source = std::make_unique<ManualFrameSource>();
        // The strip owns the source after the move, so this raw pointer is only usable while strip
        // lives; no test steps frames after resetting the strip.
        frames = source.get();
        strip->setFrameSource (std::move (source));
    }

    juce::var na (int id) const { return registry.getNonAutomatableParamValue (id); }
    // Writes with nullptr as the writer, unlike the strip's own writes, which the recorder logs
    // with the strip as source.
    void setNa (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); }
    void setGain (float g) { registry.setParamValue (nullptr, inputGain, g); }

    // Centre of the marker in the strip's own coordinates, the space MouseDriver on the strip
    // uses.
    juce::Point<int> markerCentre() const { return strip->thresholdMarker->getBounds().getCentre(); }
    juce::Point<float> markerPoint() const { return markerCentre().toFloat(); }
    // Where the marker's centre belongs for a threshold in dB on the active scale.
    int markerYFor (float dB) const
    {
        // Top of the first input bar plus the translator's offset for dB, truncated to int; at
        // scale 1 the bar starts at y 29 and the translator spans its 310 pixels.
        return (int) ((float) strip->inBars[0]->getY() + strip->translator.get_Dimension_from_dB (dB));
    }
    // Converts to the gain-listener base so the pointer compares equal to the source the recorder
    // logs for each input-gain write.
    const QfParamsManager::AutomatableParamListener* stripSource() const { return strip.get(); }

    // Declared before registry, so the rig exists when the reference below is bound to its
    // registry.
    EditorRig rig;
    Varnel2ParamsManager& registry = rig.registry;
    std::unique_ptr<VN2_MetersComponent> strip;
    ManualFrameSource* frames = nullptr;
};

class MetersStripTest : public ::testing::Test
{
protected:
    StripRig s;
};

// The items of a menu as a test reads them.
struct MenuRow
{
    int id;
    std::string text;
    bool ticked;
    bool enabled;
    // Defaulted equality lets EXPECT_EQ compare whole vectors of rows.
    bool operator== (const MenuRow&) const = default;
};

// Lets gtest print rows readably when a vector comparison fails.
void PrintTo (const MenuRow& r, std::ostream* os)
{
    *os << "{" << r.id << " \"" << r.text << "\" ticked=" << r.ticked << " enabled=" << r.enabled << "}";
}

// Keeps only selectable items, so the row counts in the tests below (1 and 12) leave out
// separators and section headers.
std::vector<MenuRow> menuRows (const juce::PopupMenu& menu)
{
    std::vector<MenuRow> rows;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSeparator && ! item.isSectionHeader)
            rows.push_back ({ item.itemID, item.text.toStdString(), item.isTicked, item.isEnabled });
    }
    return rows;
}

// Checks every audition button against the transition table's lit state for id; it steps through
// the enum as ints from left to mono.
void expectLit (VN2_MetersComponent& strip, int id)
{
    // Treats left and mono as the first and last values of AuditionTransitions::Button.
    for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
    {
        const auto button = (AuditionTransitions::Button) b;
        EXPECT_EQ (strip.auditionButton (button).getToggleState(), AuditionTransitions::isLit (button, id))
            << "button " << b << " for id " << id;
    }
}

// Presses and releases at the component's own centre through a driver built on that component.
void click (juce::Component& c)
{
    MouseDriver mouse (c);
    mouse.click (mouse.centre());
}
} // namespace

//==============================================================================
TEST (MetersStripLayout, HoldsMarkerRulerAndButtonsSitAtTheirDesignPlaces)
{
    struct Case
    {
        float scale;
        std::vector<juce::Rectangle<int>> holds;
        int lineY, rulerWidth, markerWidth, markerCentreX;
        juce::Rectangle<int> mid, mono;
    };
    // The scale 2 values are exactly double the scale 1 values, e.g. hold label {12, 357, 39, 16}
    // becomes {24, 714, 78, 32}.
    const std::vector<Case> cases {
        { 1.0f, { { 12, 357, 39, 16 }, { 51, 357, 39, 16 }, { 90, 357, 39, 16 }, { 129, 357, 39, 16 } }, 341, 120, 48, 51,
          { 14, 379, 35, 20 }, { 126, 381, 40, 16 } },
        { 2.0f, { { 24, 714, 78, 32 }, { 102, 714, 78, 32 }, { 180, 714, 78, 32 }, { 258, 714, 78, 32 } }, 682, 240, 96, 102,
          { 28, 758, 70, 40 }, { 252, 762, 80, 32 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        StripRig s (c.scale);
        auto& strip = *s.strip;
        // Asserted first: if the strip did not scale, the pixel checks below would all fail for
        // one reason.
        ASSERT_EQ (strip.getWidth(), juce::roundToInt (180.0f * c.scale));
        EXPECT_EQ (strip.inHoldLabels[0].getBounds(), c.holds[0]);
        EXPECT_EQ (strip.inHoldLabels[1].getBounds(), c.holds[1]);
        EXPECT_EQ (strip.outHoldLabels[0].getBounds(), c.holds[2]);
        EXPECT_EQ (strip.outHoldLabels[1].getBounds(), c.holds[3]);
        EXPECT_EQ (strip.inLabel.getY(), c.lineY);
        EXPECT_EQ (strip.outLabel.getY(), c.lineY);
        EXPECT_EQ (strip.ruler->getWidth(), c.rulerWidth);
        EXPECT_EQ (strip.thresholdMarker->getWidth(), c.markerWidth);
        EXPECT_EQ (s.markerCentre().x, c.markerCentreX);
        EXPECT_EQ (strip.midButton.getBounds(), c.mid);
        EXPECT_EQ (strip.monoButton.getBounds(), c.mono);
        // Bar rects are the design rect times the scale, rounded; at scale 2 the input bar is {60,
        // 58, 34, 620}.
        EXPECT_EQ (strip.inBars[0]->getBounds(), (juce::Rectangle<float> (30, 29, 17, 310) * c.scale).toNearestInt());
        EXPECT_EQ (strip.inDiodes[1].getBounds(), (juce::Rectangle<float> (55, 19, 17, 10) * c.scale).toNearestInt());
        EXPECT_EQ (strip.outBars[1]->getBounds(), (juce::Rectangle<float> (130, 29, 17, 310) * c.scale).toNearestInt());
        EXPECT_EQ (strip.grBars[1]->getBounds(), (juce::Rectangle<float> (90, 29, 8, 310) * c.scale).toNearestInt());
        // The translator spans the bar height, so markerYFor maps dB across the whole bar.
        EXPECT_FLOAT_EQ (strip.translator.dimension, 310.0f * c.scale);
        EXPECT_FLOAT_EQ (strip.inHoldLabels[0].getFont().getHeight(), 13.75f * c.scale);
        // Keeps the marker above the bars it overlaps.
        EXPECT_TRUE (strip.thresholdMarker->isAlwaysOnTop());
    }
}

//==============================================================================
TEST_F (MetersStripTest, MarkerShowsMinusThreeMinusTheGainClampedAndKeepsItsDbAcrossTheZoom)
{
    struct Case
    {
        float gain, dB;
    };
    // Threshold is -3 minus the gain: 7.5 gives -10.5; -4 would give +1 but clamps at -3; 35 ends
    // at -23.01, just below the -23 that gain 20 gives.
    const std::vector<Case> cases { { 0.0f, -3.0f }, { 20.0f, -23.0f }, { 7.5f, -10.5f },
                                    { -4.0f, -3.0f }, { 35.0f, -23.01f } };
    // Zoomed runs first because the rig starts zoomed; each case must land on the active scale's
    // position.
    for (bool zoomed : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (zoomed ? "zoomed " : "full ") << c.gain);
            s.setNa (hiResolutionMeters, zoomed);
            s.setGain (c.gain);
            EXPECT_EQ (s.markerCentre().y, s.markerYFor (c.dB));
            EXPECT_EQ (s.markerCentre().x, 51);
        }

    // The menu's zoom moves the marker at once to the same threshold on the other scale.
    s.setNa (hiResolutionMeters, true);
    s.setGain (3.0f);
    const auto zoomedY = s.markerCentre().y;
    // Item 500 flips zoom off; gain 3 sets the threshold to -3 - 3 = -6, which the marker must
    // keep on the full scale.
    s.strip->settingsMenuItemChosen (500);
    EXPECT_FALSE ((bool) s.na (hiResolutionMeters));
    EXPECT_EQ (s.strip->translator.scaleType, 0);
    EXPECT_EQ (s.markerCentre().y, s.markerYFor (-6.0f));
    EXPECT_NE (s.markerCentre().y, zoomedY);
    // The ruler still shows the old scale until the next frame, while the translator and marker
    // change at once.
    EXPECT_EQ (s.strip->ruler->scaleType, 1);
    s.frames->step();
    EXPECT_EQ (s.strip->ruler->scaleType, 0);
}

//==============================================================================
TEST_F (MetersStripTest, DraggingTheMarkerWritesWholeTenthsInOneGestureThatTheUndoHistoryKeepsAsOneStep)
{
    // Injected clock for the undo manager; the loop advances it by 1000 before each drag so the
    // drag's step is timed apart from the setup writes.
    juce::uint32 now = 1000000;
    s.registry.undoManager.setClock ([&now] { return now; });
    auto& undo = s.registry.undoManager;
    // The output checks below rely on the gain link being on by default.
    ASSERT_TRUE ((bool) s.na (linkInOutParam));

    struct Case
    {
        float startGain, toDy, gain;
    };
    // Moving up lowers the gain: start 10 dragged up 400 ends at 0, start 0 dragged down 400 ends
    // at 20; -1 marks a case whose end value is not checked.
    const std::vector<Case> cases { { 10.0f, -400.0f, 0.0f }, { 0.0f, 400.0f, 20.0f }, { 5.0f, 37.0f, -1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.toDy);
        // The gain linker moves the output after the input has moved; the output starts at 0 after that.
        s.setGain (c.startGain);
        pumpMessages (2);
        // Output reset to 0 so the linker's move during the drag can be checked against a known
        // start.
        s.registry.setParamValue (nullptr, outputGain, 0.0f);
        pumpMessages (2);
        now += 1000;
        // Taken after the setup writes have settled, so only the drag should add an undo step.
        const auto indexBefore = undo.getCurrentIndex();

        // Logs only input-gain writes and gesture begins and ends.
        GestureRecorder recorder (s.registry, { inputGain }, {});
        MouseDriver mouse (*s.strip);
        const auto start = s.markerPoint();
        mouse.press (start);
        // State 2 is the pressed marker; the hint test shows 1 while hovered and 0 otherwise.
        EXPECT_EQ (s.strip->thresholdMarker->state, 2);
        // Eight equal steps give many intermediate writes, all of which must fall inside one
        // gesture.
        for (int step = 1; step <= 8; ++step)
            mouse.drag (start.translated (0.0f, c.toDy * (float) step / 8.0f));
        mouse.release (start.translated (0.0f, c.toDy));
        pumpMessages (2);

        const auto gain = s.registry.getParamValue (inputGain);
        if (c.gain >= 0.0f)
            EXPECT_FLOAT_EQ (gain, c.gain);
        const auto lines = recorder.linesOf (inputGain);
        // At least a begin, one write and an end.
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines.front(), "begin P5");
        EXPECT_EQ (lines.back(), "end P5");
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "end P5"), 1);
        for (const auto& e : recorder.log)
        {
            // Each logged event, including begin and end, must come from the strip.
            EXPECT_EQ (e.source, s.stripSource());
            if (e.kind != GestureRecorder::Kind::set)
                continue;
            const auto v = (float) (double) e.value;
            // Every written value must be a whole tenth between 0 and 20: 7.3 gives i = round(10.3
            // * 10) = 103, and 103 / 10 - 3 = 7.3.
            const auto i = juce::roundToInt ((v + 3.0f) * 10.0f);
            EXPECT_GE (i, 30);
            EXPECT_LE (i, 230);
            EXPECT_NEAR (v, (float) i / 10.0f - 3.0f, 1.0e-5f);
        }
        EXPECT_EQ (s.registry.getGestureDepth (inputGain), 0);
        // Exactly one new undo state, and the current index sits on it.
        EXPECT_EQ (undo.getCurrentIndex(), indexBefore + 1);
        EXPECT_EQ (undo.getNumStates(), indexBefore + 2);
        // The gain linker moved the output against the input, within the output's range.
        EXPECT_NEAR (s.registry.getParamValue (outputGain), juce::jlimit (-10.0f, 12.0f, c.startGain - gain), 1.0e-4f);

        // Undo through the command handler must restore the input and the linked output together,
        // showing the drag and the linker's write share one step.
        EXPECT_TRUE (s.registry.commandListenerCallback (std::make_unique<QfCommand> (Ids::qfVarnel2::undo).get()));
        pumpMessages (2);
        EXPECT_FLOAT_EQ (s.registry.getParamValue (inputGain), c.startGain);
        EXPECT_NEAR (s.registry.getParamValue (outputGain), 0.0f, 1.0e-5f);
        EXPECT_NE (s.strip->thresholdMarker->state, 2);
    }
}

TEST_F (MetersStripTest, ADragCutShortByLeavingHidingOrDeletingTheStripStillEndsItsGesture)
{
    // Way 0 leaves the strip, way 1 hides the marker, way 2 deletes the strip mid-drag.
    for (int way = 0; way < 3; ++way)
    {
        SCOPED_TRACE (way);
        s.setNa (showThreshold, true);
        s.setGain (5.0f);
        GestureRecorder recorder (s.registry, { inputGain }, {});
        MouseDriver mouse (*s.strip);
        const auto start = s.markerPoint();
        mouse.press (start);
        mouse.drag (start.translated (0.0f, 20.0f));
        if (way == 0)
            mouse.exit (start.translated (0.0f, 20.0f));
        else if (way == 1)
            s.setNa (showThreshold, false);
        else
            s.strip.reset();
        // After a leave or hide, later drag and release events must not write the gain; after a
        // delete the driver is not used.
        if (s.strip != nullptr)
        {
            const auto before = s.registry.getParamValue (inputGain);
            mouse.drag (start.translated (0.0f, 40.0f));
            mouse.release (start.translated (0.0f, 40.0f));
            EXPECT_EQ (s.registry.getParamValue (inputGain), before);
        }
        const auto lines = recorder.linesOf (inputGain);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "end P5"), 1);
        // The end must come last, after any write that reached the registry before the cut.
        EXPECT_EQ (lines.back(), "end P5");
        EXPECT_EQ (s.registry.getGestureDepth (inputGain), 0);
    }
}

//==============================================================================
TEST_F (MetersStripTest, ValuesReachTheBarsOneFrameLater)
{
    auto& strip = *s.strip;
    // A first step settles the initial state so the writes below are the only pending values.
    s.frames->step();
    const std::pair<int, float> writes[] = { { inputPeakLevelCh1, -6.0f },  { inputPeakLevelCh2, -7.0f },
                                             { outputPeakLevelCh1, -1.0f }, { outputPeakLevelCh2, -2.0f },
                                             { gainReductionCh1, 4.0f },    { gainReductionCh2, 5.0f },
                                             { clipperLevel, 0.25f },       { inputPeakHoldCh1, -3.24f } };
    for (auto [id, v] : writes)
        s.setNa (id, (double) v);
    // Before the next frame the bars keep their empty values: -100 dB level and clipper 0.
    EXPECT_FLOAT_EQ (strip.inBars[0]->level, -100.0f);
    EXPECT_EQ (strip.clipperBar->clipperLevel, 0.0f);

    // One step delivers every value written since the last frame.
    s.frames->step();
    EXPECT_FLOAT_EQ (strip.inBars[0]->level, -6.0f);
    EXPECT_FLOAT_EQ (strip.inBars[1]->level, -7.0f);
    EXPECT_FLOAT_EQ (strip.outBars[0]->level, -1.0f);
    EXPECT_FLOAT_EQ (strip.outBars[1]->level, -2.0f);
    // Gain reduction arrives positive and is shown negated: 4 becomes -4.
    EXPECT_FLOAT_EQ (strip.grBars[0]->gainReduction, -4.0f);
    EXPECT_FLOAT_EQ (strip.grBars[1]->gainReduction, -5.0f);
    EXPECT_FLOAT_EQ (strip.clipperBar->clipperLevel, 0.25f);
    EXPECT_FLOAT_EQ (strip.inBars[0]->holdLevel, -3.24f);
}

TEST_F (MetersStripTest, HoldReadOutsDiodesAndTheHoldReset)
{
    auto& strip = *s.strip;
    struct Case
    {
        double hold;
        const char* text;
        bool lit;
    };
    // Read-outs show one decimal (-3.24 gives "-3.2"); -50.9 is still shown but -51 and below show
    // "---"; holds at 0 or above light the diodes.
    const std::vector<Case> cases { { -3.24, "-3.2", false }, { -1.0, "-1.0", false }, { 0.0, "0.0", true },
                                    { 2.5, "2.5", true },     { -50.9, "-50.9", false }, { -51.0, "---", false },
                                    { -80.0, "---", false } };
    // Showing peaks only switches the bar's hold line; the read-outs and diodes are checked to be
    // the same either way.
    for (bool peaksShown : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.hold << (peaksShown ? " peaks shown" : " peaks hidden"));
            s.setNa (showPeaks, peaksShown);
            for (auto id : { inputPeakHoldCh1, inputPeakHoldCh2, outputPeakHoldCh1, outputPeakHoldCh2 })
                s.setNa (id, c.hold);
            s.frames->step();
            for (auto* label : { &strip.inHoldLabels[0], &strip.inHoldLabels[1], &strip.outHoldLabels[0],
                                 &strip.outHoldLabels[1] })
                EXPECT_EQ (label->getText(), c.text);
            for (auto* diode : { &strip.inDiodes[0], &strip.inDiodes[1], &strip.outDiodes[0], &strip.outDiodes[1] })
            {
                EXPECT_EQ (diode->lit, c.lit);
                // An unlit diode keeps brightness 0.2.
                EXPECT_FLOAT_EQ (diode->brightness, c.lit ? 1.0f : 0.2f);
            }
            EXPECT_EQ (strip.inBars[0]->showHold, peaksShown);
        }

    // A press on a read-out resets the four holds.
    s.setNa (showPeaks, true);
    for (auto id : { inputPeakHoldCh1, inputPeakHoldCh2, outputPeakHoldCh1, outputPeakHoldCh2 })
        s.setNa (id, -2.0);
    // Logs only the hold-reset parameter.
    GestureRecorder recorder (s.registry, {}, { limiterMeterHoldPeakReset });
    MouseDriver mouse (strip);
    mouse.click (strip.outHoldLabels[1].getBounds().getCentre().toFloat());
    // The reset is a pulse: a write of 1 followed by a write of 0.
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA29 = 1", "NA29 = 0" }));
    s.frames->step();
    // After the next frame all four read-outs, holds at -2 before, show "---".
    for (auto* label : { &strip.inHoldLabels[0], &strip.inHoldLabels[1], &strip.outHoldLabels[0], &strip.outHoldLabels[1] })
        EXPECT_EQ (label->getText(), "---");

    // A press between the bars below the diodes resets nothing.
    recorder.clear();
    // A press at y 200, inside the bars' height, writes nothing.
    mouse.click ({ 100.0f, 200.0f });
    EXPECT_TRUE (recorder.lines().empty());
    // A press at y 10, above the bars' top at 29, does reset, giving the same two-write pulse.
    mouse.click ({ 100.0f, 10.0f });
    EXPECT_EQ (recorder.lines().size(), 2u);
}

TEST_F (MetersStripTest, LosingTheUnitEmptiesTheBarsAndTheNextValuesFillThem)
{
    auto& strip = *s.strip;
    s.setNa (inputPeakLevelCh1, -6.0);
    s.setNa (gainReductionCh2, 3.0);
    s.setNa (clipperLevel, 0.5);
    s.setNa (outputPeakHoldCh1, -1.0);
    s.frames->step();
    // Losing the connection empties everything on the next frame, even though the written values
    // are still in the registry.
    s.setNa (isConnected, false);
    s.frames->step();
    EXPECT_FLOAT_EQ (strip.inBars[0]->level, -100.0f);
    EXPECT_FLOAT_EQ (strip.grBars[1]->gainReduction, 0.0f);
    EXPECT_FLOAT_EQ (strip.clipperBar->clipperLevel, 0.0f);
    EXPECT_EQ (strip.outHoldLabels[0].getText(), "---");
    s.setNa (inputPeakLevelCh1, -9.0);
    s.frames->step();
    // A value written after the loss fills the bar again on the next frame.
    EXPECT_FLOAT_EQ (strip.inBars[0]->level, -9.0f);
}

TEST_F (MetersStripTest, InRmsFormPeakValuesMoveNothingAndOnlyTheRmsIdsAreHeard)
{
    auto& strip = *s.strip;
    // The callback's item 512 picks RMS form, stored as meter type 1.
    s.strip->settingsMenuResultCallback() (512);
    EXPECT_EQ ((int) s.na (verticalMeterType), 1);
    // In RMS form the strip must listen to the four RMS ids and to none of the four peak level
    // ids.
    for (auto id : { inputRmsLevelCh1, inputRmsLevelCh2, outputRmsLevelCh1, outputRmsLevelCh2 })
        EXPECT_TRUE (s.registry.isNonAutomatableParamListener (&strip, id)) << id;
    for (auto id : { inputPeakLevelCh1, inputPeakLevelCh2, outputPeakLevelCh1, outputPeakLevelCh2 })
        EXPECT_FALSE (s.registry.isNonAutomatableParamListener (&strip, id)) << id;

    s.setNa (inputRmsLevelCh1, -12.0);
    s.setNa (inputPeakLevelCh1, -1.0);
    s.setNa (outputPeakLevelCh2, -1.0);
    s.frames->step();
    EXPECT_FLOAT_EQ (strip.inBars[0]->level, -12.0f);
    // The peak write is never heard, so the output bar stays at its empty -100 dB.
    EXPECT_FLOAT_EQ (strip.outBars[1]->level, -100.0f);
}

TEST_F (MetersStripTest, DeletedStripLeavesNoListenerBehind)
{
    // Both base pointers are taken before the reset and only compared afterwards, never
    // dereferenced.
    const QfParamsManager::NonAutomatableParamListener* asSettingsListener = s.strip.get();
    const QfParamsManager::AutomatableParamListener* asGainListener = s.strip.get();
    // Switching to RMS form first means the RMS registrations must be removed as well.
    s.setNa (verticalMeterType, 1);
    s.strip.reset();
    // Checks every non-automatable id, not only the ones the strip is known to use.
    for (int id = 0; id < numNonAutomatableParams; ++id)
        EXPECT_FALSE (s.registry.isNonAutomatableParamListener (asSettingsListener, id)) << id;
    EXPECT_FALSE (s.registry.isParamListener (asGainListener, inputGain));
}

//==============================================================================
TEST_F (MetersStripTest, EachHintIsWrittenOncePerEntryAndClearedOnceOnLeaving)
{
    // Logs only writes of the hint parameter.
    GestureRecorder recorder (s.registry, {}, { hintDescription });
    MouseDriver mouse (*s.strip);
    const std::string clip = MeterHints::clipHintText, meter = MeterHints::meterHintText;
    ASSERT_EQ (meter, "Level meters and threshold marker. For more settings use right click.");

    // Entering at y 5 and moving to y 15 and y 29 stays in the clip hint's area, so three events
    // give one write.
    mouse.enter ({ 100.0f, 5.0f });
    mouse.move ({ 90.0f, 15.0f });
    mouse.move ({ 90.0f, 29.0f });
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA50 = " + clip }));

    recorder.clear();
    // Moving down into the bars clears the clip hint and writes the meter hint once; hovering the
    // marker and leaving it adds no writes.
    mouse.move ({ 90.0f, 100.0f });
    mouse.move ({ 95.0f, 200.0f });
    mouse.move (s.markerPoint());
    EXPECT_EQ (s.strip->thresholdMarker->state, 1);
    mouse.move ({ 95.0f, 300.0f });
    EXPECT_EQ (s.strip->thresholdMarker->state, 0);
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA50 = ", "NA50 = " + meter }));

    recorder.clear();
    // Going back up clears and writes the clip hint again; leaving the strip clears it.
    mouse.move ({ 90.0f, 12.0f });
    mouse.exit ({ 90.0f, -1.0f });
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA50 = ", "NA50 = " + clip, "NA50 = " }));

    // The channel buttons explain themselves.
    const std::vector<std::pair<juce::Component*, std::string>> buttons {
        { &s.strip->midButton, VN2_MetersComponent::midSideHintText },
        { &s.strip->sideButton, VN2_MetersComponent::midSideHintText },
        { &s.strip->leftButton, VN2_MetersComponent::leftRightHintText },
        { &s.strip->rightButton, VN2_MetersComponent::leftRightHintText },
        { &s.strip->monoButton, VN2_MetersComponent::leftRightHintText } };
    for (const auto& [button, text] : buttons)
    {
        recorder.clear();
        MouseDriver onButton (*button);
        // Enter writes the button's hint and exit clears it, with no other writes in between.
        onButton.enter (onButton.centre());
        onButton.exit (onButton.centre());
        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA50 = " + text, "NA50 = " })) << button->getName();
    }

    // With the marker hidden, hovering it shows no hand.
    s.setNa (showThreshold, false);
    // A hidden marker still occupies its bounds but must not show the drag cursor.
    mouse.enter (s.markerPoint());
    EXPECT_EQ (s.strip->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

//==============================================================================
TEST_F (MetersStripTest, SettingsMenuTicksTheSettingsAndWritesEachChoice)
{
    // Fall rate 1 ticks "12" and fall time 2 ticks "inf" in the rows below.
    s.setNa (peakFallRate, 1);
    s.setNa (peakFallTime, 2);
    s.setNa (rms3dbCorrection, false);
    // The fall-rate rows run 543, 542, 541 for values 2, 1, 0.
    const std::vector<MenuRow> expected { { 500, "Meter scale zoom", true, true }, { 511, "peak", true, true },
                                          { 512, "RMS", false, true },             { 520, "Show threshold", true, true },
                                          { 530, "Show peaks", true, true },       { 543, "24", false, true },
                                          { 542, "12", true, true },               { 541, "6", false, true },
                                          { 551, "short", false, true },           { 552, "long", false, true },
                                          { 553, "inf", true, true },              { 560, "RMS +3dB correction", false, true } };
    EXPECT_EQ (menuRows (s.strip->buildSettingsMenu()), expected);

    struct Case
    {
        int item, id;
        juce::var after;
    };
    // Each switch is toggled twice and each choice group ends where it began, so the sequence
    // leaves the settings as they started apart from meter type.
    const std::vector<Case> cases { { 500, hiResolutionMeters, false }, { 500, hiResolutionMeters, true },
                                    { 512, verticalMeterType, 1 },      { 511, verticalMeterType, 0 },
                                    { 520, showThreshold, false },      { 520, showThreshold, true },
                                    { 530, showPeaks, false },          { 530, showPeaks, true },
                                    { 543, peakFallRate, 2 },           { 541, peakFallRate, 0 },
                                    { 542, peakFallRate, 1 },           { 551, peakFallTime, 0 },
                                    { 552, peakFallTime, 1 },           { 553, peakFallTime, 2 },
                                    { 560, rms3dbCorrection, true },    { 560, rms3dbCorrection, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        GestureRecorder recorder (s.registry, {}, { c.id });
        s.strip->settingsMenuResultCallback() (c.item);
        // Exactly one write per choice, even when it repeats the stored value.
        EXPECT_EQ (recorder.writesOf (c.id).size(), 1u);
        EXPECT_EQ (s.na (c.id), c.after);
        // A choice is ticked the next time the menu opens; a switch only while it is on.
        const auto rows = menuRows (s.strip->buildSettingsMenu());
        const auto row = std::find_if (rows.begin(), rows.end(), [&c] (const MenuRow& r) { return r.id == c.item; });
        ASSERT_NE (row, rows.end());
        // For a bool the tick follows the value; for a choice the chosen row is ticked.
        EXPECT_EQ (row->ticked, c.after.isBool() ? (bool) c.after : true);
    }

    // Dismissed, or an id the menu never had: nothing is written.
    GestureRecorder recorder (s.registry);
    // 0 is the result of a dismissed menu; 999 is an id the menu never had.
    s.strip->settingsMenuResultCallback() (0);
    s.strip->settingsMenuResultCallback() (999);
    EXPECT_TRUE (recorder.log.empty());
}

TEST (MetersStripMenus, GainLinkMenuTogglesTheLinkWithTheStripAsWriter)
{
    // Hears NA 8 unless it is the writer.
    struct Heard : QfParamsManager::NonAutomatableParamListener
    {
        // Counts every link change it hears.
        void nonAutomatableParamValueChanged (int, juce::var) override { ++count; }
        int count = 0;
    };
    struct CountingStrip : VN2_MetersComponent
    {
        using VN2_MetersComponent::VN2_MetersComponent;
        // Counts link changes reaching the strip before passing each one on unchanged.
        void nonAutomatableParamValueChanged (int id, juce::var value) override
        {
            heardLink += id == linkInOutParam ? 1 : 0;
            VN2_MetersComponent::nonAutomatableParamValueChanged (id, value);
        }
        int heardLink = 0;
    };

    EditorRig rig;
    CountingStrip strip (rig.registry);
    rig.hold (strip, { 20.0f, 45.0f, 180.0f, 410.0f });
    Heard other;
    // Both listen without an initial callback, so the counts start only from the writes below.
    rig.registry.addNonAutomatableParamListener (&other, linkInOutParam, QfParamsManager::noInitialCallback);
    rig.registry.addNonAutomatableParamListener (&strip, linkInOutParam, QfParamsManager::noInitialCallback);
    for (bool linked : { false, true })
    {
        SCOPED_TRACE (linked);
        rig.registry.setNonAutomatableParamValue (nullptr, linkInOutParam, linked);
        // Reset after the registry write so only the menu action is counted.
        strip.heardLink = other.count = 0;
        const auto menu = strip.buildThresholdMenu();
        EXPECT_EQ (menuRows (menu), (std::vector<MenuRow> { { 1, "Gain link", linked, true } }));
        juce::PopupMenu::MenuItemIterator it (menu);
        ASSERT_TRUE (it.next());
        // Runs the item's action directly instead of showing the menu.
        it.getItem().action();
        EXPECT_EQ ((bool) rig.registry.getNonAutomatableParamValue (linkInOutParam), ! linked);
        // The other listener hears the toggle once while the strip, as its writer, hears nothing.
        EXPECT_EQ (other.count, 1);
        EXPECT_EQ (strip.heardLink, 0);
    }
    // Removes both locals from the registry, which lives in rig and outlives them.
    rig.registry.removeNonAutomatableParamListener (&strip, linkInOutParam);
    rig.registry.removeNonAutomatableParamListener (&other, linkInOutParam);
}

TEST_F (MetersStripTest, APopupClickOpensTheMenuOfWhereItLands)
{
    MouseDriver mouse (*s.strip);
    // The true flag makes a popup click; on the visible marker it opens the one-row threshold
    // menu.
    mouse.click (s.markerPoint(), true);
    ASSERT_NE (s.strip->menu, nullptr);
    EXPECT_EQ (menuRows (*s.strip->menu).size(), 1u);
    juce::PopupMenu::dismissAllActiveMenus();

    // Anywhere else opens the 12-row settings menu.
    mouse.click ({ 100.0f, 200.0f }, true);
    EXPECT_EQ (menuRows (*s.strip->menu).size(), 12u);
    juce::PopupMenu::dismissAllActiveMenus();

    s.setNa (showThreshold, false);
    // With the marker hidden, a popup click on its place opens the settings menu.
    mouse.click (s.markerPoint(), true);
    EXPECT_EQ (menuRows (*s.strip->menu).size(), 12u);
    juce::PopupMenu::dismissAllActiveMenus();
    // Lets the dismissed menus finish closing before the strip is destroyed.
    pumpMessages (2);
}

TEST_F (MetersStripTest, AMenuResultAfterTheStripIsGoneDoesNothing)
{
    MouseDriver mouse (*s.strip);
    mouse.click ({ 100.0f, 200.0f }, true);
    ASSERT_NE (s.strip->menu, nullptr);
    // The callback is taken while the strip is alive and kept past its deletion.
    auto callback = s.strip->settingsMenuResultCallback();
    const auto zoom = s.na (hiResolutionMeters);
    s.strip.reset();
    // Lets pending messages from the open menu run after the strip is gone.
    pumpMessages (4);
    GestureRecorder recorder (s.registry);
    callback (500);
    callback (512);
    // Neither the zoom item nor the RMS item writes anything once the strip is deleted.
    EXPECT_TRUE (recorder.log.empty());
    EXPECT_EQ (s.na (hiResolutionMeters), zoom);
}

//==============================================================================
TEST_F (MetersStripTest, ClicksOnTheChannelButtonsFollowTheTableAndTheButtonsFollowTheId)
{
    auto& strip = *s.strip;
    struct Case
    {
        int from;
        juce::Component* button;
        int to;
    };
    // Ids 9 and -1 are outside 0..7: left on 9 and mono on -1 leave the id alone, while mid on 9
    // still moves to 4.
    const std::vector<Case> cases { { 6, &strip.leftButton, 1 },  { 6, &strip.monoButton, 2 }, { 6, &strip.rightButton, 7 },
                                    { 6, &strip.midButton, 4 },   { 0, &strip.sideButton, 5 }, { 5, &strip.sideButton, 0 },
                                    { 4, &strip.leftButton, 2 },  { 2, &strip.monoButton, 6 }, { 7, &strip.rightButton, 1 },
                                    { 9, &strip.leftButton, 9 },  { -1, &strip.monoButton, -1 }, { 9, &strip.midButton, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " " << c.button->getName());
        s.setNa (auditionId, c.from);
        // The table is only checked for ids in 0..7.
        if (c.from >= 0 && c.from < 8)
            expectLit (strip, c.from);
        // Read before the click so an unchanged id can be checked against the toggle the click
        // flips.
        const bool litBefore = dynamic_cast<juce::Button*> (c.button)->getToggleState();
        GestureRecorder recorder (s.registry, {}, { auditionId });
        click (*c.button);
        EXPECT_EQ ((int) s.na (auditionId), c.to);
        if (c.to == c.from)
        {
            // Nothing is written; the clicked button keeps its own toggle until the id is known again.
            EXPECT_TRUE (recorder.log.empty());
            EXPECT_NE (dynamic_cast<juce::Button*> (c.button)->getToggleState(), litBefore);
        }
        else
            expectLit (strip, c.to);
    }
}

class AuditionThroughTheStrip : public ::testing::TestWithParam<AuditionCases::Case>
{
};

TEST_P (AuditionThroughTheStrip, ClicksReachTheAudioCallback)
{
    const auto& c = GetParam();
    StripRig s;
    auto& strip = *s.strip;
    // Clicks that lead from 0 to each id, e.g. 6 is left (0 to 2) then mono (2 to 6).
    const std::map<int, std::vector<juce::Component*>> clicksFromStereo {
        { 0, {} },
        { 1, { &strip.monoButton } },
        { 2, { &strip.leftButton } },
        { 3, { &strip.rightButton } },
        { 4, { &strip.midButton } },
        { 5, { &strip.sideButton } },
        { 6, { &strip.leftButton, &strip.monoButton } },
        { 7, { &strip.monoButton, &strip.rightButton } },
    };
    // The instance must be prepared before a block can be processed.
    prepareInstance (*s.rig.instance, 48000.0, 512);
    const auto clicks = clicksFromStereo.find (c.id);
    // Ids outside the map are set by a direct write after a left click.
    if (clicks == clicksFromStereo.end())
    {
        // No click leads outside 0..7; such an id, written from elsewhere, leaves the buttons as they were.
        click (strip.leftButton);
        s.setNa (auditionId, c.id);
        // The buttons still show id 2 from the left click.
        expectLit (strip, 2);
    }
    else
    {
        s.setNa (auditionId, 0);
        for (auto* button : clicks->second)
            click (*button);
    }
    // The audio check is only meaningful once the id has been reached.
    ASSERT_EQ ((int) s.na (auditionId), c.id);

    // Two channels of three samples, filled from the case's left and right inputs.
    juce::AudioBuffer<float> block (2, 3);
    for (int i = 0; i < 3; ++i)
    {
        block.setSample (0, i, AuditionCases::inL[(size_t) i]);
        block.setSample (1, i, AuditionCases::inR[(size_t) i]);
    }
    // The audition id set through the strip must shape the processed block as the case expects.
    processBlock (*s.rig.instance, block);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ (block.getSample (0, i), c.left[(size_t) i]) << i;
        EXPECT_FLOAT_EQ (block.getSample (1, i), c.right[(size_t) i]) << i;
    }
    // Releases what prepareInstance set up before the rig is destroyed.
    s.rig.instance->releaseResources();
}

// Runs the audio test once for every case AuditionCases::all() returns.
INSTANTIATE_TEST_SUITE_P (EveryId, AuditionThroughTheStrip, AuditionCases::all());
