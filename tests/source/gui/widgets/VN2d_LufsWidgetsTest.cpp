#include "WidgetFixture.h"

#include <gui/widgets/VN2d_LufsComponent.h>
#include <gui/widgets/VN2d_LufsPauseButton.h>
#include <gui/widgets/VN2d_LufsPropertyButton.h>
#include <gui/widgets/VN2d_LufsPropertySlider.h>

using namespace widget_test;
using namespace ParamData;

namespace
{
void typeInto (VN2d_FlatSlider& slider, const juce::String& text)
{
    slider.valueBox.showEditor();
    auto* editor = slider.valueBox.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (2); // the editor reports Return on a later turn
}

struct SettingWrites : QfParamsManager::NonAutomatableParamListener
{
    std::vector<std::pair<int, double>> writes;
    void nonAutomatableParamValueChanged (int id, juce::var value) override { writes.emplace_back (id, (double) value); }
};
} // namespace

class VN2d_LufsProperty : public WidgetFixture
{
protected:
    VN2d_LufsProperty()
    {
        slider.setClock ([this] { return now; });
        slider.setBounds (0, 0, 160, 50);
        button.setBounds (0, 60, 160, 40);
        lufsPage->addAndMakeVisible (slider);
        lufsPage->addAndMakeVisible (button);
    }

    void play (int state) { registry.setNonAutomatableParamValue (nullptr, windowMeterLufsPlay, state); }
    void select (int setting) { registry.setNonAutomatableParamValue (nullptr, windowMeterLufsPropertyButton, setting); }

    // Runs the clock as the 100 ms timer would, for as long as it runs.
    void runFor (double ms)
    {
        for (double t = 0; t < ms; t += 100.0)
        {
            now += 100.0;
            if (slider.isTimerRunning (VN2d_LufsPropertySlider::clockTimer))
                slider.timerCallback (VN2d_LufsPropertySlider::clockTimer);
        }
    }

    juce::Colour textColour() const { return slider.valueBox.findColour (juce::Label::textColourId); }

    double now = 5000.0;
    VN2d_LufsPropertySlider slider { registry };
    VN2d_LufsPropertyButton button { registry };
};

TEST_F (VN2d_LufsProperty, FiveClicksCycleThroughTheSettings)
{
    registry.setNonAutomatableParamValue (nullptr, windowMeterLufsShortMin, -41.3);

    struct Row
    {
        const char* caption;
        double start, end, shown;
    };
    const Row rows[] = {
        { "TARGET", -33.0, -9.0, -23.0 },     { "SHORT - MIN", -90.0, -15.0, -41.3 }, { "SHORT - MAX", -36.0, -12.0, -12.0 },
        { "dB TP LIMIT", -8.0, 0.0, 0.0 },    { "TIMER", -8.0, 0.0, 0.0 },
    };

    EXPECT_EQ (button.nameLabel.getText(), "TIMER");
    EXPECT_EQ (button.captionLabel.getText(), "PUSH TO CHANGE");
    EXPECT_EQ (slider.valueBox.getText(), "00:00:00:0");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.caption);
        clickOn (button);
        EXPECT_EQ (button.nameLabel.getText(), row.caption);
        EXPECT_EQ (slider.getMinimum(), row.start);
        EXPECT_EQ (slider.getMaximum(), row.end);
        if (juce::String (row.caption) == "TIMER")
        {
            EXPECT_EQ (slider.valueBox.getText(), "00:00:00:0");
            EXPECT_FALSE (slider.valueBox.isEditableOnDoubleClick());
        }
        else
        {
            EXPECT_EQ (slider.valueBox.getText(), juce::String (row.shown, 1));
            EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), (double) Varnel2ParamsManager::getInitValueForNonAutomatableParam (70 + slider.getSetting()));
            EXPECT_TRUE (slider.valueBox.isEditableOnDoubleClick());
        }
    }
    EXPECT_EQ ((int) na (windowMeterLufsPropertyButton), 0);
}

TEST_F (VN2d_LufsProperty, TypedAndResetTargetsAreWrittenOnceWithTheSliderAsSource)
{
    select (1);
    SettingWrites others;
    registry.addNonAutomatableParamListener (&others, windowMeterLufsTarget, QfParamsManager::noInitialCallback);

    typeInto (slider, "5");
    EXPECT_DOUBLE_EQ ((double) na (windowMeterLufsTarget), -9.0);
    EXPECT_EQ (slider.valueBox.getText(), "-9.0");

    typeInto (slider, "-23.04");
    EXPECT_NEAR ((double) na (windowMeterLufsTarget), -23.0, 1e-9);
    EXPECT_EQ (slider.valueBox.getText(), "-23.0");

    registry.setNonAutomatableParamValue (nullptr, windowMeterLufsTarget, -15.0);
    EXPECT_EQ (slider.valueBox.getText(), "-15.0");
    clickOn (slider, juce::ModifierKeys::commandModifier);
    EXPECT_NEAR ((double) na (windowMeterLufsTarget), -23.0, 1e-9);
    EXPECT_EQ (slider.valueBox.getText(), "-23.0");

    ASSERT_EQ (others.writes.size(), 4u) << "one write for each action, the outside one included";
    registry.removeNonAutomatableParamListener (&others, windowMeterLufsTarget);
}

TEST_F (VN2d_LufsProperty, TruePeakDragsStayInRange)
{
    select (4);
    registry.setNonAutomatableParamValue (nullptr, windowMeterLufsDbtpLimit, -4.0);
    dragBy (slider, -5000.0f);
    EXPECT_DOUBLE_EQ ((double) na (windowMeterLufsDbtpLimit), 0.0);
    dragBy (slider, 5000.0f);
    EXPECT_DOUBLE_EQ ((double) na (windowMeterLufsDbtpLimit), -8.0);
    EXPECT_EQ (slider.valueBox.getText(), "-8.0");
}

TEST_F (VN2d_LufsProperty, AWheelNotchWritesTheSelectedSettingOnce)
{
    select (3);
    SettingWrites others;
    registry.addNonAutomatableParamListener (&others, windowMeterLufsShortMax, QfParamsManager::noInitialCallback);

    MouseDriver (slider).wheel (centreOf (slider), -0.25f);

    ASSERT_EQ (others.writes.size(), 1u);
    EXPECT_LT (others.writes[0].second, -12.0);
    EXPECT_GE (others.writes[0].second, -36.0);
    EXPECT_DOUBLE_EQ ((double) na (windowMeterLufsShortMax), slider.getValue());
    EXPECT_EQ (slider.valueBox.getText(), juce::String (slider.getValue(), 1));
    registry.removeNonAutomatableParamListener (&others, windowMeterLufsShortMax);
}

TEST_F (VN2d_LufsProperty, OtherSettingsChangedElsewhereShowOnlyWhenSelected)
{
    select (1);
    registry.setNonAutomatableParamValue (nullptr, windowMeterLufsShortMin, -50.0);
    EXPECT_EQ (slider.valueBox.getText(), "-23.0");
    EXPECT_DOUBLE_EQ (slider.getValue(), -23.0);
    select (2);
    EXPECT_EQ (slider.valueBox.getText(), "-50.0");
}

TEST_F (VN2d_LufsProperty, TheTimerViewShowsTheMeasuringTime)
{
    EXPECT_FALSE (slider.valueBox.isEditableOnDoubleClick());
    dragBy (slider, -100.0f);
    EXPECT_EQ (slider.valueBox.getText(), "00:00:00:0");

    const std::pair<double, const char*> rows[] = {
        { 65300.0, "00:01:05:3" }, { 3600000.0 * 12 + 61000.0, "12:01:01:0" }, { 3600000.0 * 99.999, "99:59:56:4" },
        { 3600000.0 * 100, "t > 99 h" },
    };
    for (const auto& [ms, text] : rows)
    {
        slider.measuringTimeMs = ms;
        EXPECT_EQ (slider.getValueBoxTextForValue (0.0f), text);
    }
}

TEST_F (VN2d_LufsProperty, APauseContinuesTheTimeAndAStopRestartsIt)
{
    play (1);
    runFor (5000.0);
    EXPECT_EQ (slider.valueBox.getText(), "00:00:05:0");

    play (2);
    EXPECT_FALSE (slider.isTimerRunning (VN2d_LufsPropertySlider::clockTimer));
    now += 60000.0;
    play (1);
    runFor (1000.0);
    EXPECT_DOUBLE_EQ (slider.measuringTimeMs, 6000.0);
    EXPECT_DOUBLE_EQ (slider.stopwatchMs, 6000.0);
    EXPECT_EQ (slider.valueBox.getText(), "00:00:06:0");

    play (0);
    EXPECT_FALSE (slider.isTimerRunning (VN2d_LufsPropertySlider::clockTimer));
    EXPECT_EQ (slider.valueBox.getText(), "00:00:06:0") << "the last time stays shown";
    now += 1000.0;
    play (1);
    runFor (300.0);
    EXPECT_DOUBLE_EQ (slider.measuringTimeMs, 300.0);
    EXPECT_DOUBLE_EQ (slider.stopwatchMs, 6300.0) << "the page sets the stopwatch back, not the slider";

    play (7);
    EXPECT_EQ (slider.getPlayState(), 1) << "an unknown state is ignored";
}

TEST_F (VN2d_LufsProperty, ThePausedTextBlinksAfterEightHundredMilliseconds)
{
    const auto white = VN2d::Colours::white;
    const auto dim = VN2d::Colours::lightFrame1;

    play (1);
    play (2);
    ASSERT_TRUE (slider.isTimerRunning (VN2d_LufsPropertySlider::blinkTimer));
    std::vector<juce::Colour> seen { textColour() };
    for (int i = 0; i < 5; ++i)
    {
        slider.timerCallback (VN2d_LufsPropertySlider::blinkTimer);
        seen.push_back (textColour());
    }
    EXPECT_EQ (seen, (std::vector<juce::Colour> { white, white, dim, white, dim, white }));

    slider.timerCallback (VN2d_LufsPropertySlider::blinkTimer);
    ASSERT_EQ (textColour(), dim);
    play (1);
    EXPECT_EQ (textColour(), white) << "resuming";
    EXPECT_FALSE (slider.isTimerRunning (VN2d_LufsPropertySlider::blinkTimer));

    play (2);
    slider.timerCallback (VN2d_LufsPropertySlider::blinkTimer);
    slider.timerCallback (VN2d_LufsPropertySlider::blinkTimer);
    ASSERT_EQ (textColour(), dim);
    play (0);
    EXPECT_EQ (textColour(), white) << "stopping";
}

using VN2d_LufsPause = WidgetFixture;

TEST_F (VN2d_LufsPause, BlinksOnItsTimerWhateverTheMouseDoes)
{
    VN2d_LufsPauseButton pause;
    pause.setName ("PAUSE");
    pause.setClickingTogglesState (true);
    pause.setBounds (0, 0, 100, 40);
    pause.setVisible (true);

    const auto lit = [&]
    {
        const auto c = qf_test::renderComponent (pause).getPixelAt (6, 33);
        return c.getRed() > c.getGreen() + 0x10;
    };

    EXPECT_FALSE (lit());
    pause.blinking = pause.blinkPhase = true;
    pause.startTimer (400);
    EXPECT_TRUE (lit()) << "lit at once";

    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i)
    {
        pause.timerCallback();
        phases.push_back (lit());
    }
    EXPECT_EQ (phases, (std::vector<bool> { false, true, false, true }));

    MouseDriver mouse (pause);
    mouse.enter (mouse.centre());
    EXPECT_TRUE (lit());
    mouse.press (mouse.centre());
    EXPECT_TRUE (lit());
    pause.timerCallback();
    EXPECT_FALSE (lit()) << "pressed but in the dark phase";
    pause.stopTimer();
}

TEST_F (VN2d_LufsPause, ReadOutAreasAndClicks)
{
    VN2d_LufsComponent readOut ("INTEGRATED");
    readOut.setBounds (0, 0, 300, 200);
    EXPECT_FLOAT_EQ (readOut.scale, 1.0f);
    EXPECT_EQ (readOut.valueArea, juce::Rectangle<int> (10, 68, 280, 65));
    EXPECT_EQ (readOut.topLeftArea, juce::Rectangle<int> (15, 10, 120, 50));
    EXPECT_EQ (readOut.bottomLeftArea, juce::Rectangle<int> (15, 140, 120, 50));
    EXPECT_EQ (readOut.topRightArea, juce::Rectangle<int> (165, 10, 120, 50));
    EXPECT_EQ (readOut.bottomRightArea, juce::Rectangle<int> (165, 140, 120, 50));
    EXPECT_FLOAT_EQ (readOut.valueFontHeight, 55.0f);
    EXPECT_FLOAT_EQ (readOut.cornerFontHeight, 20.0f);

    int clicks = 0;
    readOut.onClick = [&] { ++clicks; };
    MouseDriver mouse (readOut);
    mouse.click ({ 3.0f, 190.0f });
    mouse.hold (juce::ModifierKeys::shiftModifier);
    mouse.click ({ 3.0f, 190.0f }, true);
    EXPECT_EQ (clicks, 2);

    // At twice the size through the loudness page.
    setWindowScale (2.0);
    lufsPage->addAndMakeVisible (readOut);
    readOut.setBounds (0, 0, 600, 400);
    EXPECT_EQ (readOut.valueArea, juce::Rectangle<int> (20, 135, 560, 130));
    EXPECT_EQ (readOut.bottomRightArea, juce::Rectangle<int> (330, 280, 240, 100));
}

TEST_F (VN2d_LufsPause, BothDimInADisabledPage)
{
    VN2d_LufsComponent readOut ("SHORT");
    VN2d_LufsPauseButton pause;
    lufsPage->addAndMakeVisible (readOut);
    lufsPage->addAndMakeVisible (pause);
    lufsPage->setEnabled (false);
    EXPECT_NEAR (readOut.getAlpha(), 0.25f, 0.01f);
    EXPECT_NEAR (pause.getAlpha(), 0.25f, 0.01f);
    lufsPage->setEnabled (true);
    EXPECT_NEAR (readOut.getAlpha(), 1.0f, 0.01f);
    EXPECT_NEAR (pause.getAlpha(), 1.0f, 0.01f);
}

TEST_F (VN2d_LufsPause, ReadOutDrawsTextsInTheirColours)
{
    VN2d_LufsComponent readOut ("INTEGRATED");
    readOut.setBounds (0, 0, 300, 200);
    readOut.valueText = "-23.0";
    readOut.topRightText = "INTEGRATED";
    readOut.bottomRightText = "LUFS";
    const auto image = qf_test::renderComponent (readOut);

    const auto valueInk = inkBounds (image, readOut.valueArea, 0x90);
    EXPECT_FALSE (valueInk.isEmpty());
    EXPECT_TRUE (readOut.valueArea.contains (valueInk));
    // Corner texts in light grey hug their corners.
    const auto tr = inkBounds (image, readOut.topRightArea, 0x70);
    ASSERT_FALSE (tr.isEmpty());
    EXPECT_GE (tr.getRight(), readOut.topRightArea.getRight() - 3);
    EXPECT_LE (tr.getY(), readOut.topRightArea.getY() + 6);
    const auto br = inkBounds (image, readOut.bottomRightArea, 0x70);
    ASSERT_FALSE (br.isEmpty());
    EXPECT_GE (br.getBottom(), readOut.bottomRightArea.getBottom() - 6);
}
