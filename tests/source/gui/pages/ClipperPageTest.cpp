/*
 * Tests the clipper page as the editor builds it, on a ProductFixture instance whose registry and
 * oscilloscope processor the page listens to. The ClipperPage fixture builds the page with a
 * manual clock and a frame-source factory that remembers the last source it created, so tests can
 * step oscilloscope frames by hand. Tests change parameters through the registry or type into
 * value labels, then check label texts, the gestures recorded and which listener they came from,
 * picture state, connector colours and layout. The oscilloscope exists only once the processor is
 * ready and the page's one-second timer has fired, so processorReady comes before any call to
 * getOscilloscope that expects a view.
 */
#include <gui/pages/VN2_ClipperContent.h>

#include "GuiTestKit.h"
#include "ProductFixture.h"

namespace
{
// A typed value far too long to read as a number; the page leaves the parameter unchanged.
const std::string fortyDigits (40, '9');

// The clipper page as the editor builds it, on the instance's oscilloscope buffer, its oscilloscopes stepped by hand.
struct ClipperPage : ProductFixture
{
    ClipperPage() { build(); }

    void build()
    {
        // build can run again after page.reset(), so tests can rebuild the page under different
        // registry state.
        page = std::make_unique<VN2_ClipperContent> (instance.oscProcessor, registry);
        page->oscilloscopeClock = clock.function();
        // The page owns the source it receives; the fixture keeps only a raw pointer to the latest
        // one so it can step it.
        page->oscilloscopeFrames = [this]
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames = source.get();
            return source;
        };
        page->setName ("CLIPPER CONTENT");
        page->setBounds (0, 0, 746, 345);
        page->setVisible (true);
    }

    // NA 108 rises and the page's one-second wait runs out.
    void processorReady()
    {
        // Going false and then true makes a real rise even when the flag is already true; stepping
        // the timer then ends the page's one-second wait.
        registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, false);
        registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
        ASSERT_TRUE (stepTimer (*page));
    }

    void set (int id, float value) { registry.setParamValue (nullptr, id, value); }

    // Gesture sources are recorded as the listener-base pointer, which can differ from the page's
    // own address, so the comparison uses the same cast.
    const void* pageSource() const { return static_cast<QfParamsManager::AutomatableParamListener*> (page.get()); }

    ManualClock clock;
    ManualFrameSource* frames = nullptr;
    std::unique_ptr<VN2_ClipperContent> page;
};

TEST_F (ClipperPage, TextsAndTypedEntries)
{
    struct Shown { float value; const char* text; };
    // The clipper label shows the percentage and its time in ms; at 100 it reads "CLIPPER ONLY"
    // instead.
    for (const auto row : { Shown { 10.0f, "10 %\n1.3 ms" }, Shown { 99.0f, "99 %\n150.0 ms" }, Shown { 100.0f, "CLIPPER\nONLY" } })
    {
        set (ParamData::clipper, row.value);
        EXPECT_EQ (page->clipperSlider.valueLabel.getText(), row.text);
    }

    struct Typed { std::string text; float expected; }; // 50 stands for "unchanged"
    // Typed times map to percent (12 ms to 28, 147 ms to 98), times out of range are clamped to 1,
    // a bare "150" is read as a percentage, and unreadable text leaves the value at 50.
    for (const auto& row : { Typed { "12 ms", 28 }, Typed { "13 ms", 29 }, Typed { "147 ms", 98 }, Typed { "0.1 ms", 1 },
                             Typed { "5000 ms", 1 }, Typed { "-5 ms", 1 }, Typed { "150", 100 }, Typed { "letters", 50 },
                             Typed { "", 50 }, Typed { "ms", 50 }, Typed { fortyDigits + " ms", 50 } })
    {
        SCOPED_TRACE (row.text);
        set (ParamData::clipper, 50.0f);
        GestureRecorder log (registry, { ParamData::clipper }, {});
        page->clipperSlider.valueLabel.setText (row.text, juce::sendNotificationSync);
        EXPECT_EQ (registry.getParamValue (ParamData::clipper), row.expected);
        std::vector<std::string> expected { "begin P17", "end P17" };
        // Begin and end are always logged; a set line appears only when the typed text changed the
        // value.
        if (row.expected != 50.0f)
            expected.insert (expected.begin() + 1, "set P17 = " + juce::String (row.expected).toStdString());
        EXPECT_EQ (log.linesOf (ParamData::clipper), expected);
        for (const auto& e : log.log)
            EXPECT_EQ (e.source, pageSource());
    }

    // Trim is shown signed with one decimal, and -0.004 rounds to "0.0 dB" with no minus sign.
    for (const auto [value, text] : { std::pair { 1.5f, "+1.5 dB" }, std::pair { -0.3f, "-0.3 dB" }, std::pair { -0.004f, "0.0 dB" } })
    {
        set (ParamData::clipperTrim, value);
        EXPECT_EQ (page->trimSlider.valueLabel.getText(), text);
    }

    GestureRecorder log (registry, { ParamData::clipperTrim }, {});
    // A bare "2.5" on the trim label is read as decibels and gives one begin, set and end.
    page->trimSlider.valueLabel.setText ("2.5", juce::sendNotificationSync);
    EXPECT_EQ (log.linesOf (ParamData::clipperTrim), (std::vector<std::string> { "begin P18", "set P18 = 2.5", "end P18" }));
}

TEST_F (ClipperPage, EachButtonClickIsBeginSetEnd)
{
    // Each button is clicked from 0, so one click must log begin, a set to 1 and end, all from the
    // page.
    const std::pair<VN2_Button_hud*, int> buttons[] = { { &page->clipperButton, ParamData::clipperEngage },
                                                        { &page->saturationButton, ParamData::softClipEnable },
                                                        { &page->hardClipButton, ParamData::hardClipEnable } };
    for (const auto& [button, id] : buttons)
    {
        SCOPED_TRACE (button->getName());
        set (id, 0.0f);
        GestureRecorder log (registry, { id }, {});
        MouseDriver mouse (*button);
        mouse.click (mouse.centre());
        const auto p = "P" + std::to_string (id);
        EXPECT_EQ (log.linesOf (id), (std::vector<std::string> { "begin " + p, "set " + p + " = 1", "end " + p }));
        for (const auto& e : log.log)
            EXPECT_EQ (e.source, pageSource());
    }
    EXPECT_EQ (page->clipperButton.getName(), "CLIPPER");
    EXPECT_EQ (page->saturationButton.getName(), "SATURATION");
    EXPECT_EQ (page->hardClipButton.getName(), "HARD CLIP");
}

TEST_F (ClipperPage, TrimSetsTheClipLevelAlsoWhileTheTraceIsOffAndALaterOscilloscopeStartsWithIt)
{
    // Trim is set before any oscilloscope exists; the view built later must start from it.
    set (ParamData::clipperTrim, 8.0f);
    EXPECT_EQ (page->getOscilloscope(), nullptr);
    processorReady();
    auto* scope = page->getOscilloscope();
    ASSERT_NE (scope, nullptr);
    EXPECT_FLOAT_EQ (scope->clipThreshold, 0.0f) << "built with the trim set before";

    // With the clipper disengaged, trim must still move the clip threshold.
    set (ParamData::clipperEngage, 0.0f);
    // The threshold is 0.5 - trim/16: 0 dB gives 0.5, -8 dB gives 1.0 and +8 dB gives 0.0.
    for (const auto [trim, level] : { std::pair { 0.0f, 0.5f }, std::pair { -8.0f, 1.0f }, std::pair { 8.0f, 0.0f } })
    {
        set (ParamData::clipperTrim, trim);
        EXPECT_FLOAT_EQ (scope->clipThreshold, level) << trim;
    }

    // From the slider too.
    page->trimSlider.valueLabel.setText ("0", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (scope->clipThreshold, 0.5f);
    // At 0 dB trim, each of the three pictures shows a trim proportion of 0.5.
    for (auto* picture : { (ClipTrimAnimPict*) &page->trimPicture, (ClipTrimAnimPict*) &page->softClipPicture,
                           (ClipTrimAnimPict*) &page->hardClipPicture })
        EXPECT_FLOAT_EQ (picture->trimProportion, 0.5f);
}

TEST_F (ClipperPage, TheNewViewFollowsTheInstancesConditionNotItsOwnDefault)
{
    struct Row { int view; float engage, clipper; bool on; };
    // The oscilloscope is on only when view 2 is shown, engage is on and the clipper is engaged; a
    // single missing condition turns the visual, the running state and the processor all off.
    for (const auto row : { Row { 2, 1, 1, true }, Row { 1, 1, 1, false }, Row { 2, 0, 1, false }, Row { 2, 1, 0, false } })
    {
        SCOPED_TRACE (juce::String (row.view) + " " + juce::String (row.engage) + " " + juce::String (row.clipper));
        registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, row.view);
        set (ParamData::engage, row.engage);
        set (ParamData::clipperEngage, row.clipper);
        processorReady();
        EXPECT_EQ (page->getOscilloscope()->isVisualOn(), row.on);
        EXPECT_EQ (page->getOscilloscope()->isRunning(), row.on);
        EXPECT_EQ (instance.oscProcessor.enabled.load(), row.on) << "a view that is off leaves the audio idle";
    }
}

TEST_F (ClipperPage, PicturesFollowTheButtonsAndOneTurnCostsOneRebuild)
{
    // With the clipper disengaged, the pictures stay plain even though saturation and hard clip
    // are on.
    set (ParamData::clipperEngage, 0.0f);
    pumpMessages();
    set (ParamData::softClipEnable, 1.0f);
    set (ParamData::hardClipEnable, 1.0f);
    pumpMessages();
    EXPECT_TRUE (page->saturationButton.getToggleState());
    EXPECT_TRUE (page->hardClipButton.getToggleState());
    EXPECT_EQ (page->softClipPicture.saturationMode, SoftClipAnimPict::plain) << "the clipper is off";
    EXPECT_FALSE (page->hardClipPicture.hard);
    EXPECT_FALSE (page->trimPicture.active);

    const auto soft = page->softClipPicture.rebuildCount, hard = page->hardClipPicture.rebuildCount,
               trim = page->trimPicture.rebuildCount;
    // Three parameter changes before messages are pumped must cost each picture exactly one
    // rebuild, not one per change.
    set (ParamData::clipperEngage, 1.0f);
    set (ParamData::clipperTrim, 3.0f);
    set (ParamData::clipperTrim, 4.0f);
    EXPECT_TRUE (page->trimPicture.active);
    pumpMessages();
    EXPECT_EQ (page->softClipPicture.rebuildCount, soft + 1);
    EXPECT_EQ (page->hardClipPicture.rebuildCount, hard + 1);
    EXPECT_EQ (page->trimPicture.rebuildCount, trim + 1);
    EXPECT_EQ (page->softClipPicture.saturationMode, SoftClipAnimPict::saturation);
    EXPECT_TRUE (page->hardClipPicture.hard);
    // Trim 4 dB gives 0.5 + 4/16 = 0.75, the same 16 dB span as the threshold.
    EXPECT_FLOAT_EQ (page->hardClipPicture.trimProportion, 0.75f);
}

TEST_F (ClipperPage, ConnectorColoursFollowEngageSaturationAndHardClip)
{
    const auto lit = juce::Colour (0xff98cfc9), dark = juce::Colour (0xff4c7470);
    // A point on each line clear of the controls, in design units.
    const juce::Point<float> probes[] = { { 190.25f, 49.25f }, { 203.25f, 150.25f }, { 500.25f, 22.25f }, { 530.25f, 100.25f } };

    struct Row { float engage, saturation, hard; std::array<bool, 4> lit; };
    for (const auto row : { Row { 0, 1, 1, { false, false, false, false } }, Row { 1, 0, 0, { true, true, false, false } },
                            Row { 1, 1, 0, { true, true, true, false } }, Row { 1, 0, 1, { true, true, false, true } } })
    {
        SCOPED_TRACE (juce::String (row.engage) + juce::String (row.saturation) + juce::String (row.hard));
        set (ParamData::clipperEngage, row.engage);
        set (ParamData::softClipEnable, row.saturation);
        set (ParamData::hardClipEnable, row.hard);
        // Rendered at twice the size, while the probes stay in design units.
        const auto rendering = qf_test::render (*page, 2.0f);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE (colourNear (rendering.at (probes[i]), row.lit[i] ? lit : dark, 3)) << "line " << i + 1;
    }

    // The glows are rendered once per colour and size, not per paint.
    const auto renders = page->glowRenders;
    qf_test::render (*page, 2.0f);
    EXPECT_EQ (page->glowRenders, renders);
}

TEST_F (ClipperPage, LaysOutItsChildrenInDesignUnits)
{
    processorReady();
    // Expected bounds in design units on the fixture's 746 by 345 page.
    EXPECT_EQ (page->clipperButton.getBounds(), juce::Rectangle<int> (320, 15, 100, 25));
    EXPECT_EQ (page->clipperSlider.getBounds(), juce::Rectangle<int> (65, 40, 100, 75));
    EXPECT_EQ (page->trimSlider.getBounds(), juce::Rectangle<int> (65, 230, 100, 75));
    EXPECT_EQ (page->saturationButton.getBounds(), juce::Rectangle<int> (570, 40, 120, 25));
    EXPECT_EQ (page->hardClipButton.getBounds(), juce::Rectangle<int> (570, 200, 120, 25));
    EXPECT_EQ (page->trimPicture.getBounds(), juce::Rectangle<int> (54, 129, 121, 110));
    EXPECT_EQ (page->softClipPicture.getBounds(), juce::Rectangle<int> (569, 68, 121, 110));
    EXPECT_EQ (page->hardClipPicture.getBounds(), juce::Rectangle<int> (569, 228, 121, 110));
    EXPECT_EQ (page->getOscilloscope()->getBounds(), juce::Rectangle<int> (270, 83, 200, 200));
    EXPECT_EQ (page->clipperSlider.getName(), "CLIPPER");
    EXPECT_EQ (page->trimSlider.getName(), "CLIP TRIM");

    // Hiding the page hides the oscilloscope and stops its frames; showing it brings them back.
    registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, 2);
    set (ParamData::engage, 1.0f);
    set (ParamData::clipperEngage, 1.0f);
    EXPECT_TRUE (page->getOscilloscope()->isRunning());
    page->setVisible (false);
    EXPECT_FALSE (page->getOscilloscope()->isVisible());
    EXPECT_FALSE (page->getOscilloscope()->isRunning());
    page->setVisible (true);
    EXPECT_TRUE (page->getOscilloscope()->isVisible());
    EXPECT_TRUE (page->getOscilloscope()->isRunning());
}

TEST_F (ClipperPage, APageBuiltWhileTheProcessorIsReadyWaitsOneSecondAtOnce)
{
    // A page built before readiness has no timer; one rebuilt while ready starts its 1000 ms wait
    // at once.
    EXPECT_FALSE (page->isTimerRunning());
    registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
    page.reset();
    build();
    EXPECT_TRUE (page->isTimerRunning());
    EXPECT_EQ (page->getTimerInterval(), 1000);

    // Not ready when the wait runs out: it looks again a second later.
    registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, false);
    ASSERT_TRUE (stepTimer (*page));
    EXPECT_EQ (page->getOscilloscope(), nullptr);
    EXPECT_TRUE (page->isTimerRunning());
}

TEST_F (ClipperPage, TwoRisesLeaveOneViewBoundAndNoneOnceThePageIsGone)
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, 2);
    set (ParamData::engage, 1.0f);
    set (ParamData::clipperEngage, 1.0f);

    processorReady();
    juce::Component::SafePointer<juce::Component> first (page->getOscilloscope());
    // A second rise replaces the view: the first one is deleted, and the processor points at the
    // new one.
    processorReady();
    EXPECT_EQ (first.getComponent(), nullptr) << "the old view is deleted";
    EXPECT_EQ (instance.oscProcessor.view, static_cast<QF_OSC_Processor::View*> (page->getOscilloscope()));
    int scopes = 0;
    // Counts oscilloscope children to show that the old view is no longer attached to the page.
    for (auto* child : page->getChildren())
        scopes += dynamic_cast<QF_OscVisualisation*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (scopes, 1);

    // With the page destroyed, the processor's view is null and later automation must not bind a
    // view again.
    page.reset();
    EXPECT_EQ (instance.oscProcessor.view, nullptr);
    automate (ParamData::engage, 0.0f);
    automate (ParamData::clipperEngage, 0.0f);
    automate (ParamData::engage, 1.0f);
    automate (ParamData::clipperEngage, 1.0f);
    EXPECT_EQ (instance.oscProcessor.view, nullptr);
}

TEST_F (ClipperPage, BuildingAndDestroyingThePageWithAutomationInBetweenIsClean)
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, 2);
    // Each cycle rebuilds the page, automates with changing values (trim runs from -8 to 8 through
    // cycle % 17), feeds a silent block and steps a frame; afterwards the processor's view must be
    // the current page's oscilloscope.
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        page.reset();
        build();
        processorReady();
        automate (ParamData::clipperEngage, (float) (cycle % 2));
        automate (ParamData::engage, 1.0f);
        automate (ParamData::clipperTrim, (float) (cycle % 17) - 8.0f);
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        instance.oscProcessor.addBuffer (block);
        if (frames != nullptr)
            frames->step();
        EXPECT_EQ (instance.oscProcessor.view, static_cast<QF_OSC_Processor::View*> (page->getOscilloscope()));
    }
    page.reset();
    EXPECT_EQ (instance.oscProcessor.view, nullptr);
}
} // namespace
