#include <benchmark/benchmark.h>

#include <core/PluginInstance.h>

#include "TemporaryHome.h"

#include <cstdlib>
#include <random>

namespace
{
// One instance with every row and setting away from its defaults. Its factory presets and settings file go
// to a folder of the run's own, never to the user's home.
struct StateBenchRig
{
    StateBenchRig()
    {
        instance = std::make_unique<Varnel2PluginInstance>();
        auto& registry = instance->varnelParamsManager;
        std::mt19937 random (3);

        for (auto& row : registry.snapshots)
            for (int id = 1; id < ParamData::numAutomatableParams; ++id)
            {
                const auto& table = ParamData::automatableRows[id];
                row[(size_t) id] = (float) ParamData::sanitisePlainValue (id, std::uniform_real_distribution<double> (table.start, table.end) (random), 0.0, true);
            }

        instance->getStateInformation (fullState);
    }

    ~StateBenchRig()
    {
        instance.reset();
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
    juce::MemoryBlock fullState;
};

StateBenchRig& rig()
{
    static StateBenchRig shared;
    return shared;
}
} // namespace

// The host's save of a full state: 32 rows of 40 values and the 109 settings.
static void StateSave (benchmark::State& state)
{
    auto& r = rig();
    juce::MemoryBlock block;
    for (auto _ : state)
    {
        r.instance->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (StateSave)->Unit (benchmark::kMicrosecond);

// The host's restore of a full state, with the settings it hands over delivered too. A host may do this
// while the transport runs: it must stay well under one block of 512 samples at 48 kHz (10.7 ms).
static void StateRestore (benchmark::State& state)
{
    auto& r = rig();
    for (auto _ : state)
    {
        r.instance->setStateInformation (r.fullState.getData(), (int) r.fullState.getSize());
        r.instance->varnelParamsManager.deliverPendingSettings();
    }
    state.counters["bytes"] = (double) r.fullState.getSize();
}
BENCHMARK (StateRestore)->Unit (benchmark::kMicrosecond);

// A damaged state is refused by the walk before anything is parsed.
static void StateRefuseTruncated (benchmark::State& state)
{
    auto& r = rig();
    for (auto _ : state)
        r.instance->setStateInformation (r.fullState.getData(), (int) r.fullState.getSize() - 1);
}
BENCHMARK (StateRefuseTruncated)->Unit (benchmark::kMicrosecond);
