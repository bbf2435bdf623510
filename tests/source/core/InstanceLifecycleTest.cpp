#include <gtest/gtest.h>
#include "InstanceRig.h"
#include "MessagePump.h"
#include "SimulatedLink.h"

#include <core/CommandIds.h>
#include <gui/editor/PluginEditor.h>
#include <hardware/HidConnection.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
// The threads of this process by name, from the kernel's list. A thread names itself once it runs, so only the
// count is compared; the names help to tell which one stayed.
std::multiset<std::string> threadNames()
{
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path() / "comm");
        std::string name;
        std::getline (comm, name);
        names.insert (name);
    }
    return names;
}

// A joined thread of ours may still be finishing its exit for a moment, longer on a busy machine: counts are taken
// once no thread carries one of our names.
std::multiset<std::string> threadNamesOnceOursHaveEnded()
{
    static const std::set<std::string> ours { "Varnel2 HID", "QF FFT thread", "LUFS Calculator" };
    const auto noneOfOurs = []
    {
        const auto names = threadNames();
        return std::none_of (names.begin(), names.end(), [] (const auto& name) { return ours.count (name) > 0; });
    };
    EXPECT_TRUE (pumpUntil (noneOfOurs, hangGuardMs)) << "a thread of ours stayed";
    return threadNames();
}

std::string describe (const std::multiset<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += "[" + name + "] ";
    return text;
}

// Every link manager the singleton builds runs its link thread on a simulated backend, so no real USB device
// is touched; with a unit, one simulated unit is attached to it. Counts the managers built and the backends
// they destroyed.
class SimulatedLinkManagers
{
public:
    explicit SimulatedLinkManagers (std::shared_ptr<Varnel2SimulatedUnit> unitToAttach = nullptr)
        : unit (std::move (unitToAttach))
    {
        Varnel2HidConnection::setManagerFactory ([this]
        {
            auto backend = std::make_unique<WatchedBackend> (destroyed);
            auto* simulated = backend.get();
            HidManager::Options options;
            options.backend = std::move (backend);
            auto manager = std::make_unique<Varnel2HidManager> (std::move (options));

            if (unit != nullptr)
                simulated->plug (varnel2UnitSetup (unit));

            ++built;
            return manager;
        });
    }

    ~SimulatedLinkManagers() { Varnel2HidConnection::setManagerFactory (nullptr); }

    std::shared_ptr<Varnel2SimulatedUnit> unit;
    std::atomic<int> built { 0 }, destroyed { 0 };

private:
    struct WatchedBackend : SimulatedHidBackend
    {
        explicit WatchedBackend (std::atomic<int>& count)
            : SimulatedHidBackend ([] { return juce::Time::getMillisecondCounterHiRes(); }, false), destroyedCount (count) {}
        ~WatchedBackend() override { ++destroyedCount; }
        std::atomic<int>& destroyedCount;
    };

    JUCE_DECLARE_NON_COPYABLE (SimulatedLinkManagers)
};

// What the menu bar is offered: records the device-selector requests and lets them pass on.
struct DeviceSelectorRequests : CommandListener
{
    int seen = 0;

    bool commandListenerCallback (QfCommand* command) override
    {
        if (command->id == Ids::qfVarnel2::showDeviceSelector)
            ++seen;
        return false;
    }
};

// A host's whole use of an instance: prepare, a few blocks in every meter feed mode, release.
void playThrough (Varnel2PluginInstance& instance)
{
    prepareInstance (instance, 48000.0, 256);
    instance.oscProcessor.enabled = true;
    StereoTone tone;
    for (int mode = 0; mode <= Varnel2PluginInstance::feedRta; ++mode)
    {
        instance.meterFeedMode = mode;
        juce::AudioBuffer<float> block (2, 256);
        tone.fill (block);
        processBlock (instance, block);
    }
    instance.releaseResources();
}
} // namespace

TEST (InstanceLifecycleConcurrency, CreatedAndDestroyedFiftyTimesLeavesNoThreadOrTimerBehind)
{
    SimulatedLinkManagers links;

    // The framework's own threads (timer thread and the like) start with the first instance and stay.
    {
        Varnel2PluginInstance first;
        playThrough (first);
        pumpMessages();
    }
    pumpMessages();
    const auto baseline = threadNamesOnceOursHaveEnded();

    for (int round = 0; round < 50; ++round)
    {
        auto instance = std::make_unique<Varnel2PluginInstance>();
        EXPECT_TRUE (instance->isTimerRunning()) << "the connection check runs from the start";
        ASSERT_NE (Varnel2HidConnection::get(), nullptr);
        EXPECT_EQ (Varnel2HidConnection::get()->getReferenceCount(), 1);

        if (round % 2 == 1)
            playThrough (*instance);

        instance.reset();
        // Anything left posted or timed by the instance would be delivered into freed memory now.
        pumpMessages (2);
    }

    EXPECT_EQ (links.built.load(), 51);
    EXPECT_EQ (links.destroyed.load(), 51) << "the link manager of each instance went with it";
    const auto after = threadNamesOnceOursHaveEnded();
    EXPECT_EQ (after.size(), baseline.size()) << "before: " << describe (baseline) << "\nafter: " << describe (after);
}

TEST (InstanceLifecycleConcurrency, TheEngineThreadsStopWithTheirViewsAndTheInstance)
{
    SimulatedLinkManagers links;
    {
        Varnel2PluginInstance warmUp;
    }
    pumpMessages();
    const auto baseline = threadNamesOnceOursHaveEnded();
    {
        Varnel2PluginInstance instance;
        prepareInstance (instance, 48000.0, 256);
        {
            // Views that run every spectrum engine's thread; they close before the instance goes, as the
            // editor and the meters window do.
            std::vector<std::unique_ptr<QfFftChartBuilder>> views;
            for (auto* engine : spectrumEnginesOf (instance))
            {
                engine->setActive (true);
                engine->timerCallback();
                views.push_back (std::make_unique<QfFftChartBuilder> (*engine));
                views.back()->chartBounds = { 0.0f, 0.0f, 400.0f, 200.0f };
                views.back()->updateBounds();
                EXPECT_TRUE (engine->isWorkerRunning());
            }
            playThrough (instance);
        }

        // The loudness page's worker, still running when the instance goes.
        instance.lufsCalculator.startThread();
        EXPECT_GT (threadNames().size(), baseline.size() + 1);
    }
    pumpMessages (2);
    const auto after = threadNamesOnceOursHaveEnded();
    EXPECT_EQ (after.size(), baseline.size()) << "before: " << describe (baseline) << "\nafter: " << describe (after);
}

TEST (InstanceLifecycleConcurrency, TwoInstancesShareOneLinkSingleton)
{
    SimulatedLinkManagers links;

    auto first = std::make_unique<Varnel2PluginInstance>();
    auto* connection = Varnel2HidConnection::get();
    ASSERT_NE (connection, nullptr);
    EXPECT_EQ (connection->getReferenceCount(), 1);
    ASSERT_NE (connection->manager, nullptr);
    EXPECT_TRUE (connection->manager->isLinkRunning());

    auto second = std::make_unique<Varnel2PluginInstance>();
    EXPECT_EQ (Varnel2HidConnection::get(), connection);
    EXPECT_EQ (connection->getReferenceCount(), 2);
    EXPECT_EQ (links.built.load(), 1);

    first.reset();
    EXPECT_EQ (connection->getReferenceCount(), 1);
    EXPECT_TRUE (connection->manager->isLinkRunning());
    EXPECT_EQ (links.destroyed.load(), 0);

    // The last reference deletes the singleton with its manager and link thread.
    second.reset();
    EXPECT_EQ (links.destroyed.load(), 1);

    // A later instance starts over with a singleton of its own.
    auto third = std::make_unique<Varnel2PluginInstance>();
    EXPECT_EQ (links.built.load(), 2);
    EXPECT_EQ (Varnel2HidConnection::get()->getReferenceCount(), 1);
    third.reset();
    EXPECT_EQ (links.destroyed.load(), 2);
}

TEST (InstanceLifecycleConcurrency, AParkedDeviceSelectorGoesOnceToTheFirstEditor)
{
    // The selector lists the units it finds: one is attached, but the instance is told not to link itself.
    SimulatedLinkManagers links (std::make_shared<Varnel2SimulatedUnit> (777));
    Varnel2PluginInstance instance;
    instance.varnelParamsManager.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, false);
    auto& manager = *Varnel2HidConnection::get()->manager;
    ASSERT_TRUE (pumpUntil ([&] { return ! manager.getConnectionList()->empty(); }, hangGuardMs));

    // The connection check asks twice before anyone can show a selector: one request is kept.
    instance.sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    instance.sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::showDeviceSelector));
    pumpMessages();
    ASSERT_NE (instance.parkedCommand, nullptr);
    EXPECT_EQ (instance.parkedCommand->id, Ids::qfVarnel2::showDeviceSelector);
    EXPECT_EQ (instance.getNumWaitingCommands(), 0);

    DeviceSelectorRequests requests;
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    auto* first = dynamic_cast<Varnel2AudioProcessorEditor*> (editor.get());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (instance.parkedCommand, nullptr);
    EXPECT_TRUE (first->menuBar.getDeviceRows().empty()) << "delivered on a later turn, not inside createEditor";

    instance.addCommandListener (&requests);
    // The selector built for the unit is what the menu bar shows. Whether it is still on the screen cannot be
    // read here: in a process that is not in the foreground, as here, the framework's popup closes itself on its
    // first timer tick, and on a slow run that tick is handled in the same batch of messages as the delivery.
    EXPECT_TRUE (pumpUntil ([&] { return first->menuBar.getDeviceRows().size() == 1; }, hangGuardMs));
    EXPECT_EQ (requests.seen, 1);
    EXPECT_EQ (instance.parkedCommand, nullptr) << "the menu bar took it";
    instance.removeCommandListener (&requests);

    closeEditor (instance, editor);
    instance.addCommandListener (&requests);
    editor.reset (instance.createEditorIfNeeded());
    auto* second = dynamic_cast<Varnel2AudioProcessorEditor*> (editor.get());
    ASSERT_NE (second, nullptr);
    pumpMessages();
    EXPECT_EQ (requests.seen, 1) << "the second editor gets nothing";
    EXPECT_TRUE (second->menuBar.getDeviceRows().empty());

    instance.removeCommandListener (&requests);
    closeEditor (instance, editor);
    pumpMessages();
}
