#include "WidgetFixture.h"

#include <gui/widgets/VN2d_FlatSlider.h>
#include <gui/widgets/VN2d_WidgetFlatSlider.h>

using namespace widget_test;

namespace
{
// Types into the value box and confirms with Return, as a user does after a double-click.
void typeInto (VN2d_FlatSlider& slider, const juce::String& text)
{
    slider.valueBox.showEditor();
    auto* editor = slider.valueBox.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    pumpMessages (2); // the editor reports Return on a later turn
    ASSERT_EQ (slider.valueBox.getCurrentTextEditor(), nullptr);
}

void doubleClick (VN2d_FlatSlider& slider)
{
    MouseDriver mouse (slider.valueBox);
    mouse.doubleClick (mouse.centre());
}

// Writes the gain as the side widget does: one host gesture per user action.
struct GainRecorder : QfParamsManager::AutomatableParamListener
{
    std::vector<std::string> log;
    void paramValueChanged (int id, float value) override { log.push_back ("set " + std::to_string (id) + " " + juce::String (value, 1).toStdString()); }
    void paramGestureChanged (int id, bool starting) override { log.push_back ((starting ? "begin " : "end ") + std::to_string (id)); }
};

void wireAsSideWidget (VN2d_WidgetFlatSlider& slider, QfParamsManager& registry, int gainId, QfParamsManager::AutomatableParamListener* source)
{
    slider.onDragStart = [&registry, gainId, source] { registry.beginParamGesture (source, gainId); };
    slider.onValueChange = [&registry, &slider, gainId, source] { registry.setParamValue (source, gainId, (float) slider.getValue()); };
    slider.onDragEnd = [&registry, gainId, source] { registry.endParamGesture (source, gainId); };
}
} // namespace

TEST (VN2d_FlatSlider, ValueTexts)
{
    VN2d_FlatSlider slider ("ref");
    const std::pair<float, const char*> rows[] = { { 0.0f, "0" }, { 3.0f, "+3" }, { -12.0f, "-12" }, { 1.5f, "+1.50" }, { -0.25f, "-0.25" } };
    for (const auto& [v, text] : rows)
        EXPECT_EQ (slider.getValueBoxTextForValue (v), text) << v;
}

TEST (VN2d_FlatSlider, OutsideTheWindowLaysOutAtScaleOne)
{
    VN2d_FlatSlider slider ("ref");
    slider.setBounds (0, 0, 120, 50);
    EXPECT_FLOAT_EQ (slider.scale, 1.0f);
    EXPECT_FLOAT_EQ (slider.valueBox.getFont().getHeight(), 25.2f);
    EXPECT_EQ (slider.valueBox.getBounds(), slider.getLocalBounds());
    EXPECT_TRUE (slider.valueBox.isEditableOnDoubleClick());
    EXPECT_FALSE (slider.valueBox.isEditableOnSingleClick());
}

class VN2d_FlatSliderTyping : public ::testing::Test
{
protected:
    VN2d_FlatSliderTyping()
    {
        slider.setQfNormalisableRange ({ -20.0, 30.0, 1.0 }, 0.0);
        slider.setValueAndText (4.0, juce::sendNotification);
        slider.setBounds (0, 0, 120, 50);
        slider.onDragStart = [this] { log.push_back ("begin"); };
        slider.onValueChange = [this] { log.push_back ("value " + juce::String (slider.getValue()).toStdString() + " box " + slider.valueBox.getText().toStdString()); };
        slider.onDragEnd = [this] { log.push_back ("end"); };
    }

    VN2d_FlatSlider slider { "ref" };
    std::vector<std::string> log;
};

TEST_F (VN2d_FlatSliderTyping, LettersLeaveValueAndText)
{
    typeInto (slider, "abc");
    EXPECT_EQ (slider.getValue(), 4.0);
    EXPECT_EQ (slider.valueBox.getText(), "+4");
    EXPECT_TRUE (log.empty());
}

TEST_F (VN2d_FlatSliderTyping, ANumberIsOneGestureAndTheTextFollowsTheValue)
{
    typeInto (slider, "-7");
    EXPECT_EQ (log, (std::vector<std::string> { "begin", "value -7 box -7", "end" })) << "onValueChange runs before the box is refreshed";
    EXPECT_EQ (slider.valueBox.getText(), "-7");

    // Beyond the range the slider stops at its end, and the box says so.
    log.clear();
    typeInto (slider, "100");
    EXPECT_EQ (slider.getValue(), 30.0);
    EXPECT_EQ (slider.valueBox.getText(), "+30");
    EXPECT_EQ (log.size(), 3u);
}

TEST_F (VN2d_FlatSliderTyping, SetValueAndTextNeverNotifies)
{
    for (const auto how : { juce::dontSendNotification, juce::sendNotification, juce::sendNotificationSync, juce::sendNotificationAsync })
    {
        slider.setValueAndText (-3.0, how);
        slider.setValueAndText (12.0, how);
    }
    pumpMessages (2);
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (slider.valueBox.getText(), "+12");
}

using VN2d_WidgetFlatSliderTest = WidgetFixture;

TEST_F (VN2d_WidgetFlatSliderTest, TextsOfEachMode)
{
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);

    struct Row
    {
        ParamData::WindowMeterWidgetMode mode;
        std::function<void()> feed;
        const char* text;
    };
    const Row rows[] = {
        { ParamData::rmsLevel, [&] { slider.setLevelReading (-99.0f); }, "-99.0" },
        { ParamData::rmsLevel, [&] { slider.setLevelReading (-99.5f); }, "-inf" },
        { ParamData::rmsLevel, [&] { slider.setLevelReading (-100.0f); }, "-inf" },
        { ParamData::rmsLevel, [&] { slider.setLevelReading (-12.34f); }, "-12.3" },
        { ParamData::ioGain, [&] { slider.setIoGain (-0.0f); }, "0.0" },
        { ParamData::ioGain, [&] { slider.setIoGain (0.0f); }, "0.0" },
        { ParamData::ioGain, [&] { slider.setIoGain (3.0f); }, "3.0" },
        { ParamData::ioGain, [&] { slider.setIoGain (-6.25f); }, "-6.2" },
        { ParamData::crestFactor, [&] { slider.setCrestReading (4.56f); }, "4.6" },
    };

    for (const auto& row : rows)
    {
        slider.setSliderMode (row.mode);
        row.feed();
        EXPECT_EQ (slider.valueBox.getText(), row.text) << "mode " << (int) row.mode;
    }

    // A reading for another mode leaves the box alone.
    slider.setSliderMode (ParamData::ioGain);
    slider.setLevelReading (-20.0f);
    slider.setCrestReading (9.0f);
    EXPECT_EQ (slider.valueBox.getText(), "-6.2");
}

TEST_F (VN2d_WidgetFlatSliderTest, APressResetsTheReadingAndNothingElseReacts)
{
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);
    slider.setIoGain (-5.0f);
    slider.setBounds (0, 0, 120, 50);
    slider.setHintParamId (registry, ParamData::automatableParamId, ParamData::inputGain);

    slider.setSliderMode (ParamData::crestFactor);
    EXPECT_EQ (slider.valueBox.getText(), "1.0") << "no crest reading yet";
    slider.setCrestReading (7.0f);

    struct Row
    {
        ParamData::WindowMeterWidgetMode mode;
        const char* afterClick;
    };
    for (const auto& row : { Row { ParamData::crestFactor, "1.0" }, Row { ParamData::rmsLevel, "-inf" } })
    {
        SCOPED_TRACE ((int) row.mode);
        slider.setSliderMode (row.mode);
        slider.setLevelReading (-10.0f);
        slider.setCrestReading (7.0f);

        MouseDriver (slider).enter (centreOf (slider));
        EXPECT_EQ ((int) na (ParamData::automatableParamId), -1) << "no hover hint";
        dragBy (slider, -200.0f);
        EXPECT_EQ (slider.valueBox.getText(), row.afterClick);
        EXPECT_EQ (slider.getValue(), -5.0) << "a drag does not move the gain";

        doubleClick (slider);
        EXPECT_EQ (slider.valueBox.getCurrentTextEditor(), nullptr);
    }
}

TEST_F (VN2d_WidgetFlatSliderTest, InGainModeADoubleClickOpensACentredEditor)
{
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);
    slider.setBounds (0, 0, 120, 50);
    slider.setSliderMode (ParamData::ioGain);
    doubleClick (slider);
    auto* editor = slider.valueBox.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getJustificationType().getOnlyHorizontalFlags(), juce::Justification::horizontallyCentred);
    slider.valueBox.hideEditor (true);
}

TEST_F (VN2d_WidgetFlatSliderTest, ADisabledPageShowsDashesAndBack)
{
    juce::Component page;
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);
    page.addAndMakeVisible (slider);

    for (const auto& [mode, feed, text] : std::vector<std::tuple<ParamData::WindowMeterWidgetMode, std::function<void()>, juce::String>> {
             { ParamData::ioGain, [&] { slider.setIoGain (2.5f); }, "2.5" },
             { ParamData::rmsLevel, [&] { slider.setLevelReading (-18.0f); }, "-18.0" },
             { ParamData::crestFactor, [&] { slider.setCrestReading (3.0f); }, "3.0" } })
    {
        slider.setSliderMode (mode);
        feed();
        page.setEnabled (false);
        EXPECT_EQ (slider.valueBox.getText(), "---");
        feed();
        EXPECT_EQ (slider.valueBox.getText(), "---") << "readings keep it dashed";
        page.setEnabled (true);
        EXPECT_EQ (slider.valueBox.getText(), text);
    }
}

TEST_F (VN2d_WidgetFlatSliderTest, ADraggedOrTypedGainReachesTheRegistryAsOneGesture)
{
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);
    slider.setIoGain (0.0f);
    slider.setBounds (0, 0, 120, 50);
    GainRecorder recorder;
    registry.addParamListener (&recorder, ParamData::inputGain, QfParamsManager::noInitialCallback);
    wireAsSideWidget (slider, registry, ParamData::inputGain, nullptr);

    dragBy (slider, -25.0f);
    ASSERT_GE (recorder.log.size(), 3u);
    EXPECT_EQ (recorder.log.front(), "begin 5");
    EXPECT_EQ (recorder.log.back(), "end 5");
    EXPECT_EQ (std::count_if (recorder.log.begin(), recorder.log.end(), [] (auto& s) { return s.rfind ("set 5", 0) == 0; }),
               (long) recorder.log.size() - 2);
    EXPECT_GT (slider.getValue(), 0.0);

    recorder.log.clear();
    typeInto (slider, "-3");
    EXPECT_EQ (recorder.log, (std::vector<std::string> { "begin 5", "set 5 -3.0", "end 5" }));
    EXPECT_EQ (registry.getParamValue (ParamData::inputGain), -3.0f);
    registry.removeParamListener (&recorder, ParamData::inputGain);
}
