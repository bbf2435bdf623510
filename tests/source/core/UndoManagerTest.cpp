#include "ProductFixture.h"

using namespace ParamData;

namespace
{
class UndoHistoryTest : public ProductFixture
{
protected:
    Varnel2UndoManager& undo = registry.undoManager;

    bool canUndo() const { return (bool) registry.getNonAutomatableParamValue (ParamData::canUndo); }
    bool canRedo() const { return (bool) registry.getNonAutomatableParamValue (ParamData::canRedo); }
    void sendCommand (const juce::Identifier& id) { EXPECT_TRUE (registry.commandListenerCallback (std::make_unique<QfCommand> (id).get())); }
};
} // namespace

TEST_F (UndoHistoryTest, FirstGestureAfterTheQuietTimeOpensEntryOne)
{
    EXPECT_EQ (undo.getNumStates(), 1);
    EXPECT_FALSE (canUndo());
    EXPECT_FALSE (canRedo());
    // The first state holds the table's defaults, not the host's snapped values.
    EXPECT_FLOAT_EQ (undo.getState (0)[firstColorDriveCh1], 6.0f);

    now += 501;
    drag (inputGain, { 1.0f, 2.0f });

    EXPECT_EQ (undo.getNumStates(), 2);
    EXPECT_EQ (undo.getCurrentIndex(), 1);
    EXPECT_FLOAT_EQ (undo.getState (0)[inputGain], 0.0f);
    EXPECT_FLOAT_EQ (undo.getState (1)[inputGain], 2.0f);
    EXPECT_TRUE (canUndo());
    EXPECT_FALSE (canRedo());
}

TEST (UndoHistorySpacing, QuietTimeBetweenTwoDragsDecidesTheSteps)
{
    struct Case
    {
        const char* name;
        juce::uint32 start, gapMs;
        int states;
    };

    const std::vector<Case> cases {
        { "300 ms apart: one step", 5000, 300, 2 },
        { "600 ms apart: two steps", 5000, 600, 3 },
        { "exactly 500 ms: one step", 5000, 500, 2 },
        { "501 ms: two steps", 5000, 501, 3 },
        { "600 ms across the counter's wrap-around", 0xfffffaf0u, 600, 3 },
        { "300 ms across the counter's wrap-around", 0xfffffaf0u, 300, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Varnel2PluginInstance instance;
        auto& registry = instance.varnelParamsManager;
        EditorControl control;
        juce::uint32 now = c.start;
        registry.undoManager.setClock ([&now] { return now; });

        const auto drag = [&] (float value)
        {
            registry.beginParamGesture (&control, inputGain);
            registry.setParamValue (&control, inputGain, value);
            now += 40;
            registry.endParamGesture (&control, inputGain);
        };

        now += 1000;
        drag (1.0f);
        now += c.gapMs;
        drag (2.0f);

        EXPECT_EQ (registry.undoManager.getNumStates(), c.states);
    }
}

TEST_F (UndoHistoryTest, AGestureThatStartsWhileAnotherIsOpenOpensNoEntry)
{
    now += 1000;
    registry.beginParamGesture (&control, inputGain);
    now += 5000;
    drag (attack, { 20.0f });
    registry.endParamGesture (&control, inputGain);

    EXPECT_EQ (undo.getNumStates(), 2);
    EXPECT_FLOAT_EQ (undo.getState (1)[attack], 20.0f);
}

TEST_F (UndoHistoryTest, FortyGesturesLeaveThirtyThreeStates)
{
    for (int i = 1; i <= 40; ++i)
    {
        now += 1000;
        drag (inputGain, { (float) i * 0.5f });
    }

    EXPECT_EQ (undo.getNumStates(), 33);
    EXPECT_EQ (undo.getCurrentIndex(), 32);

    for (int i = 0; i < 32; ++i)
    {
        ASSERT_TRUE (canUndo()) << i;
        sendCommand (Ids::qfVarnel2::undo);
    }

    // The oldest values are gone: the earliest state left holds the eighth drag.
    EXPECT_FALSE (canUndo());
    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 4.0f);
    sendCommand (Ids::qfVarnel2::undo);
    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 4.0f);
    EXPECT_TRUE (canRedo());
}

TEST_F (UndoHistoryTest, ANewEntryAfterAnUndoDropsTheRedoBranch)
{
    now += 1000;
    drag (attack, { 10.0f });
    now += 1000;
    drag (attack, { 20.0f });
    sendCommand (Ids::qfVarnel2::undo);
    EXPECT_TRUE (canRedo());
    EXPECT_FLOAT_EQ (registry.getParamValue (attack), 10.0f);

    now += 1000;
    drag (width, { 3.0f });
    EXPECT_FALSE (canRedo());
    EXPECT_EQ (undo.getNumStates(), 3);
    EXPECT_FLOAT_EQ (undo.getState (2)[attack], 10.0f);
    EXPECT_FLOAT_EQ (undo.getState (2)[width], 3.0f);

    // Redo with nothing to redo is taken and changes nothing.
    sendCommand (Ids::qfVarnel2::redo);
    EXPECT_FLOAT_EQ (registry.getParamValue (width), 3.0f);
}

TEST_F (UndoHistoryTest, UndoAndRedoRestoreBothGainsExactlyWithTheLinkHeldOff)
{
    ASSERT_TRUE ((bool) registry.getNonAutomatableParamValue (linkInOutParam));

    RecordingListener link;
    registry.addNonAutomatableParamListener (&link, linkInOutParam, QfParamsManager::noInitialCallback);

    now += 1000;
    drag (inputGain, { 1.0f, 2.0f });
    pumpMessages();
    ASSERT_FLOAT_EQ (registry.getParamValue (outputGain), -2.0f);

    auto& host = hostOf (inputGain);
    sendCommand (Ids::qfVarnel2::undo);
    pumpMessages();

    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 0.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (outputGain), 0.0f);
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (linkInOutParam));
    ASSERT_EQ (link.settings.size(), 2u);
    EXPECT_FALSE ((bool) link.settings[0].second);
    EXPECT_TRUE ((bool) link.settings[1].second);
    // The host records the restored value inside a gesture.
    EXPECT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { inputGain, true }, { inputGain, false } }));

    sendCommand (Ids::qfVarnel2::redo);
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), 2.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (outputGain), -2.0f);
    registry.removeNonAutomatableParamListener (&link, linkInOutParam);
}

TEST_F (UndoHistoryTest, UndoAtTheStartIsTakenAndChangesNothing)
{
    RecordingListener watcher;
    for (int id = 0; id < numAutomatableParams; ++id)
        registry.addParamListener (&watcher, id, QfParamsManager::noInitialCallback);

    sendCommand (Ids::qfVarnel2::undo);
    pumpMessages();
    EXPECT_TRUE (watcher.values.empty());
    EXPECT_TRUE (watcher.gestures.empty());

    for (int id = 0; id < numAutomatableParams; ++id)
        registry.removeParamListener (&watcher, id);
}

TEST_F (UndoHistoryTest, AutomationWithoutGesturesChangesTheCurrentStateInPlace)
{
    now += 1000;
    drag (attack, { 30.0f });
    now += 1000;
    registry.setParamValue (nullptr, attack, 90.0f);
    EXPECT_EQ (undo.getNumStates(), 2);
    EXPECT_FLOAT_EQ (undo.getState (1)[attack], 90.0f);

    sendCommand (Ids::qfVarnel2::undo);
    EXPECT_NEAR (registry.getParamValue (attack), 5.0f, 1e-6f);
    sendCommand (Ids::qfVarnel2::redo);
    EXPECT_FLOAT_EQ (registry.getParamValue (attack), 90.0f);
}
