#pragma once

#include <source/gui/editor/GuiFixture.h>

#include <GuiTestKit.h>
#include <RegistryFixture.h>

#include <gui/meterswindow/VN2_VuMeter.h>

// A real instance with its meters window open (the editor closed unless a test opens it).
class MetersWindowFixture : public GuiFixture
{
protected:
    void setNa (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); }

    VN2_MetersWindow& openWindow()
    {
        setNa (ParamData::windowMeterOpened, true);
        auto* window = metersWindow();
        EXPECT_NE (window, nullptr);
        return *window;
    }

    VN2_MetersWindowComponent& content()
    {
        auto* window = metersWindow();
        if (window == nullptr)
            window = &openWindow();
        auto* c = window->getContent();
        EXPECT_NE (c, nullptr);
        return *c;
    }

    // The host's save of this instance restored into a fresh one that has a unit linked.
    std::unique_ptr<Varnel2PluginInstance> restoreIntoFreshInstance()
    {
        pumpMessages();
        juce::MemoryBlock state;
        instance->getStateInformation (state);

        auto fresh = std::make_unique<Varnel2PluginInstance>();
        fresh->varnelParamsManager.setNonAutomatableParamValue (nullptr, ParamData::isConnected, true);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        pumpMessages();
        return fresh;
    }

    template <typename Page>
    Page* pageAs()
    {
        return dynamic_cast<Page*> (content().getPage());
    }

    QF_VuMeter& needlePage()
    {
        auto* page = pageAs<QF_VuMeter>();
        EXPECT_NE (page, nullptr);
        return *page;
    }

    // A press and release of the left button at a point of the content, through the window's peer: the framework
    // delivers it to the component under the point and to that component's mouse listeners, as for a user.
    void clickThroughPeer (juce::Point<int> inContent)
    {
        auto* window = metersWindow();
        ASSERT_NE (window, nullptr);
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);

        const auto inPeer = peer->getComponent().getLocalPoint (&content(), inContent).toFloat();
        const auto send = [&] (juce::ModifierKeys mods)
        {
            static juce::int64 time = 1800000000000;
            time += 100;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        };
        send (juce::ModifierKeys().withFlags (juce::ModifierKeys::leftButtonModifier));
        send (juce::ModifierKeys());
        // Moves the mouse away, so the next click is a new one.
        send (juce::ModifierKeys());
    }

    // The registry's listener lists for the unit's level pairs, as one number: 1 input, 2 output, 3 both, 0 none.
    int hardwarePairsOf (QF_VuMeter& page, const int (&input)[2], const int (&output)[2]) const
    {
        const auto has = [&] (const int (&ids)[2])
        {
            const auto a = registry.isNonAutomatableParamListener (&page, ids[0]);
            const auto b = registry.isNonAutomatableParamListener (&page, ids[1]);
            EXPECT_EQ (a, b) << "a pair is followed as a whole";
            return a && b;
        };
        return (has (input) ? 1 : 0) + (has (output) ? 2 : 0);
    }

    int levelPairs (QF_VuMeter& page) const
    {
        return hardwarePairsOf (page, { ParamData::inputPeakLevelCh1, ParamData::inputPeakLevelCh2 },
                                { ParamData::outputPeakLevelCh1, ParamData::outputPeakLevelCh2 });
    }
};

// Records every write of the given ids.
struct SettingRecorder : RecordingListener
{
    SettingRecorder (Varnel2ParamsManager& r, std::initializer_list<int> idsToWatch) : registry (r), ids (idsToWatch)
    {
        for (auto id : ids)
            registry.addNonAutomatableParamListener (this, id, QfParamsManager::noInitialCallback);
    }

    ~SettingRecorder() override
    {
        for (auto id : ids)
            registry.removeNonAutomatableParamListener (this, id);
    }

    Varnel2ParamsManager& registry;
    std::vector<int> ids;
};
