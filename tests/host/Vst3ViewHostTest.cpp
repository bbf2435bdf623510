#include "Vst3ViewHost.h"

#include <map>
#include <unistd.h>

using namespace vst3_host;

namespace
{
constexpr int snapshotIndex = 0, numControls = 40, numSnapshots = 32;

// Counts the edits that reached the host other than from inside a callback of the host's run loop.
class DispatchAwareRecorder : public EditRecorder
{
public:
    explicit DispatchAwareRecorder (const RunLoop& loopIn) : loop (loopIn) {}

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { return note (EditRecorder::beginEdit (id)); }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue v) override { return note (EditRecorder::performEdit (id, v)); }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { return note (EditRecorder::endEdit (id)); }
    tresult PLUGIN_API restartComponent (int32 flags) override { return note (EditRecorder::restartComponent (flags)); }

    int outsideTheLoop() const { return outside.load(); }
    void forget() { outside.store (0); }

private:
    tresult note (tresult result)
    {
        if (! loop.isDispatchingOnThisThread())
            ++outside;
        return result;
    }

    const RunLoop& loop;
    std::atomic<int> outside { 0 };
};

class Pipe
{
public:
    Pipe() { EXPECT_EQ (::pipe (ends), 0); }
    ~Pipe()
    {
        ::close (ends[0]);
        ::close (ends[1]);
    }

    int readEnd() const { return ends[0]; }
    void fill() { EXPECT_EQ (::write (ends[1], "x", 1), 1); }

private:
    int ends[2] {};
};

class FakeHandler : public Handed<Linux::IEventHandler>
{
public:
    void PLUGIN_API onFDIsSet (Linux::FileDescriptor) override
    {
        ++calls;
        if (onCall != nullptr)
            onCall();
    }

    int calls = 0;
    std::function<void()> onCall;
};

// The SDK defines no id for the timer interface that a host could ask for: nothing to answer but FUnknown.
class FakeTimer : public Linux::ITimerHandler
{
public:
    tresult PLUGIN_API queryInterface (const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
    void PLUGIN_API onTimer() override
    {
        ++calls;
        if (onCall != nullptr)
            onCall();
    }

    int calls = 0;
    std::function<void()> onCall;
};
} // namespace

// A plug-in re-registers all its descriptors whenever their set changes, from inside its own callbacks too: a turn
// calls a handler only for a ready descriptor it is still registered for, and what is registered during a turn
// waits for the next one.
TEST (Vst3ViewHost, ATurnCallsReadyHandlersStillRegisteredAndTakesChangesMadeInsideCallbacks)
{
    RunLoop loop;
    Pipe ready, alsoReady, quiet;
    ready.fill();
    alsoReady.fill();
    FakeHandler first, second, idle, joinsLate;
    FakeTimer everyTurn, hourly, once;

    first.onCall = [&] {
        loop.unregisterEventHandler (&second);
        loop.registerEventHandler (&joinsLate, ready.readEnd());
    };
    once.onCall = [&] { loop.unregisterTimer (&once); };
    ASSERT_EQ (loop.registerEventHandler (&first, ready.readEnd()), kResultTrue);
    ASSERT_EQ (loop.registerEventHandler (&second, alsoReady.readEnd()), kResultTrue);
    ASSERT_EQ (loop.registerEventHandler (&idle, quiet.readEnd()), kResultTrue);
    ASSERT_EQ (loop.registerTimer (&everyTurn, 0), kResultTrue);
    ASSERT_EQ (loop.registerTimer (&hourly, 3600 * 1000), kResultTrue);
    ASSERT_EQ (loop.registerTimer (&once, 0), kResultTrue);

    EXPECT_TRUE (loop.turn (0));
    EXPECT_EQ (first.calls, 1);
    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (joinsLate.calls, 0);
    EXPECT_EQ (once.calls, 1);

    first.onCall = nullptr;
    EXPECT_TRUE (loop.turn (0));
    EXPECT_EQ (first.calls, 2);
    EXPECT_EQ (joinsLate.calls, 1);
    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (idle.calls, 0);
    EXPECT_EQ (everyTurn.calls, 2);
    EXPECT_EQ (once.calls, 1);
    EXPECT_EQ (hourly.calls, 0);

    const auto calls = loop.calls();
    EXPECT_EQ (std::count_if (calls.begin(), calls.end(), [] (const auto& c) { return c.duringTurn; }), 3);

    loop.unregisterEventHandler (&first);
    loop.unregisterEventHandler (&joinsLate);
    loop.unregisterTimer (&everyTurn);
    EXPECT_FALSE (loop.turn (0));
}

// On Linux the plug-in takes the thread that attaches its editor for its message thread and hands its
// descriptors to the host's run loop. A host edit of the snapshot selector sets off a recall that waits, ready,
// until the host's loop turns, and then reaches the host whole from inside the loop's dispatch. removed() takes
// the plug-in off the loop and its window out of the host's; the teardown in the SDK's order after release
// leaves nothing for the controller.
TEST (Vst3ViewHost, ThePluginsMessagesRunOnlyWhenTheHostsLoopTurns)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);
    TUID componentClass;
    ASSERT_TRUE (module.findAudioModule (componentClass));
    HostApplication hostApplication;
    RunLoop loop;
    DispatchAwareRecorder edits (loop);

    auto* component = module.create<Vst::IComponent> (componentClass);
    ASSERT_NE (component, nullptr);
    ASSERT_EQ (component->initialize (&hostApplication), kResultOk);
    TUID controllerClass;
    ASSERT_EQ (component->getControllerClassId (controllerClass), kResultOk);
    auto* controller = module.create<Vst::IEditController> (controllerClass);
    ASSERT_NE (controller, nullptr);
    ASSERT_EQ (controller->initialize (&hostApplication), kResultOk);
    ASSERT_EQ (controller->setComponentHandler (&edits), kResultOk);

    auto* componentPoint = query<Vst::IConnectionPoint> (component);
    auto* controllerPoint = query<Vst::IConnectionPoint> (controller);
    ASSERT_TRUE (componentPoint != nullptr && controllerPoint != nullptr);
    ASSERT_EQ (componentPoint->connect (controllerPoint), kResultOk);
    ASSERT_EQ (controllerPoint->connect (componentPoint), kResultOk);

    std::array<Vst::ParamID, numControls> ids {};
    for (int index = 0; index < numControls; ++index)
    {
        Vst::ParameterInfo info {};
        ASSERT_EQ (controller->getParameterInfo (index, info), kResultOk);
        ids[(size_t) index] = info.id;
    }

    const auto recallReachedTheHost = [&] {
        std::map<Vst::ParamID, std::string> kindsById;
        for (const auto& edit : edits.edits())
            kindsById[edit.id] += edit.kind;

        for (int index = snapshotIndex + 1; index < numControls; ++index)
            if (kindsById[ids[(size_t) index]].find ("bpe") == std::string::npos)
                return false;

        return true;
    };

    {
        ViewSession session (controller, loop);
        ASSERT_NE (session.view(), nullptr);
        ASSERT_EQ (session.attachedResult(), kResultTrue);
        EXPECT_FALSE (loop.registeredFds().empty());
        EXPECT_TRUE (loop.turnUntil ([&] { return ! session.parent()->children().empty(); }));

        edits.forget();

        EXPECT_EQ (controller->setParamNormalized (ids[snapshotIndex], 5.0 / (numSnapshots - 1)), kResultOk);
        // Only the host's thread may run the plug-in's messages now, and it is here.
        ASSERT_TRUE (loop.awaitReadiness());
        EXPECT_FALSE (recallReachedTheHost());

        EXPECT_TRUE (loop.turnUntil (recallReachedTheHost));
        EXPECT_EQ (edits.outsideTheLoop(), 0);

        EXPECT_EQ (session.removed(), kResultTrue);
        EXPECT_TRUE (loop.registeredFds().empty());
        EXPECT_TRUE (session.parent()->children().empty());
        EXPECT_EQ (session.release(), 0);
    }

    componentPoint->disconnect (controllerPoint);
    controllerPoint->disconnect (componentPoint);
    component->terminate();
    edits.controllerGone();
    controller->terminate();

    for (auto* object : std::initializer_list<FUnknown*> { componentPoint, controllerPoint, component, controller })
        object->release();

    EXPECT_EQ (edits.callsAfterTheControllerWent(), 0);
    const auto calls = loop.calls();
    EXPECT_TRUE (std::all_of (calls.begin(), calls.end(), [] (const auto& c) { return c.onLoopThread; }));
}
