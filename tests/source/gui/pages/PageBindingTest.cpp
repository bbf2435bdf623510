/*
 * Tests the text forms used by the control pages and the binder that connects controls to the
 * parameter registry. The PageForms tests turn typed text into values clamped and snapped to a
 * range, turn values into displayed text, and convert release times to and from tempo and clipper
 * percentages to and from times. TestPage binds one slider, one parameter toggle and one setting
 * toggle through a PageBinder, and the PageBinding tests use a GestureRecorder and a MouseDriver
 * to check what the registry receives, from which source, and how the controls follow outside
 * changes.
 */
#include <gui/pages/PageBinder.h>
#include <gui/pages/PageForms.h>
#include <gui/widgets/VN2_Button_hud.h>

#include "GuiTestKit.h"
#include <core/PluginInstance.h>

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<double>;

// Far beyond every range, yet a number the parser takes.
const std::string hugeNumber (38, '9');
const std::string hugeNegative = "-" + hugeNumber;

TEST (PageForms, CommonTypedForm)
{
    struct Row
    {
        const char* typed;
        const char* unit;
        Range range;
        double expected; // the current value 7 stands for "left unchanged"
    };

    // Each range's step decides snapping: 2.34 dB becomes 2.3, and 45 Hz on the HPF range is (45 -
    // 20) / 10 = 2.5 steps, rounded up to 50.
    const Range gain (0.0, 20.0, 0.1), width (-8.0, 8.0, 0.1), release (1.0, 2000.0, 1.0), hpf (20.0, 200.0, 10.0);
    // A unit is read only when attached: "1.5 s" becomes 1500 ms, "0.1kHz" becomes 100 Hz, but
    // "0.1k Hz" is refused and 7 stays. Empty or wordy text also keeps 7.
    const Row rows[] = {
        { "abc", "dB", gain, 7.0 },
        { "", "dB", gain, 7.0 },
        { "25", "dB", gain, 20.0 },
        { "-3", "dB", gain, 0.0 },
        { "2.34", "dB", gain, (double) 2.3f },
        { "2.36", "dB", gain, (double) 2.4f },
        { hugeNumber.c_str(), "dB", gain, 20.0 },
        { hugeNegative.c_str(), "dB", gain, 0.0 },
        { "-0.04", "dB", width, (double) (float) (-8.0 + 80.0 * (double) 0.1f) }, // the slider's own range takes it to 0
        { "-7.96", "dB", width, -8.0 },
        { "-7.94", "dB", width, (double) (float) (-8.0 + (double) 0.1f) },
        { "1.5 s", "ms", release, 1500.0 },
        { "99.5", "ms", release, 100.0 },
        { "0", "ms", release, 1.0 },
        { "0.1k Hz", "Hz", hpf, 7.0 },
        { "0.1kHz", "Hz", hpf, 100.0 },
        { "44", "Hz", hpf, 40.0 },
        { "45", "Hz", hpf, 50.0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        const auto result = PageForms::valueFromText (row.typed, row.unit, row.range, 7.0);
        EXPECT_TRUE (std::isfinite (result));
        EXPECT_FLOAT_EQ ((float) result, (float) row.expected);
        // The result must equal its own float rounding, so storing it in the float parameter loses
        // nothing.
        EXPECT_EQ (result, (double) (float) result) << "the form hands back what a float parameter holds";
    }
}

TEST (PageForms, SignedDecibelsNeverShowALoneMinus)
{
    // Anything that rounds to zero at one decimal shows as "0.0" with no sign, and positive values
    // get a "+".
    const std::pair<double, const char*> rows[] = { { 1.5, "+1.5" },   { -0.3, "-0.3" }, { 0.0, "0.0" },   { -0.004, "0.0" },
                                                    { 0.01, "0.0" },   { -0.01, "0.0" }, { 0.1, "+0.1" },  { -8.0, "-8.0" },
                                                    { 12.0, "+12.0" } };
    for (auto [value, text] : rows)
        EXPECT_EQ (PageForms::signedText (value, 1), text) << value;
}

TEST (PageForms, ReleaseAsTempo)
{
    using namespace PageForms::Release;
    // The tempo range used below runs from 50 to 500 BPM; tempos outside it are held to the nearer
    // end.
    const auto bpm = bpmRange();

    struct Shown
    {
        float ms;
        const char *bpmLine, *msLine;
    };
    // The slider's BPM is what its range makes of 60000 / ms.
    for (auto row : { Shown { 600.0f, "100", "600" }, Shown { 100.0f, ">500", "<120" }, Shown { 1500.0f, "<50", ">1200" },
                      Shown { 120.0f, "500", "120" }, Shown { 1200.0f, "50", "1200" } })
    {
        SCOPED_TRACE (row.ms);
        const auto sliderBpm = PageForms::snapToStep ((double) bpmFromMs (row.ms), bpm);
        EXPECT_EQ (bpmLineText (row.ms, sliderBpm, bpm), row.bpmLine);
        EXPECT_EQ (msLineText (row.ms, sliderBpm), row.msLine);
    }

    // The time is rebuilt from the rounded BPM: 700 ms is 85.7 BPM, rounded to 86, and 60000 / 86
    // = 697.7, so 698 ms; 333 ms gives 180 BPM, which maps back to 333 ms.
    EXPECT_EQ (tempoChoice (333.0f, bpm).bpm, 180.0);
    EXPECT_EQ (tempoChoice (333.0f, bpm).ms, 333.0f);
    EXPECT_EQ (tempoChoice (700.0f, bpm).bpm, 86.0);
    EXPECT_EQ (tempoChoice (700.0f, bpm).ms, 698.0f);
    EXPECT_EQ (tempoChoice (100.0f, bpm).ms, 120.0f) << "600 BPM is held to 500";

    EXPECT_EQ (msFromBpm (50.0), 1200.0f);
    EXPECT_EQ (msFromBpm (86.0), 698.0f);
    // A tempo near zero gives the longest time, 2000 ms.
    EXPECT_EQ (msFromBpm (1.0e-6), 2000.0f);

    EXPECT_EQ (bpmFromTypedBpm ("600", bpm), 500.0);
    EXPECT_EQ (bpmFromTypedBpm ("40 BPM", bpm), 50.0);
    EXPECT_EQ (bpmFromTypedBpm (hugeNumber.c_str(), bpm), 500.0);
    EXPECT_FALSE (bpmFromTypedBpm ("fast", bpm).has_value());
    // Typed milliseconds become BPM: "600" is 100 BPM, "1" is held to 500, and "0.5 s" is 500 ms,
    // so 120 BPM.
    EXPECT_EQ (bpmFromTypedMs ("600", bpm), 100.0);
    EXPECT_EQ (bpmFromTypedMs ("1", bpm), 500.0);
    EXPECT_EQ (bpmFromTypedMs (hugeNumber.c_str(), bpm), 50.0);
    EXPECT_EQ (bpmFromTypedMs ("0.5 s", bpm), 120.0);
    EXPECT_FALSE (bpmFromTypedMs ("slow", bpm).has_value());
}

TEST (PageForms, TempoEndsCorrectOnlyTheTimeBeyondThem)
{
    using namespace PageForms::Release;
    const auto bpm = bpmRange();

    struct Row
    {
        double bpm;
        float ms;
        std::optional<float> corrected;
    };
    // A correction comes only when the tempo sits at an end and the time lies past that end's
    // time: 500 BPM with 100 ms becomes 120 ms, 50 BPM with 1500 ms becomes 1200 ms, and every
    // other pair gives none.
    for (auto row : { Row { 500.0, 100.0f, 120.0f }, Row { 500.0, 1500.0f, std::nullopt }, Row { 50.0, 1500.0f, 1200.0f },
                      Row { 50.0, 100.0f, std::nullopt }, Row { 100.0, 1500.0f, std::nullopt }, Row { 500.0, 120.0f, std::nullopt } })
    {
        SCOPED_TRACE (testing::Message() << row.bpm << " BPM at " << row.ms << " ms");
        EXPECT_EQ (releaseCorrectionAtEnd (row.bpm, row.ms, bpm), row.corrected);
    }
}

TEST (PageForms, ClipperTextsAndTimes)
{
    using namespace PageForms::Clipper;

    // The table has 101 entries, for values 0 to 100; value 100 repeats 150 ms and is shown as
    // "CLIPPER ONLY".
    EXPECT_EQ (timeTable.size(), 101u);
    EXPECT_EQ (timeTable[10], 1.3f);
    EXPECT_EQ (timeTable[99], 150.0f);
    EXPECT_EQ (timeTable[100], 150.0f);

    struct Shown
    {
        double value;
        const char *percent, *time;
    };
    for (auto row : { Shown { 100.0, "CLIPPER", "ONLY" }, Shown { 99.0, "99 %", "150.0 ms" }, Shown { 1.0, "1 %", "0.1 ms" },
                      Shown { 10.0, "10 %", "1.3 ms" } })
    {
        EXPECT_EQ (percentText (row.value), row.percent);
        EXPECT_EQ (timeText (row.value), row.time);
    }

    struct Typed
    {
        const char* text;
        double expected; // 42 stands for "left unchanged"
    };
    // A typed time picks a table index, e.g. 140 ms gives 97 and "13 ms" gives 29; 0.1, 5000 and
    // the huge number give 0, and text with no number leaves 42.
    for (auto row : { Typed { "140", 97.0 }, Typed { "150", 99.0 }, Typed { "12", 28.0 }, Typed { "13 ms", 29.0 },
                      Typed { "147", 98.0 }, Typed { "0.1", 0.0 }, Typed { "5000", 0.0 }, Typed { hugeNumber.c_str(), 0.0 },
                      Typed { "x", 42.0 } })
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (valueFromTimeText (row.text, 42.0), row.expected);
    }

    // Percentages are rounded (50.5 gives 51) and held to 1 to 100.
    for (auto row : { Typed { "150", 100.0 }, Typed { "50.5", 51.0 }, Typed { "0", 1.0 }, Typed { hugeNegative.c_str(), 1.0 },
                      Typed { hugeNumber.c_str(), 100.0 }, Typed { "half", 42.0 } })
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (valueFromPercentText (row.text, 42.0), row.expected);
    }

    // One box that takes both: a time when it says so.
    for (auto row : { Typed { "12 ms", 28.0 }, Typed { "150", 100.0 }, Typed { "0.1 ms", 0.0 }, Typed { "5000 ms", 0.0 },
                      Typed { "letters", 42.0 }, Typed { "ms", 42.0 } })
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (valueFromText (row.text, 42.0), row.expected);
    }
}

//==============================================================================
// A page with one slider and one toggle of each kind, bound as the control pages bind theirs.
struct TestPage : juce::Component, QfParamsManager::AutomatableParamListener, QfParamsManager::NonAutomatableParamListener
{
    // The binder gets the page as the parent of its controls and as both kinds of listener, so
    // registry changes come back through the two overrides below.
    explicit TestPage (Varnel2ParamsManager& registry) : binder (registry, *this, *this, *this)
    {
        binder.bindSlider (input, { ParamData::inputGain, Range (0.0, 20.0, 0.1), 0.0, "INPUT", " dB", true, "dB" });
        binder.bindToggle (engage, "ENGAGE", ParamData::engage);
        binder.bindSettingToggle (link, "LINK", ParamData::linkInOutParam);
        binder.listenTo ({ ParamData::inputGain, ParamData::engage });
        binder.listenToSettings ({ ParamData::linkInOutParam });
    }

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    // show() moves the control without writing to the registry, so outside changes are never
    // echoed back.
    void paramValueChanged (int id, float value) override
    {
        if (id == ParamData::inputGain)
            PageBinder::show (input, value);
        if (id == ParamData::engage)
            PageBinder::show (engage, value);
    }

    void nonAutomatableParamValueChanged (int id, juce::var value) override
    {
        if (id == ParamData::linkInOutParam)
            link.setToggleState ((bool) value, juce::dontSendNotification);
    }

    VN2_Slider_big input { "INPUT" };
    VN2_Button_hud engage { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud link { VN2_Pictograms::link, VN2_Button_hud::chamferTopLeftBottomRight };
    PageBinder binder;
};

struct PageBinding : ::testing::Test
{
    // The registry holds 3.5 dB and engage on before the page exists, so the first test can check
    // what the page reads when it is built.
    PageBinding()
    {
        registry.setParamValue (nullptr, ParamData::inputGain, 3.5f);
        registry.setParamValue (nullptr, ParamData::engage, 1.0f);
        page = std::make_unique<TestPage> (registry);
        page->setSize (300, 200);
        page->input.setBounds (0, 0, 100, 75);
        page->engage.setBounds (0, 100, 100, 25);
        page->link.setBounds (150, 100, 100, 25);
    }

    // The cast picks the listener base, whose address can differ from the page's own under
    // multiple inheritance; the gesture log compares sources with it.
    const void* pageSource() const { return static_cast<QfParamsManager::AutomatableParamListener*> (page.get()); }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    std::unique_ptr<TestPage> page;
};

TEST_F (PageBinding, ControlsShowTheRegistryBeforeTheFirstPaint)
{
    EXPECT_FLOAT_EQ ((float) page->input.getValue(), 3.5f);
    EXPECT_EQ (page->input.valueLabel.getText(), "+3.5 dB");
    EXPECT_TRUE (page->engage.getToggleState());
    EXPECT_EQ (page->link.getToggleState(), (bool) registry.getNonAutomatableParamValue (ParamData::linkInOutParam));
    EXPECT_EQ (page->input.getName(), "INPUT");
    EXPECT_EQ (page->input.getResetValue(), 0.0);
    EXPECT_TRUE (page->input.isVisible());
    EXPECT_EQ (page->input.getParentComponent(), page.get());
}

// Each entry is one gesture on parameter 5: begin, a set with the formed value only when the text
// reads as a number, then end. The box then shows the value kept.
TEST_F (PageBinding, TypedTextIsOneGestureWithTheFormsValue)
{
    GestureRecorder log (registry, { ParamData::inputGain }, {});
    struct Row
    {
        const char* typed;
        float stored;
        std::vector<std::string> writes;
    };
    const Row rows[] = {
        { "2.34", 2.3f, { "begin P5", "set P5 = 2.3", "end P5" } },
        { "25", 20.0f, { "begin P5", "set P5 = 20", "end P5" } },
        { "-3", 0.0f, { "begin P5", "set P5 = 0", "end P5" } },
        { "letters", 0.0f, { "begin P5", "end P5" } },
        { "", 0.0f, { "begin P5", "end P5" } },
        { "2.36", 2.4f, { "begin P5", "set P5 = 2.4", "end P5" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.typed);
        log.clear();
        page->input.valueLabel.setText (row.typed, juce::sendNotificationSync);
        EXPECT_EQ (log.linesOf (ParamData::inputGain), row.writes);
        EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::inputGain), row.stored);
        EXPECT_EQ (page->input.valueLabel.getText(), PageForms::signedText (row.stored, 1) + " dB") << "the box shows the value kept";
        // Plain writes are left out; begin and end entries must carry the page as their source.
        for (const auto& e : log.log)
            if (e.kind != GestureRecorder::Kind::write)
                EXPECT_EQ (e.source, pageSource());
    }
}

TEST_F (PageBinding, ToggleClickIsBeginSetEndFromThePage)
{
    GestureRecorder log (registry, { ParamData::engage }, { ParamData::linkInOutParam, ParamData::automatableParamId });
    MouseDriver mouse (page->engage);

    mouse.click (mouse.centre());
    mouse.click (mouse.centre());

    // Engage starts on, so the first click sets 0 and the second sets 1, each inside its own begin
    // and end.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { "begin P1", "set P1 = 0", "end P1", "begin P1", "set P1 = 1", "end P1" }));
    for (const auto& e : log.log)
        EXPECT_EQ (e.source, pageSource());

    // A setting toggle writes its setting only.
    log.clear();
    MouseDriver linkMouse (page->link);
    linkMouse.click (linkMouse.centre());
    const auto linked = (bool) registry.getNonAutomatableParamValue (ParamData::linkInOutParam);
    // A setting toggle writes only its own setting, with no gesture and no hint write.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { linked ? "NA8 = 1" : "NA8 = 0" }));
    EXPECT_EQ (linked, page->link.getToggleState());
}

TEST_F (PageBinding, ChangesFromOutsideMoveTheControlsAndWriteNothing)
{
    GestureRecorder log (registry);
    struct OtherPage : QfParamsManager::AutomatableParamListener
    {
    } otherPage;

    // Sources are the host (nullptr), another listener and a direct setting write; the log must
    // hold only these writes, with nothing written back by the page.
    registry.setParamValue (nullptr, ParamData::inputGain, 12.0f);          // the host
    registry.setParamValue (&otherPage, ParamData::engage, 0.0f);           // another page
    registry.setNonAutomatableParamValue (nullptr, ParamData::linkInOutParam, false);
    registry.setNonAutomatableParamValue (nullptr, ParamData::linkInOutParam, true); // the unit's mirror

    EXPECT_FLOAT_EQ ((float) page->input.getValue(), 12.0f);
    EXPECT_EQ (page->input.valueLabel.getText(), "+12.0 dB");
    EXPECT_FALSE (page->engage.getToggleState());
    EXPECT_TRUE (page->link.getToggleState());
    EXPECT_EQ (log.linesOf (ParamData::inputGain), (std::vector<std::string> { "set P5 = 12" })) << "nothing echoed";
    EXPECT_EQ (log.linesOf (ParamData::engage), (std::vector<std::string> { "set P1 = 0" }));
    EXPECT_EQ (log.writesOf (ParamData::linkInOutParam), (std::vector<std::string> { "NA8 = 0", "NA8 = 1" }));
    EXPECT_TRUE (log.writesOf (ParamData::automatableParamId).empty());
    EXPECT_TRUE (log.writesOf (ParamData::nonAutomatableParamId).empty());
}

TEST_F (PageBinding, HoverWritesTheHintAndLeavingClearsIt)
{
    GestureRecorder log (registry, {}, { ParamData::automatableParamId, ParamData::nonAutomatableParamId });
    MouseDriver slider (page->input), link (page->link);

    slider.enter (slider.centre());
    slider.exit (slider.centre());
    link.enter (link.centre());
    link.exit (link.centre());

    // Entering a control writes its id to the hint setting (5 for the input slider, 8 for the link
    // setting) and leaving writes -1.
    EXPECT_EQ (log.lines(), (std::vector<std::string> { "NA51 = 5", "NA51 = -1", "NA52 = 8", "NA52 = -1" }));
}

TEST_F (PageBinding, LeavingStopsTheCalls)
{
    // After stopListening the registry no longer lists the page, so a later write leaves the
    // slider at 3.5.
    page->binder.stopListening();
    for (int id : { (int) ParamData::inputGain, (int) ParamData::engage })
        EXPECT_FALSE (registry.isParamListener (page.get(), id));
    EXPECT_FALSE (registry.isNonAutomatableParamListener (page.get(), ParamData::linkInOutParam));

    registry.setParamValue (nullptr, ParamData::inputGain, 9.0f);
    EXPECT_FLOAT_EQ ((float) page->input.getValue(), 3.5f);
}
} // namespace
