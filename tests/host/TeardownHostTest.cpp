#include "RawPlugin.h"

#include <map>
#include <random>

using namespace vst3_host;

namespace
{
// The framework's parameter index of a control is its registry id.
constexpr int snapshotIndex = 0, msMatrixIndex = 2, firstDriveCh1Index = 27, colourLinkIndex = 39;

// How a host takes the plug-in down after its last block. Steinberg's hosting terminates the component before the
// controller, the framework's hosting the controller first; either may or may not deactivate first, and a host
// that does not deactivate still stops processing (or, the barest, does neither).
struct TeardownOrder
{
    const char* name;
    bool controllerFirst;
    bool stopsProcessing;
    bool deactivates;
};

const TeardownOrder teardownOrders[] {
    { "SdkDeactivating", false, true, true },
    { "SdkWithoutDeactivating", false, true, false },
    { "SdkStoppingNothing", false, false, false },
    { "FrameworkDeactivating", true, true, true },
    { "FrameworkWithoutDeactivating", true, true, false },
};

// The host's own work between two of its calls.
void busyFor (std::chrono::microseconds span)
{
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until)
    {
    }
}

class TeardownOrders : public ::testing::TestWithParam<TeardownOrder>
{
};
} // namespace

// The last block selects another snapshot and links the colour channels again, which the plug-in answers with a
// recall and linked edits on its own message thread; the host then takes it down at once on its own thread, with
// up to 1.5 ms of its own work between its two terminates. Nothing may reach the controller once its terminate has
// begun (an edit meeting it crashes the host or hangs the plug-in's message thread), every gesture the host saw
// ends, and where the host stopped first the recall reaches the live controller whole, in every cycle.
TEST_P (TeardownOrders, NothingReachesTheControllerOnceItsTerminateBegins)
{
    const auto order = GetParam();
    Module module;
    ASSERT_NE (module.factory, nullptr);
    HostApplication hostApplication;
    std::mt19937 random (50);
    std::uniform_real_distribution<double> anyValue (0.0, 1.0);
    std::uniform_int_distribution<int> hostWorkUs (0, 1500);

    for (int cycle = 0; cycle < 300; ++cycle)
    {
        SCOPED_TRACE ("cycle " + std::to_string (cycle));
        EditRecorder edits;
        RawPlugin plugin (module, hostApplication, edits);
        ASSERT_TRUE (plugin.isReady());
        plugin.start();

        // M/S on with the colour link off parts the channels; the last block selects another snapshot and turns
        // M/S off, which links them again.
        plugin.block ({ { msMatrixIndex, 1.0 }, { colourLinkIndex, 0.0 }, { firstDriveCh1Index, anyValue (random) } });
        plugin.block ({});
        plugin.block ({ { snapshotIndex, (1 + cycle % 31) / 31.0 }, { msMatrixIndex, 0.0 } });

        if (order.stopsProcessing)
            plugin.processor->setProcessing (false);
        if (order.deactivates)
            ASSERT_EQ (plugin.component->setActive (false), kResultOk);

        plugin.disconnect();
        const auto terminateController = [&]
        {
            edits.controllerGone();
            plugin.controller->terminate();
        };

        if (order.controllerFirst)
        {
            terminateController();
            busyFor (std::chrono::microseconds (hostWorkUs (random)));
            plugin.component->terminate();
        }
        else
        {
            plugin.component->terminate();
            busyFor (std::chrono::microseconds (hostWorkUs (random)));
            terminateController();
        }

        plugin.releaseAll();
        EXPECT_EQ (edits.callsAfterTheControllerWent(), 0);

        std::map<Vst::ParamID, std::string> kindsById;
        for (const auto& edit : edits.edits())
            kindsById[edit.id] += edit.kind;

        for (int index = snapshotIndex + 1; index < rawNumControls; ++index)
        {
            const auto& kinds = kindsById[plugin.ids[(size_t) index]];
            SCOPED_TRACE ("control " + std::to_string (index) + ": " + kinds);
            EXPECT_EQ (std::count (kinds.begin(), kinds.end(), 'b'), std::count (kinds.begin(), kinds.end(), 'e'));

            // With nothing stopped first, the component's terminate is the plug-in's only word: on the host's main
            // thread it waits a little for the recall, which may be dropped whole, never cut.
            if (order.stopsProcessing)
                EXPECT_NE (kinds.find ("bpe"), std::string::npos) << "the recall did not reach the controller";
            else
                EXPECT_TRUE (kinds.empty() || kinds.find ("bpe") != std::string::npos);
        }

        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P (Hosts, TeardownOrders, ::testing::ValuesIn (teardownOrders),
                          [] (const auto& info) { return std::string (info.param.name); });
