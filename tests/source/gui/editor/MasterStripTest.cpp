/*
 * Drives the master strip on its own, placed by EditorRig at the bounds it has in the editor at
 * design width, with a MouseDriver for presses, drags and hovers and a GestureRecorder for what
 * reaches the registry. It checks gain text formatting, the gestures that dragging the input bar
 * sends, the offset in the output read-out, the switches, Ctrl-click on the output bar, layout at
 * two scales and the hover hints. The strip subclass counts each paramValueChanged by id before
 * passing it on, so a test can show the registry does not echo the strip's own writes back to it.
 */
#include <EditorFixture.h>
#include <GuiTestKit.h>

#include <gui/editor/VN2_MasterComponent.h>

using namespace ParamData;

namespace
{
// Counts what the registry tells the strip, to show its own writes do not come back.
struct CountingMaster : VN2_MasterComponent
{
    using VN2_MasterComponent::VN2_MasterComponent;
    void paramValueChanged (int id, float value) override
    {
        ++heard[id];
        VN2_MasterComponent::paramValueChanged (id, value);
    }
    std::map<int, int> heard;
};

class MasterStripTest : public ::testing::Test
{
protected:
    // The offset and the link switch are reset before the strip is built, so each test starts with
    // zero offset and link off and the strip reads those values when it is made.
    MasterStripTest()
    {
        registry.setNonAutomatableParamValue (nullptr, outGainOffset, 0.0);
        registry.setNonAutomatableParamValue (nullptr, linkInOutParam, false);
        build();
    }

    void build()
    {
        // Replaces any earlier strip; the new one reads the registry as it is built.
        strip = std::make_unique<CountingMaster> (registry);
        rig.hold (*strip, { 220.0f, 45.0f, 191.0f, 115.0f });
    }

    juce::var na (int id) const { return registry.getNonAutomatableParamValue (id); }
    void setNa (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); }
    // The strip seen as its AutomatableParamListener base, the form in which the recorded gesture
    // sources are compared.
    const void* stripSource() const { return static_cast<const QfParamsManager::AutomatableParamListener*> (strip.get()); }

    // A horizontal drag on a bar from its middle, in steps.
    static void dragBar (juce::Component& bar, float dx)
    {
        MouseDriver mouse (bar);
        const auto at = mouse.centre();
        // Pressed at the centre, moved in four equal steps and released at the full offset: dx 40
        // moves it to 10, 20, 30 and 40 pixels.
        mouse.press (at);
        for (int step = 1; step <= 4; ++step)
            mouse.drag (at.translated (dx * (float) step / 4.0f, 0.0f));
        mouse.release (at.translated (dx, 0.0f));
    }

    EditorRig rig;
    Varnel2ParamsManager& registry = rig.registry;
    std::unique_ptr<CountingMaster> strip;
};
} // namespace

TEST_F (MasterStripTest, GainTextHasASignOneDecimalAndNoMinusZero)
{
    // The table shows the rounding: values up to 0.01 in size print as a bare 0.0, 0.02 keeps its
    // plus sign though it rounds to +0.0, and 0.06 rounds up to +0.1.
    const std::vector<std::pair<float, const char*>> cases { { -3.5f, "-3.5" }, { 2.0f, "+2.0" }, { 0.004f, "0.0" },
                                                             { -0.004f, "0.0" }, { 0.01f, "0.0" }, { -0.005f, "0.0" },
                                                             { -0.01f, "0.0" }, { 0.02f, "+0.0" }, { 12.0f, "+12.0" },
                                                             { -10.0f, "-10.0" }, { 0.06f, "+0.1" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (strip->gainToString (value), text) << value;
}

TEST_F (MasterStripTest, DraggingTheInputBarWritesOneGestureWithTheStripAsSourceAndShowsTheValue)
{
    // A probe drag tells how far 3.5 dB lies.
    dragBar (strip->inputSlider, 40.0f);
    const auto probe = registry.getParamValue (inputGain);
    // The probe must move the gain clearly away from zero before it scales the second drag.
    ASSERT_GT (probe, 0.5f);
    registry.setParamValue (nullptr, inputGain, 0.0f);
    EXPECT_EQ (strip->inputReadOut.getText(), "0.0");
    // Cleared after the reset, which the strip hears, so only what follows is counted.
    strip->heard.clear();

    GestureRecorder recorder (registry, { inputGain }, {});
    // With pixels taken as proportional to dB, a probe of 2 dB for 40 pixels makes this drag 40
    // times 3.5 / 2 = 70 pixels.
    dragBar (strip->inputSlider, 40.0f * 3.5f / probe);
    EXPECT_NEAR (registry.getParamValue (inputGain), 3.5f, 1.0e-5f);
    EXPECT_EQ (strip->inputReadOut.getText(), "+3.5");

    const auto lines = recorder.lines();
    ASSERT_GE (lines.size(), 3u);
    EXPECT_EQ (lines.front(), "begin P5");
    EXPECT_EQ (lines.back(), "end P5");
    // One begin and one end enclose the drag however many moves it made.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
    for (const auto& e : recorder.log)
        EXPECT_EQ (e.source, stripSource());
    // The strip is not told of its own inputGain writes.
    EXPECT_EQ (strip->heard[inputGain], 0);
}

TEST_F (MasterStripTest, TheOutputReadOutAddsTheOffsetAndTheOffsetAloneMovesOnlyTheReadOut)
{
    registry.setParamValue (nullptr, outputGain, -2.0f);
    setNa (outGainOffset, 1.5);
    // The read-out adds the offset, -2 + 1.5 = -0.5, while the slider keeps the bare parameter.
    EXPECT_EQ (strip->outputReadOut.getText(), "-0.5");
    EXPECT_NEAR (strip->outputSlider.getValue(), -2.0, 1.0e-6);

    GestureRecorder recorder (registry);
    setNa (outGainOffset, 3.3);
    EXPECT_EQ (strip->outputReadOut.getText(), "+1.3");
    EXPECT_NEAR (strip->outputSlider.getValue(), -2.0, 1.0e-6);
    EXPECT_FLOAT_EQ (registry.getParamValue (outputGain), -2.0f);
    // Only the offset's write is recorded: -2 + 3.3 = 1.3 reaches the read-out and nothing is
    // written to the gain.
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA9 = 3.3" }));

    // A strip built while an offset is set shows it at once.
    build();
    EXPECT_EQ (strip->outputReadOut.getText(), "+1.3");
}

TEST_F (MasterStripTest, SwitchesFollowTheHostWithoutWritingAndWriteWhenClicked)
{
    GestureRecorder recorder (registry, { engage, msMatrixEngage, inputGain, outputGain }, { linkInOutParam });
    registry.setParamValue (nullptr, engage, 1.0f);
    registry.setParamValue (nullptr, msMatrixEngage, 1.0f);
    EXPECT_TRUE (strip->engageButton.getToggleState());
    EXPECT_TRUE (strip->msButton.getToggleState());
    registry.setParamValue (nullptr, engage, 0.0f);
    EXPECT_FALSE (strip->engageButton.getToggleState());
    setNa (linkInOutParam, true);
    EXPECT_TRUE (strip->linkButton.getToggleState());
    // Four host writes; the buttons following them add none.
    EXPECT_EQ (recorder.log.size(), 4u);

    struct Case
    {
        VN2_Button* button;
        std::vector<std::string> lines;
    };
    // Each click inverts the state set above: engage goes from off to 1, MS from on to 0, and link
    // from on to 0 and back to 1; the link switch writes its flag with no gesture around it.
    const std::vector<Case> cases { { &strip->engageButton, { "begin P1", "set P1 = 1", "end P1" } },
                                    { &strip->msButton, { "begin P2", "set P2 = 0", "end P2" } },
                                    { &strip->linkButton, { "NA8 = 0" } },
                                    { &strip->linkButton, { "NA8 = 1" } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getComponentID());
        recorder.clear();
        MouseDriver mouse (*c.button);
        mouse.click (mouse.centre());
        EXPECT_EQ (recorder.lines(), c.lines);
        for (const auto& e : recorder.log)
            if (e.kind != GestureRecorder::Kind::write)
                EXPECT_EQ (e.source, stripSource());
    }
    EXPECT_EQ (strip->engageButton.getComponentID(), "ENGAGE");
    EXPECT_EQ (strip->msButton.getComponentID(), "MS");
    EXPECT_EQ (strip->linkButton.getComponentID(), "LINK");
}

TEST_F (MasterStripTest, WithTheLinkOnTheOutputBarFollowsTheGainLinker)
{
    MouseDriver link (strip->linkButton);
    link.click (link.centre());
    ASSERT_TRUE ((bool) na (linkInOutParam));
    dragBar (strip->inputSlider, 40.0f);
    // The output gain that the linker moved is read only after the loop turns; it ends at minus
    // the input.
    pumpMessages (2);
    const auto input = registry.getParamValue (inputGain);
    ASSERT_GT (input, 0.0f);
    EXPECT_NEAR (registry.getParamValue (outputGain), -input, 1.0e-4f);
    EXPECT_NEAR (strip->outputSlider.getValue(), -input, 1.0e-4);
    EXPECT_EQ (strip->outputReadOut.getText(), strip->gainToString (registry.getParamValue (outputGain)));
}

TEST_F (MasterStripTest, CtrlClickOnTheOutputBarTakesMinusTheOffsetOfTheMoment)
{
    registry.setParamValue (nullptr, outputGain, 4.0f);
    // The unit reports its offset after the strip was built.
    setNa (outGainOffset, 1.5);

    GestureRecorder recorder (registry, { outputGain }, {});
    MouseDriver mouse (strip->outputSlider);
    mouse.hold (juce::ModifierKeys::commandModifier);
    mouse.click (mouse.centre());

    // Offset 1.5 makes the reset value -1.5, so the read-out shows -1.5 + 1.5 = 0.0.
    EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "begin P6", "set P6 = -1.5", "end P6" }));
    EXPECT_NEAR (registry.getParamValue (outputGain), -1.5f, 1.0e-5f);
    EXPECT_EQ (strip->outputReadOut.getText(), "0.0");
}

TEST_F (MasterStripTest, LayoutAtTheDesignScale)
{
    EXPECT_EQ (strip->engageButton.getBounds(), juce::Rectangle<int> (15, 10, 85, 25));
    EXPECT_EQ (strip->linkButton.getBounds(), juce::Rectangle<int> (110, 60, 65, 25));
    EXPECT_EQ (strip->outputSlider.getBounds(), juce::Rectangle<int> (15, 90, 160, 10));
    EXPECT_EQ (strip->inputCaption.getBounds(), juce::Rectangle<int> (15, 57, 50, 12));
    EXPECT_EQ (strip->outputCaption.getBounds(), juce::Rectangle<int> (15, 76, 50, 12));
    EXPECT_EQ (strip->inputReadOut.getBounds(), juce::Rectangle<int> (50, 57, 40, 12));
    EXPECT_EQ (strip->outputReadOut.getBounds(), juce::Rectangle<int> (50, 76, 40, 12));
    EXPECT_FLOAT_EQ (strip->inputReadOut.getFont().getHeight(), 10.0f);
    EXPECT_TRUE (strip->inputReadOut.getFont().isBold());

    rig.setScale (2.0f);
    // At scale 2 every figure doubles: the input caption at (15, 57, 50, 12) moves to (30, 114,
    // 100, 24).
    rig.hold (*strip, { 220.0f, 45.0f, 191.0f, 115.0f });
    EXPECT_EQ (strip->inputCaption.getBounds(), juce::Rectangle<int> (30, 114, 100, 24));
    EXPECT_EQ (strip->outputReadOut.getBounds(), juce::Rectangle<int> (100, 152, 80, 24));
}

TEST_F (MasterStripTest, HoveringAControlNamesItsParameter)
{
    struct Case
    {
        juce::Component* control;
        int naId, value;
    };
    // naId picks which hint parameter the control writes to: the automatable one for buttons and
    // bars, the non-automatable one with 8 for link; the caption and read-out give the same ids as
    // their bars.
    const std::vector<Case> cases { { &strip->engageButton, automatableParamId, 1 }, { &strip->msButton, automatableParamId, 2 },
                                    { &strip->linkButton, nonAutomatableParamId, 8 }, { &strip->inputSlider, automatableParamId, 5 },
                                    { &strip->outputSlider, automatableParamId, 6 }, { &strip->inputCaption, automatableParamId, 5 },
                                    { &strip->outputReadOut, automatableParamId, 6 } };
    for (const auto& c : cases)
    {
        GestureRecorder recorder (registry, {}, { c.naId });
        MouseDriver mouse (*c.control);
        mouse.enter (mouse.centre());
        mouse.exit (mouse.centre());
        // Entering writes the control's id and leaving writes -1.
        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA" + std::to_string (c.naId) + " = " + std::to_string (c.value),
                                                                 "NA" + std::to_string (c.naId) + " = -1" }));
    }
}
