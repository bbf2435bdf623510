#include "FuzzMain.h"
#include "MessagePump.h"
#include "TemporaryHome.h"
#include <core/PluginInstance.h>
#include <hardware/HidBridge.h>
#include <hardware/HidConnection.h>

// Damaged frames from a unit, decoded by the bridge into the registry: every control and setting field, the
// meter values, the replies, and the values that then reach the registry on the message thread.
namespace
{
struct Rig
{
    Rig()
    {
        // No link manager: the frames come from the fuzzer, not from USB.
        Varnel2HidConnection::setManagerFactory ([] { return std::unique_ptr<Varnel2HidManager>(); });
        instance = std::make_unique<Varnel2PluginInstance>();
        instance->stopTimer();
    }

    TemporaryHome home;
    std::unique_ptr<Varnel2PluginInstance> instance;
};

Rig& rig()
{
    static auto* const made = new Rig();
    return *made;
}
} // namespace

// The bytes are whole frames, one after another; the first byte of each picks a clock step and a request.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& plugin = *rig().instance;
    auto& registry = plugin.varnelParamsManager;
    double nowMs = 1000.0;

    Varnel2HidBridge bridge (plugin, registry);
    bridge.setClock ([&nowMs] { return nowMs; });
    bridge.setWallClock ([] { return (juce::int64) 1700000000000; });
    bridge.hidConnectionCallback (true);

    std::array<char, Varnel2Frame::bufferSize> frame {}, reply {};
    constexpr size_t step = 1 + Varnel2Frame::frameSize;

    for (size_t pos = 0; pos < size; pos += step)
    {
        const auto control = data[pos];
        frame.fill (0);
        const auto length = std::min<size_t> (Varnel2Frame::frameSize, size - pos - 1);
        std::memcpy (frame.data(), data + pos + 1, length);

        nowMs += (double) (control & 0x3f) * 40.0;
        if ((control & 0x40) != 0)
            bridge.peakHoldResetRequest = true;
        if ((control & 0x80) != 0)
            plugin.bridgeFlags.resumeWithFullPush();

        int replyLength = 0;
        bridge.hidDeviceReceiveCallback (frame.data(), (int) frame.size(), reply.data(), (int) reply.size(), replyLength);
        if (replyLength != 0 && replyLength != Varnel2Frame::frameSize)
            __builtin_trap();

        bridge.deliverQueuedUnitValues();
    }

    pumpMessages (1);

    // Whatever the unit sent, every control stays inside its range.
    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
    {
        const auto value = registry.getParamValue (id);
        if (! std::isfinite (value) || value != (float) ParamData::sanitisePlainValue (id, value, 0.0, false))
            __builtin_trap();
    }

    bridge.hidConnectionCallback (false);
    pumpMessages (1);
    return 0;
}
