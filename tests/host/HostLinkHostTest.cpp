#include "RawPlugin.h"
#include "Vst3ViewHost.h"
#include "support/MessagePump.h"

#include <map>
#include <thread>

using namespace vst3_host;

namespace
{
constexpr int snapshotIndex = 0, msMatrixIndex = 2, firstDriveCh1Index = 27, firstDriveCh2Index = 33;

bool near (double a, double b)
{
    return std::abs (a - b) < 1.0e-5;
}

// Every control on which the host's copy differs from the plug-in's own value, as "index host/plug-in".
std::string disagreements (const RawPlugin& plugin)
{
    std::string text;
    for (int index = 0; index < rawNumControls; ++index)
        if (! near (plugin.hostValue (index), plugin.pluginValue (index)))
            text += std::to_string (index) + " " + std::to_string (plugin.hostValue (index)) + "/"
                    + std::to_string (plugin.pluginValue (index)) + "  ";
    return text;
}

// Per control, the kinds of the handler calls in order ("bpe" and so on).
std::map<int, std::string> kindsByIndex (const RawPlugin& plugin, const EditRecorder& edits)
{
    std::map<int, std::string> kinds;
    for (const auto& edit : edits.edits())
        for (int index = 0; index < rawNumControls; ++index)
            if (plugin.ids[(size_t) index] == edit.id)
                kinds[index] += edit.kind;
    return kinds;
}

void expectEveryGestureWhole (const RawPlugin& plugin, const EditRecorder& edits)
{
    for (const auto& [index, kinds] : kindsByIndex (plugin, edits))
    {
        SCOPED_TRACE ("control " + std::to_string (index) + ": " + kinds);
        EXPECT_EQ (std::count (kinds.begin(), kinds.end(), 'b'), std::count (kinds.begin(), kinds.end(), 'e'));
    }
}

// What a host does with a plug-in it keeps before it uses it again: each leaves the plug-in unable to tell the host
// what it changes itself for a while.
struct KeptInstance
{
    const char* name;
    std::function<void (RawPlugin&, HostApplication&)> before;
};

const KeptInstance keptInstances[] {
    { "Fresh", [] (RawPlugin&, HostApplication&) {} },
    { "DeactivatedRightAfterInitialise", [] (RawPlugin& p, HostApplication&) { p.component->setActive (false); } },
    { "SetUpThenDeactivated",
      [] (RawPlugin& p, HostApplication&)
      {
          p.setUp();
          p.component->setActive (false);
      } },
    { "DeactivatedTwice",
      [] (RawPlugin& p, HostApplication&)
      {
          p.start();
          p.block ({});
          p.processor->setProcessing (false);
          p.component->setActive (false);
          p.component->setActive (false);
      } },
    { "TerminatedAndInitialisedAgain",
      [] (RawPlugin& p, HostApplication& application)
      {
          p.start();
          p.block ({});
          p.processor->setProcessing (false);
          p.component->setActive (false);
          p.component->terminate();
          p.component->initialize (&application);
      } },
};

class KeptInstances : public ::testing::TestWithParam<KeptInstance>
{
};

// A raw host with one instance of the bundle.
struct RawSession
{
    Module module;
    HostApplication application;
    EditRecorder edits;
    RawPlugin plugin { module, application, edits };
}; 
} // namespace

// The host edits the plug-in while it cannot hear the plug-in: its own values, then a snapshot at its defaults,
// whose recall the plug-in makes itself. Once the host uses it again, the host's copy of every control equals the
// plug-in's own value, every gesture it heard is whole, and a host edit back to the value it had set, or to the
// step next to a default that lies between steps, reaches the plug-in.
TEST_P (KeptInstances, TheHostsViewCatchesUpOnceTheHostUsesThePluginAgain)
{
    RawSession session;
    auto& edits = session.edits;
    auto& plugin = session.plugin;
    auto& application = session.application;
    ASSERT_TRUE (plugin.isReady());
    GetParam().before (plugin, application);

    plugin.hostSets (firstDriveCh1Index, 0.8);
    plugin.hostSets (msMatrixIndex, 1.0);
    ASSERT_TRUE (pumpUntil ([&] { return near (plugin.pluginValue (firstDriveCh1Index), 0.8); }, hangGuardMs));
    ASSERT_EQ (plugin.pluginValue (msMatrixIndex), 1.0);

    // Snapshot 2 holds every default: the recall moves both back, and the colour drives to 6 between steps of 5.
    plugin.hostSets (snapshotIndex, 2.0 / 31.0);
    ASSERT_TRUE (pumpUntil ([&] { return ! near (plugin.pluginValue (firstDriveCh1Index), 0.8); }, hangGuardMs));
    ASSERT_EQ (plugin.pluginValue (msMatrixIndex), 0.0);

    plugin.start();
    plugin.block ({});
    EXPECT_TRUE (pumpUntil ([&] { return disagreements (plugin).empty(); }, hangGuardMs)) << disagreements (plugin);
    expectEveryGestureWhole (plugin, edits);

    const auto driveCh2 = plugin.pluginValue (firstDriveCh2Index);
    ASSERT_TRUE (near (driveCh2, 0.06));
    for (const auto& [index, value] : std::vector<std::pair<int, double>> { { firstDriveCh1Index, 0.8 },
                                                                            { msMatrixIndex, 1.0 },
                                                                            { firstDriveCh2Index, 0.05 } })
    {
        SCOPED_TRACE ("control " + std::to_string (index));
        plugin.hostSets (index, value);
        EXPECT_TRUE (pumpUntil ([&] { return near (plugin.pluginValue (index), value); }, hangGuardMs))
            << plugin.pluginValue (index);
    }

    plugin.tearDown();
}

INSTANTIATE_TEST_SUITE_P (Hosts, KeptInstances, ::testing::ValuesIn (keptInstances),
                          [] (const auto& info) { return std::string (info.param.name); });

// A host's main thread deactivates while it holds a lock that its component handler takes, and the plug-in's
// message thread is inside that handler, waiting for the lock: the deactivation returns within its bound, first
// and second alike, and the gesture the lock cut short is ended once the host uses the plug-in again.
TEST (HostLinkHost, ADeactivationHoldingTheHandlersLockReturnsWithinItsBound)
{
    RawSession session;
    auto& edits = session.edits;
    auto& plugin = session.plugin;
    ASSERT_TRUE (plugin.isReady());
    std::mutex handlerLock;
    std::atomic<bool> handlerWaiting { false };
    edits.onCall = [&]
    {
        handlerWaiting.store (true);
        const std::lock_guard lock (handlerLock);
    };

    plugin.start();
    plugin.block ({});
    ASSERT_TRUE (pumpUntil ([&] { return disagreements (plugin).empty(); }, hangGuardMs)) << disagreements (plugin);

    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE ("round " + std::to_string (round));
        std::unique_lock lock (handlerLock);
        handlerWaiting.store (false);

        // Another snapshot: the plug-in's recall calls the handler from its own message thread.
        plugin.block ({ { snapshotIndex, (1 + round % 31) / 31.0 } });
        ASSERT_TRUE (pumpUntil ([&] { return handlerWaiting.load(); }, hangGuardMs));

        plugin.processor->setProcessing (false);
        for (int deactivation = 0; deactivation < 2; ++deactivation)
        {
            const auto started = std::chrono::steady_clock::now();
            plugin.component->setActive (false);
            const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
            EXPECT_LT (ms, 500.0) << "deactivation " << deactivation;
        }

        lock.unlock();
        plugin.start();
        plugin.block ({});
        EXPECT_TRUE (pumpUntil ([&] { return disagreements (plugin).empty(); }, hangGuardMs)) << disagreements (plugin);
        expectEveryGestureWhole (plugin, edits);
    }

    plugin.tearDown();
}

// A host whose handler throws: the plug-in's message thread, which one process's instances all share, says so in
// the log and goes on, so the rest of the recall and every later edit still reach the host.
TEST (HostLinkHost, AHandlerThatThrowsLeavesThePluginsMessageThreadRunning)
{
    RawSession session;
    auto& edits = session.edits;
    auto& plugin = session.plugin;
    ASSERT_TRUE (plugin.isReady());
    std::atomic<int> throwsLeft { 0 };
    edits.onCall = [&]
    {
        if (throwsLeft.fetch_sub (1) > 0)
            throw std::runtime_error ("the host's handler failed");
    };

    plugin.start();
    plugin.block ({});
    ASSERT_TRUE (pumpUntil ([&] { return disagreements (plugin).empty(); }, hangGuardMs)) << disagreements (plugin);

    for (int selected : { 3, 4 })
    {
        SCOPED_TRACE ("snapshot " + std::to_string (selected));
        throwsLeft.store (selected == 3 ? 5 : 0);
        const auto before = edits.edits().size();
        plugin.block ({ { snapshotIndex, selected / 31.0 }, { firstDriveCh1Index, 0.5 } });
        EXPECT_TRUE (pumpUntil ([&] { return edits.edits().size() >= before + 3 * (rawNumControls - 1) - 5; }, hangGuardMs))
            << edits.edits().size() - before;
    }

    plugin.tearDown();
}

// With the editor attached through the host's run loop, the host's GUI thread is the plug-in's message thread. The
// host deactivates on another thread (its audio thread) while its GUI thread waits for that thread without turning
// its loop: each deactivation, first and second, returns within the bound, with the view attached and between its
// removed() and its release, where the GUI thread deactivates itself too. Once the plug-in's messages run again
// and the host activates it, the host's view agrees with the plug-in's.
TEST (HostLinkHost, DeactivationsNeverWaitForTheGuiThreadThatWaitsForThem)
{
    RawSession session;
    auto& edits = session.edits;
    auto& plugin = session.plugin;
    ASSERT_TRUE (plugin.isReady());
    plugin.start();
    plugin.block ({});

    RunLoop loop;
    ViewSession view (plugin.controller, loop);
    ASSERT_EQ (view.attachedResult(), kResultOk);
    ASSERT_TRUE (loop.turnUntil ([&] { return disagreements (plugin).empty(); })) << disagreements (plugin);

    const auto timed = [] (const std::function<void()>& deactivate)
    {
        const auto started = std::chrono::steady_clock::now();
        deactivate();
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();
    };
    const auto deactivateTwice = [&plugin]
    {
        plugin.processor->setProcessing (false);
        plugin.component->setActive (false);
        plugin.component->setActive (false);
    };
    const auto onTheAudioThreadWhileTheGuiThreadWaits = [&] (const std::function<void()>& calls)
    {
        std::atomic<bool> done { false };
        std::thread audio ([&]
        {
            calls();
            done.store (true);
        });
        const auto ms = timed ([&] { EXPECT_TRUE (pumpUntil ([&] { return done.load(); }, hangGuardMs)); });
        audio.join();
        return ms;
    };

    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE ("attached, round " + std::to_string (round));
        // A recall waits for the loop meanwhile.
        plugin.block ({ { snapshotIndex, (1 + round) / 31.0 } });
        EXPECT_LT (onTheAudioThreadWhileTheGuiThreadWaits (deactivateTwice), 500.0);
        onTheAudioThreadWhileTheGuiThreadWaits ([&] { plugin.start(); });
        EXPECT_TRUE (loop.turnUntil ([&] { return disagreements (plugin).empty(); })) << disagreements (plugin);
        expectEveryGestureWhole (plugin, edits);
    }

    view.removed();
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE ("removed, round " + std::to_string (round));
        plugin.block ({ { snapshotIndex, (11 + round) / 31.0 } });
        EXPECT_LT (onTheAudioThreadWhileTheGuiThreadWaits (deactivateTwice), 500.0);
        onTheAudioThreadWhileTheGuiThreadWaits ([&] { plugin.start(); });
        plugin.block ({});
        EXPECT_LT (timed (deactivateTwice), 500.0) << "on the GUI thread";
        plugin.start();
    }

    view.release();
    plugin.block ({});
    EXPECT_TRUE (pumpUntil ([&] { return disagreements (plugin).empty(); }, hangGuardMs)) << disagreements (plugin);
    expectEveryGestureWhole (plugin, edits);

    plugin.tearDown();
}
