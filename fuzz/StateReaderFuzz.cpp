#include "FuzzMain.h"
#include "MessagePump.h"
#include "TemporaryHome.h"
#include <core/PluginInstance.h>

#include <cstdlib>

namespace
{
// One instance for the whole run.
Varnel2PluginInstance& instance()
{
    // Its factory presets and settings file land in a folder of the run's own, never in the user's home.
    static TemporaryHome home;
    static auto* const created = new Varnel2PluginInstance();
    return *created;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& plugin = instance();
    auto& registry = plugin.varnelParamsManager;

    plugin.setStateInformation (data, (int) size);
    registry.setStateInformation (data, size, true);
    registry.deliverPendingSettings();
    pumpMessages (1); // what the restore posted, so nothing piles up between inputs

    // Whatever the bytes held, every row stays inside the tables and the selected snapshot exists.
    if (! juce::isPositiveAndBelow (registry.currentSnapshot, ParamData::numSnapshots))
        __builtin_trap();

    for (const auto& row : registry.snapshots)
        for (int id = 0; id < ParamData::numAutomatableParams; ++id)
            if (row[(size_t) id] != (float) ParamData::sanitisePlainValue (id, row[(size_t) id], 0.0, false)
                || (id == ParamData::release && row[(size_t) id] <= 0.0f))
                __builtin_trap();

    if (! std::isfinite ((double) registry.getNonAutomatableParamValue (ParamData::windowMeterSizeScale)))
        __builtin_trap();

    return 0;
}
