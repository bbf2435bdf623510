#include "StateFixture.h"
#include "HostileTrees.h"

using namespace ParamData;

namespace
{
// Hears every value of the registry: any call at all is a change.
struct ChangeWatcher : QfParamsManager::AutomatableParamListener,
                       QfParamsManager::NonAutomatableParamListener
{
    explicit ChangeWatcher (Varnel2ParamsManager& r) : registry (r)
    {
        for (int id = 0; id < numAutomatableParams; ++id)
            registry.addParamListener (this, id, QfParamsManager::noInitialCallback);
        for (int id = 0; id < numNonAutomatableParams; ++id)
            registry.addNonAutomatableParamListener (this, id, QfParamsManager::noInitialCallback);
    }

    ~ChangeWatcher() override
    {
        for (int id = 0; id < numAutomatableParams; ++id)
            registry.removeParamListener (this, id);
        for (int id = 0; id < numNonAutomatableParams; ++id)
            registry.removeNonAutomatableParamListener (this, id);
    }

    void paramValueChanged (int, float) override { ++changes; }
    void paramGestureChanged (int, bool) override { ++changes; }
    void nonAutomatableParamValueChanged (int, juce::var) override { ++changes; }

    Varnel2ParamsManager& registry;
    int changes = 0;
};
} // namespace

// Damaged or hostile host data returns quietly: no value, no row, no flag of the unit link moves.
class StateReaderMalformedTest : public StateFixture
{
protected:
    StateReaderMalformedTest()
    {
        fillRowsWithLegalValues (registry, 5, 2);
        registry.setParamValue (nullptr, snapshot, 2.0f);
        registry.setNonAutomatableParamValue (nullptr, analyserZoom, -42.0);
        pumpMessages();
        instance.bridgeFlags.firstFrameDone = true;
        before = stateOf (instance);
    }

    void expectNothingChanged (const ChangeWatcher& watcher)
    {
        EXPECT_EQ (watcher.changes, 0);
        EXPECT_TRUE (instance.bridgeFlags.firstFrameDone.load());
        EXPECT_FALSE (instance.bridgeFlags.suspended.load());
        pumpMessages (2);
        EXPECT_EQ (watcher.changes, 0);
        EXPECT_EQ (stateOf (instance), before);
    }

    juce::MemoryBlock before;
};

TEST_F (StateReaderMalformedTest, HostileInputs)
{
    auto inputs = hostileTreeInputs (Varnel2StateTree::rootTypeName);
    inputs.push_back ({ "no bytes", {} });

    for (const auto& input : inputs)
    {
        SCOPED_TRACE (input.what);
        ChangeWatcher watcher (registry);
        instance.setStateInformation (input.bytes.getData(), (int) input.bytes.getSize());
        registry.setStateInformation (input.bytes.getData(), input.bytes.getSize(), true);
        expectNothingChanged (watcher);
    }

    ChangeWatcher watcher (registry);
    instance.setStateInformation (nullptr, 100);
    instance.setStateInformation (before.getData(), -5);
    expectNothingChanged (watcher);
}

TEST_F (StateReaderMalformedTest, EveryTruncationOfAFullState)
{
    Varnel2PluginInstance source;
    fillRowsWithLegalValues (source.varnelParamsManager, 9, 7);
    const auto full = stateOf (source);
    ASSERT_GT (full.getSize(), 50000u);

    ChangeWatcher watcher (registry);
    for (size_t length = 0; length < full.getSize(); ++length)
    {
        instance.setStateInformation (full.getData(), (int) length);
        ASSERT_EQ (watcher.changes, 0) << "cut at " << length;
    }
    expectNothingChanged (watcher);
}

TEST_F (StateReaderMalformedTest, RandomBytesAndFlippedBytes)
{
    // Overwritten bytes in a valid state may still parse: whatever they hold, the reader stays inside its tables.
    DamagedInputs inputs (stateOf (instance), 2024);
    for (int i = 0; i < 1000; ++i)
    {
        const auto bytes = inputs.next();
        instance.setStateInformation (bytes.getData(), (int) bytes.getSize());
    }
    pumpMessages();

    for (const auto& row : registry.snapshots)
        for (int id = 0; id < numAutomatableParams; ++id)
            ASSERT_EQ (row[(size_t) id], (float) sanitisePlainValue (id, row[(size_t) id], 0.0, false));
    EXPECT_TRUE (juce::isPositiveAndBelow (registry.currentSnapshot, numSnapshots));
}
