#include <GuiTestKit.h>
#include <LinkForTests.h>
#include "MasterStripWiring.h"

#include <core/PluginInstance.h>
#include <gui/widgets/VN2_MasterSlider.h>

using namespace ParamData;

namespace
{
// The master strip's input bar, outside the editor.
struct InputBar : VN2_MasterSlider
{
    InputBar() : VN2_MasterSlider ({})
    {
        setSize (250, 14);
        setVisible (true);
    }
};

// The same bar with no reset key, to show which keys swap the drag mode.
struct BarWithoutReset : InputBar
{
    BarWithoutReset() { resetModifiers = juce::ModifierKeys(); }
};

const juce::ModifierKeys ctrl (juce::ModifierKeys::commandModifier);
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);

std::string set5 (float value)
{
    return GestureRecorder::describe ({ GestureRecorder::Kind::set, inputGain, value });
}

class QfSliderTest : public ::testing::Test
{
protected:
    // A host that uses the plug-in hears the registry's writes.
    QfSliderTest() { instance.hostLink.activated(); }

    // The bar wired to P 5 "INPUT GAIN" (0..20, step 0.1, reset 0), standing at 5.
    template <typename Bar = InputBar>
    std::unique_ptr<Bar> makeBar (double resetValue = 0.0)
    {
        auto bar = std::make_unique<Bar>();
        bar->setQfNormalisableRange ({ 0.0, 20.0, 0.1 }, resetValue);
        registry.setParamValue (nullptr, inputGain, 5.0f);
        bar->setValue (5.0, juce::dontSendNotification);
        return bar;
    }

    LinkForTests link { LinkForTests::noManager };
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    const std::vector<std::string> begin5 { "begin P5" }, end5 { "end P5" };
};

std::vector<std::string> concat (std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST_F (QfSliderTest, ADragIsOneGestureWithManyValuesFromTheStrip)
{
    auto bar = makeBar();
    MasterStripWiring strip (*bar, registry, inputGain);
    GestureRecorder recorder (registry, { inputGain }, {});
    HostEventRecorder host;
    registry.getHostParameter (inputGain)->addListener (&host);

    MouseDriver mouse (*bar);
    mouse.press ({ 100, 7 });
    mouse.drag ({ 125, 7 });
    mouse.drag ({ 150, 7 });
    mouse.release ({ 150, 7 });
    pumpMessages (2);

    // 250 pixels are the whole range: 25 pixels are 2 dB, measured from the press.
    EXPECT_EQ (recorder.lines(), concat ({ begin5, { set5 (7.0f), set5 (9.0f) }, end5 }));
    for (const auto& entry : recorder.log)
        EXPECT_EQ (entry.source, static_cast<QfParamsManager::AutomatableParamListener*> (&strip));

    // The host hears one gesture around the values.
    EXPECT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { inputGain, true }, { inputGain, false } }));
    EXPECT_EQ (host.values.size(), 2u);
    registry.getHostParameter (inputGain)->removeListener (&host);
}

TEST_F (QfSliderTest, CtrlClickSetsTheResetValueInOneGesture)
{
    auto bar = makeBar();
    MasterStripWiring strip (*bar, registry, inputGain);
    GestureRecorder recorder (registry, { inputGain }, {});
    MouseDriver mouse (*bar);

    mouse.hold (ctrl);
    mouse.press ({ 100, 7 });
    // Moving before the release changes nothing: every value is the reset value.
    mouse.drag ({ 160, 7 });
    mouse.drag ({ 40, 7 });
    mouse.release ({ 40, 7 });

    EXPECT_EQ (recorder.lines(), concat ({ begin5, { set5 (0.0f) }, end5 }));
    EXPECT_FALSE (bar->isResetArmed());
}

TEST_F (QfSliderTest, CtrlReleasedMidDragFollowsTheMouseFromThePress)
{
    auto bar = makeBar();
    MasterStripWiring strip (*bar, registry, inputGain);
    GestureRecorder recorder (registry, { inputGain }, {});
    MouseDriver mouse (*bar);

    mouse.hold (ctrl);
    mouse.press ({ 100, 7 });
    mouse.changeKeys ({});
    mouse.drag ({ 150, 7 });
    mouse.release ({ 150, 7 });

    // From the value at the press (5), not from the reset value.
    EXPECT_EQ (recorder.lines(), concat ({ begin5, { set5 (0.0f), set5 (9.0f) }, end5 }));
}

TEST_F (QfSliderTest, TheWheel)
{
    struct Case
    {
        const char* name;
        float start;
        juce::ModifierKeys keys;
        std::vector<float> notches;
        std::vector<std::string> log;
    };

    const Case cases[] = {
        { "a notch up is a gesture of its own", 5.0f, {}, { 0.1f }, concat ({ begin5, { set5 (5.3f) }, end5 }) },
        { "Ctrl: the reset value, then gestures without a change", 5.0f, ctrl, { 0.1f, 0.1f },
          concat ({ begin5, { set5 (0.0f) }, end5, begin5, end5 }) },
        { "up at the top end: nothing", 20.0f, {}, { 0.1f }, {} },
        { "down at the bottom end: nothing", 0.0f, {}, { -0.1f }, {} },
        { "Ctrl towards the end it stands at: no reset", 20.0f, ctrl, { 0.1f }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bar = makeBar();
        bar->setValue (c.start, juce::dontSendNotification);
        MasterStripWiring strip (*bar, registry, inputGain);
        GestureRecorder recorder (registry, { inputGain }, {});
        MouseDriver mouse (*bar);
        mouse.hold (c.keys);

        for (auto notch : c.notches)
            mouse.wheel ({ 100, 7 }, notch);

        EXPECT_EQ (recorder.lines(), c.log);
    }
}

TEST_F (QfSliderTest, ADoubleClickDoesNothing)
{
    for (const auto keys : { juce::ModifierKeys(), ctrl })
    {
        auto bar = makeBar();
        bar->setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::commandModifier);
        int callbacks = 0;
        bar->onDragStart = bar->onValueChange = bar->onDragEnd = [&callbacks] { ++callbacks; };

        MouseDriver mouse (*bar);
        mouse.hold (keys);
        mouse.doubleClick ({ 100, 7 });

        EXPECT_EQ (callbacks, 0);
        EXPECT_DOUBLE_EQ (bar->getValue(), 5.0);
    }
}

TEST_F (QfSliderTest, OnlyShiftSwapsToTheVelocityDrag)
{
    struct Case
    {
        const char* name;
        juce::ModifierKeys keys;
        bool velocity;
    };

    const Case cases[] = {
        { "no key", {}, false }, { "Shift", shift, true }, { "Alt", alt, false }, { "Ctrl", ctrl, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bar = makeBar<BarWithoutReset>();
        MouseDriver mouse (*bar);
        mouse.hold (c.keys);
        mouse.press ({ 100, 7 });
        mouse.drag ({ 150, 7 });
        mouse.release ({ 150, 7 });

        // The ordinary drag moves 50 pixels' worth of the range (4 dB); the velocity drag far less for one move.
        if (c.velocity)
        {
            EXPECT_GT (bar->getValue(), 5.0);
            EXPECT_LT (bar->getValue(), 7.0);
        }
        else
        {
            EXPECT_NEAR (bar->getValue(), 9.0, 1.0e-9);
        }
    }
}

TEST_F (QfSliderTest, AResetValueIsConstrainedAndSnappedLikeAnyValue)
{
    const std::pair<double, float> cases[] = { { 25.0, 20.0f }, { -5.0, 0.0f }, { 3.37, 3.4f } };

    for (const auto& [reset, landed] : cases)
    {
        SCOPED_TRACE (reset);
        auto bar = makeBar (reset);
        MasterStripWiring strip (*bar, registry, inputGain);
        GestureRecorder recorder (registry, { inputGain }, {});
        MouseDriver mouse (*bar);
        mouse.hold (ctrl);
        mouse.click ({ 100, 7 });

        ASSERT_EQ (recorder.log.size(), 3u);
        EXPECT_NEAR ((double) recorder.log[1].value, (double) landed, 1.0e-5);
    }
}

TEST_F (QfSliderTest, InsideADisabledParentNothingMovesButTheFlagFollowsCtrl)
{
    juce::Component parent;
    auto bar = makeBar();
    parent.addAndMakeVisible (*bar);
    parent.setEnabled (false);
    MasterStripWiring strip (*bar, registry, inputGain);
    GestureRecorder recorder (registry, { inputGain }, {});
    MouseDriver mouse (*bar);

    mouse.press ({ 100, 7 });
    mouse.drag ({ 150, 7 });
    mouse.release ({ 150, 7 });
    mouse.wheel ({ 100, 7 }, 0.1f);
    EXPECT_TRUE (recorder.log.empty());

    mouse.changeKeys (ctrl);
    EXPECT_TRUE (bar->isResetArmed());
    mouse.changeKeys ({});
    EXPECT_FALSE (bar->isResetArmed());
}

TEST_F (QfSliderTest, TheResetKeyArmsOnEnterAndDisarmsOnExit)
{
    auto bar = makeBar();
    MouseDriver mouse (*bar);

    mouse.hold (ctrl);
    mouse.enter ({ 10, 7 });
    EXPECT_TRUE (bar->isResetArmed());
    mouse.exit ({ 10, 7 });
    EXPECT_FALSE (bar->isResetArmed());

    // Entering without the key leaves the flag down; pressing the key over the slider raises it.
    mouse.hold ({});
    mouse.enter ({ 10, 7 });
    EXPECT_FALSE (bar->isResetArmed());
    mouse.changeKeys (ctrl);
    EXPECT_TRUE (bar->isResetArmed());
}
