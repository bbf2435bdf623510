#include <GuiTestKit.h>
#include <LinkForTests.h>

#include <core/PluginInstance.h>
#include <qf_gui/include_qf_gui.h>

using namespace ParamData;

namespace
{
struct HintButton : Qf_ComponentWithHint<juce::Button>
{
    HintButton() : Qf_ComponentWithHint<juce::Button> ("button") {}
    void paintButton (juce::Graphics&, bool, bool) override {}
};

struct HintSlider : QfSlider
{
    HintSlider() : QfSlider ("slider") {}
};

// One hinted control of each kind, behind one face for the table.
struct Hinted
{
    const char* kind;
    std::unique_ptr<juce::Component> component;
    std::function<void (QfParamsManager&, int, int)> setHint;
    std::function<void (std::function<void (bool)>)> setHover;
};

template <typename T>
Hinted make (const char* kind)
{
    auto owned = std::make_unique<T>();
    auto* c = owned.get();
    c->setSize (40, 20);
    c->setVisible (true);
    return { kind, std::move (owned), [c] (QfParamsManager& r, int id, int value) { c->setHintParamId (r, id, value); },
             [c] (std::function<void (bool)> f) { c->onHoverFunc = std::move (f); } };
}

std::vector<Hinted> everyKind()
{
    std::vector<Hinted> all;
    all.push_back (make<Qf_ComponentWithHint<juce::Component>> ("Component"));
    all.push_back (make<HintButton> ("Button"));
    all.push_back (make<Qf_ComponentWithHint<juce::Slider>> ("Slider"));
    all.push_back (make<Qf_ComponentWithHint<juce::Label>> ("Label"));
    all.push_back (make<HintSlider> ("QfSlider"));
    return all;
}

// Stands for the hint bar: listens to NA 51 like any other listener.
struct HintBarStandIn : QfParamsManager::NonAutomatableParamListener
{
    std::vector<int> heard;
    void nonAutomatableParamValueChanged (int, juce::var value) override { heard.push_back ((int) value); }
};

class HoverHintTest : public ::testing::Test
{
protected:
    LinkForTests link { LinkForTests::noManager };
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
};
} // namespace

TEST_F (HoverHintTest, EnterWritesTheHintAndExitClearsItForEveryListener)
{
    for (auto& hinted : everyKind())
    {
        SCOPED_TRACE (hinted.kind);
        GestureRecorder recorder (registry, {}, { automatableParamId, nonAutomatableParamId });
        HintBarStandIn hintBar;
        registry.addNonAutomatableParamListener (&hintBar, automatableParamId, QfParamsManager::noInitialCallback);

        hinted.setHint (registry, automatableParamId, firstColorDriveCh1);
        MouseDriver mouse (*hinted.component);
        mouse.enter (mouse.centre());
        mouse.exit (mouse.centre());
        // A second visit writes again although NA 51 already held the value before.
        mouse.enter (mouse.centre());
        mouse.enter (mouse.centre());

        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA51 = 27", "NA51 = -1", "NA51 = 27", "NA51 = 27" }));
        EXPECT_EQ (hintBar.heard, (std::vector<int> { 27, -1, 27, 27 }));
        EXPECT_EQ ((int) registry.getNonAutomatableParamValue (automatableParamId), 27);

        // The later hint replaces the earlier one.
        recorder.clear();
        hinted.setHint (registry, nonAutomatableParamId, analyserOnOff);
        mouse.exit (mouse.centre());
        mouse.enter (mouse.centre());
        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { "NA52 = -1", "NA52 = 45" }));

        registry.removeNonAutomatableParamListener (&hintBar, automatableParamId);
    }
}

TEST_F (HoverHintTest, WithoutAHintNothingIsWrittenAndTheBaseStillHovers)
{
    for (auto& hinted : everyKind())
    {
        SCOPED_TRACE (hinted.kind);
        GestureRecorder recorder (registry);
        MouseDriver mouse (*hinted.component);
        auto* button = dynamic_cast<juce::Button*> (hinted.component.get());

        mouse.enter (mouse.centre());
        if (button != nullptr)
            EXPECT_EQ (button->getState(), juce::Button::buttonOver);

        mouse.exit (mouse.centre());
        if (button != nullptr)
            EXPECT_EQ (button->getState(), juce::Button::buttonNormal);

        EXPECT_TRUE (recorder.log.empty());
    }
}

TEST_F (HoverHintTest, AnOwnersOwnCallbackHearsEnterAndExit)
{
    for (auto& hinted : everyKind())
    {
        SCOPED_TRACE (hinted.kind);
        GestureRecorder recorder (registry);
        std::vector<bool> heard;
        hinted.setHint (registry, automatableParamId, inputGain);
        hinted.setHover ([&heard] (bool entered) { heard.push_back (entered); });

        MouseDriver mouse (*hinted.component);
        mouse.enter (mouse.centre());
        mouse.exit (mouse.centre());

        EXPECT_EQ (heard, (std::vector<bool> { true, false }));
        // The owner's callable replaced the hint: it writes nothing itself.
        EXPECT_TRUE (recorder.log.empty());
    }
}
