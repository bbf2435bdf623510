#include "ControlProbes.h"
#include "MasterStripWiring.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/VN2_Slider_big_DVB.h>

using namespace control_probes;

namespace
{
constexpr int driveId = ParamData::firstColorDriveCh1;

// A slider as a page builds it: title, range with its reset value, its own text format and the registry wiring.
template <typename Slider = VN2_Slider_big>
struct PageSlider
{
    explicit PageSlider (EditorRig& rig, juce::Rectangle<float> bounds = { 100.0f, 60.0f, 150.0f, 120.0f })
        : slider (rig.make<Slider> (bounds, "DRIVE")), wiring (slider, rig.registry, driveId)
    {
        slider.setQfNormalisableRange ({ 0.0, 10.0, 0.01 }, 2.0);
        slider.textFromValueFunction = [] (double v) { return juce::String (v, 2) + " dB"; };
        slider.valueFromTextFunction = [] (const juce::String& text) { return text.getDoubleValue(); };
        slider.setValue (5.0, juce::dontSendNotification);
        slider.updateValueText();
    }

    Slider& slider;
    MasterStripWiring wiring;
};

// The centre of segment i, in component pixels: the pixel there is wholly inside the segment.
juce::Point<float> segmentCentre (const VN2_Slider_big& s, int i) { return s.segmentPaths[(size_t) i].getBounds().getCentre(); }
} // namespace

TEST (LargeSlider, SegmentCountFollowsTheWidth)
{
    struct Case
    {
        int width, segments;
    };

    for (const auto& c : std::vector<Case> { { 150, 46 }, { 151, 47 }, { 50, 16 }, { 1, 0 } })
    {
        SCOPED_TRACE (c.width);
        VN2_Slider_big slider ("TITLE");
        slider.setRange (0.0, 1.0);
        slider.setValue (1.0, juce::dontSendNotification);
        slider.setBounds (0, 0, c.width, 120);

        EXPECT_EQ ((int) slider.segmentPaths.size(), c.segments);
        EXPECT_EQ (slider.getNumLitSegments(), c.segments);
        // Too narrow for a segment: the image and the text still draw.
        EXPECT_TRUE (qf_test::render (slider).isValid());
        EXPECT_TRUE (slider.sliderImage.isValid());
    }
}

TEST (LargeSlider, LitSegmentsFollowTheValueAtBothScales)
{
    struct Case
    {
        double value;
        int lit;
    };

    for (const auto scale : { 1.0f, 2.0f })
    {
        EditorRig rig (scale);
        PageSlider page (rig);
        auto& slider = page.slider;
        ASSERT_EQ ((int) slider.segmentPaths.size(), juce::roundToInt ((float) slider.getWidth() * 31.0f / 100.0f));
        const auto n = (int) slider.segmentPaths.size();

        for (const auto& c : std::vector<Case> { { 0.0, 0 }, { 5.0, n / 2 }, { 10.0, n } })
        {
            SCOPED_TRACE (juce::String (scale) + "x, value " + juce::String (c.value));
            slider.setValue (c.value, juce::dontSendNotification);
            EXPECT_EQ (slider.getNumLitSegments(), c.lit);

            const auto picture = qf_test::render (slider);
            if (c.lit > 0)
                EXPECT_TRUE (colourNear (picture.at (segmentCentre (slider, c.lit - 1)), VN2_Colours::Main_color, 3));
            if (c.lit < n)
                EXPECT_FALSE (qf_test::coloursNear (picture.at (segmentCentre (slider, c.lit)), VN2_Colours::Main_color, 40));
        }
    }
}

TEST (LargeSlider, DisabledDimsImageSegmentsAndTextButNotTheTitle)
{
    EditorRig rig;
    PageSlider page (rig);
    auto& slider = page.slider;
    const auto lit = segmentCentre (slider, 0);
    const auto unlit = segmentCentre (slider, (int) slider.segmentPaths.size() - 1);

    const auto enabled = qf_test::render (slider);
    EXPECT_TRUE (colourNear (enabled.at (unlit), VN2_Colours::ButtonHudBkg, 3));
    EXPECT_EQ (slider.valueLabel.findColour (juce::Label::textColourId), VN2_Colours::Main_color);

    rig.editor->setEnabled (false);
    const auto disabled = qf_test::render (slider);
    EXPECT_TRUE (colourNear (disabled.at (unlit), over ({}, VN2_Colours::ButtonHudBkg, 0.25f), 3));
    EXPECT_TRUE (colourNear (disabled.at (lit), over (over ({}, VN2_Colours::ButtonHudBkg, 0.25f),
                                                      VN2_Colours::Main_color.withAlpha ((juce::uint8) 64)), 3));
    EXPECT_EQ (slider.valueLabel.findColour (juce::Label::textColourId), VN2_Colours::Main_color.withAlpha ((juce::uint8) 64));

    // The title's glyphs keep opaque accent pixels.
    const auto titleBand = juce::Rectangle<float> (0.0f, 0.0f, (float) slider.getWidth(), 17.0f);
    EXPECT_FALSE (disabled.inkBounds (titleBand, [] (juce::Colour c) { return qf_test::coloursNear (c, VN2_Colours::Main_color, 3); })
                      .isEmpty());

    rig.editor->setEnabled (true);
    EXPECT_EQ (slider.valueLabel.findColour (juce::Label::textColourId), VN2_Colours::Main_color);
}

TEST (LargeSlider, AResizeBurstTakesOneSnapshotAndRendersOnceAfterIt)
{
    EditorRig rig;
    PageSlider page (rig);
    auto& slider = page.slider;
    // The first layout rendered at once.
    EXPECT_EQ (slider.renderCount, 1);
    EXPECT_EQ (slider.snapshotCount, 0);
    EXPECT_TRUE (slider.valueLabel.isVisible());

    for (const auto width : { 160, 170, 180 })
    {
        slider.setSize (width, 120);
        EXPECT_TRUE (slider.isTimerRunning());
        EXPECT_FALSE (slider.valueLabel.isVisible());
    }

    EXPECT_EQ (slider.snapshotCount, 1);
    EXPECT_EQ (slider.renderCount, 1);
    // Meanwhile only the snapshot taken at the first new size, stretched.
    EXPECT_EQ (slider.resizeSnapshot.getWidth(), 160);

    ASSERT_TRUE (stepTimer (slider));
    EXPECT_EQ (slider.renderCount, 2);
    EXPECT_FALSE (slider.isTimerRunning());
    EXPECT_TRUE (slider.valueLabel.isVisible());
    EXPECT_EQ (slider.sliderImage.getWidth(), 360);
}

TEST (LargeSlider, MouseGesturesReachTheRegistryAsTheHostExpects)
{
    EditorRig rig;
    PageSlider page (rig);
    auto& slider = page.slider;
    MouseDriver mouse (slider);
    GestureRecorder recorder (rig.registry, { driveId }, {});
    const auto c = mouse.centre();

    // A drag upwards: one gesture, rising values.
    mouse.press (c);
    mouse.drag (c.translated (0.0f, -10.0f));
    mouse.drag (c.translated (0.0f, -20.0f));
    mouse.release (c.translated (0.0f, -20.0f));
    auto lines = recorder.linesOf (driveId);
    ASSERT_GE (lines.size(), 4u);
    EXPECT_EQ (lines.front(), "begin P27");
    EXPECT_EQ (lines.back(), "end P27");
    EXPECT_GT (slider.getValue(), 5.0);
    EXPECT_EQ (slider.valueLabel.getText(), slider.getTextFromValue (slider.getValue()));

    // A wheel notch: one gesture with one value.
    recorder.clear();
    const auto before = slider.getValue();
    mouse.wheel (c, 0.2f);
    lines = recorder.linesOf (driveId);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_EQ (lines[0], "begin P27");
    EXPECT_EQ (lines[2], "end P27");
    EXPECT_GT (slider.getValue(), before);

    // Ctrl pressed over the slider arms the reset: a press is one gesture setting the reset value.
    struct Arming
    {
        const char* how;
        bool byEntering;
    };

    for (const auto& a : { Arming { "Ctrl goes down over it", false }, Arming { "entered with Ctrl held", true } })
    {
        SCOPED_TRACE (a.how);
        slider.setValue (7.0, juce::dontSendNotification);
        recorder.clear();

        if (a.byEntering)
        {
            mouse.hold (juce::ModifierKeys::ctrlModifier);
            mouse.enter (c);
        }
        else
        {
            mouse.enter (c);
            mouse.changeKeys (juce::ModifierKeys::ctrlModifier);
        }

        mouse.press (c);
        mouse.drag (c.translated (0.0f, -15.0f));
        mouse.release (c.translated (0.0f, -15.0f));
        mouse.changeKeys ({});
        mouse.exit (c);

        EXPECT_EQ (recorder.linesOf (driveId), (std::vector<std::string> { "begin P27", "set P27 = 2", "end P27" }));
        EXPECT_EQ (slider.valueLabel.getText(), "2.00 dB");
    }
}

TEST (LargeSlider, ADragThatStartsOnTheValueTextMovesTheSlider)
{
    // Real dispatch through a window: the press lands on the text, which hands it to the slider.
    EditorRig rig;
    PageSlider page (rig);
    auto& slider = page.slider;
    GestureRecorder recorder (rig.registry, { driveId }, {});

    juce::Component window;
    window.setSize (400, 300);
    window.setVisible (true);
    window.addAndMakeVisible (slider);
    slider.setBounds (100, 60, 150, 120);
    window.addToDesktop (0);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    const auto onText = slider.valueLabel.getBounds().getCentre().toFloat() + slider.getPosition().toFloat();
    ASSERT_EQ (window.getComponentAt (onText.toInt()), &slider.valueLabel);

    auto time = juce::Time::getCurrentTime().toMilliseconds();
    const auto send = [&] (juce::Point<float> p, juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 20);
    };

    send (onText, {});
    send (onText, juce::ModifierKeys::leftButtonModifier);
    send (onText.translated (0.0f, -10.0f), juce::ModifierKeys::leftButtonModifier);
    send (onText.translated (0.0f, -20.0f), juce::ModifierKeys::leftButtonModifier);
    send (onText.translated (0.0f, -20.0f), {});
    send ({ 390.0f, 290.0f }, {});

    const auto lines = recorder.linesOf (driveId);
    ASSERT_GE (lines.size(), 3u);
    EXPECT_EQ (lines.front(), "begin P27");
    EXPECT_EQ (lines.back(), "end P27");
    EXPECT_GT (slider.getValue(), 5.0);

    window.removeFromDesktop();
    window.removeChildComponent (&slider);
}

TEST (LargeSlider, ATypedValueIsOneGestureAndOnlyReturnCommitsIt)
{
    EditorRig rig;
    PageSlider page (rig);
    auto& slider = page.slider;
    GestureRecorder recorder (rig.registry, { driveId }, {});

    struct Ending
    {
        const char* how;
        std::function<void (juce::TextEditor&)> end;
        std::vector<std::string> expected;
        juce::String text;
    };

    const std::vector<Ending> endings {
        { "Return", [] (juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); },
          { "begin P27", "set P27 = 7.25", "end P27" }, "7.25 dB" },
        { "Escape", [] (juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, {}, "5.00 dB" },
        { "a click elsewhere", [] (juce::TextEditor& e) { e.focusLost (juce::Component::focusChangedByMouseClick); pumpMessages(); },
          {}, "5.00 dB" },
    };

    for (const auto& ending : endings)
    {
        SCOPED_TRACE (ending.how);
        slider.setValue (5.0, juce::dontSendNotification);
        slider.updateValueText();
        recorder.clear();

        MouseDriver onText (slider.valueLabel);
        onText.doubleClick (onText.centre());
        auto* editor = slider.valueLabel.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (editor->isMultiLine());
        EXPECT_EQ (editor->getJustificationType().getFlags(), juce::Justification::centred);

        editor->setText ("7.25", false);
        ending.end (*editor);
        // The editor reports its keys through posted messages.
        pumpMessages();

        EXPECT_EQ (slider.valueLabel.getCurrentTextEditor(), nullptr);
        EXPECT_EQ (recorder.linesOf (driveId), ending.expected);
        EXPECT_EQ (slider.valueLabel.getText(), ending.text);
    }
}

TEST (LargeSlider, TheSecondLineSharesTheValueBoxAndHidesWithTheFirst)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        PageSlider<VN2_Slider_big_DVB> page (rig);
        auto& slider = page.slider;
        slider.textFromValueFunction_ALT = [] (double v) { return juce::String (v * 100.0, 0); };
        slider.altTextSuffix = " ms";
        slider.updateValueText();
        EXPECT_EQ (slider.altValueLabel.getText(), "500 ms");

        const auto area = slider.valueBoxArea;
        const auto h1 = juce::roundToInt (0.525f * (float) area.getHeight());
        EXPECT_EQ (slider.valueLabel.getBounds(), area.withHeight (h1));
        EXPECT_EQ (slider.altValueLabel.getBounds(),
                   juce::Rectangle<int> (area.getX(), area.getY() + h1, area.getWidth(), juce::roundToInt (0.475f * (float) area.getHeight())));
        EXPECT_FLOAT_EQ (slider.altValueLabel.getFont().getHeight(), 0.8f * slider.valueLabel.getFont().getHeight());
        EXPECT_FLOAT_EQ (slider.valueLabel.getFont().getHeight(), 15.0f * scale);
        EXPECT_EQ (slider.valueLabel.getJustificationType().getFlags(), juce::Justification::centredBottom);
        EXPECT_EQ (slider.altValueLabel.getJustificationType().getFlags(), juce::Justification::centredTop);

        slider.setSize (slider.getWidth() + 10, slider.getHeight());
        EXPECT_FALSE (slider.valueLabel.isVisible());
        EXPECT_FALSE (slider.altValueLabel.isVisible());
        stepTimer (slider);
        EXPECT_TRUE (slider.valueLabel.isVisible());
        EXPECT_TRUE (slider.altValueLabel.isVisible());

        // Disabling dims both lines.
        slider.setEnabled (false);
        EXPECT_EQ (slider.altValueLabel.findColour (juce::Label::textColourId).getAlpha(), 64);
        EXPECT_EQ (slider.valueLabel.findColour (juce::Label::textColourId).getAlpha(), 64);
    }
}
