#pragma once

#include <hardware/HidManager.h>
#include <hardware/sim/Varnel2SimulatedUnit.h>

#include "ManualTime.h"

#include <cstdlib>

// Manager options for the simulated backend; backend receives a pointer to it (owned by the manager).
inline HidManager::Options simulatedLinkOptions (HidManager::Clock clock, bool manualPump, SimulatedHidBackend*& backend)
{
    auto owned = std::make_unique<SimulatedHidBackend> (clock, manualPump);
    backend = owned.get();

    HidManager::Options options;
    options.backend = std::move (owned);
    options.clock = std::move (clock);
    options.manualPump = manualPump;
    return options;
}

inline SimulatedHidBackend::DeviceSetup varnel2UnitSetup (std::shared_ptr<SimulatedHidPeer> peer = nullptr)
{
    SimulatedHidBackend::DeviceSetup setup;
    setup.vendorId = Varnel2HidManager::unitVendorId;
    setup.productId = Varnel2HidManager::unitProductId;
    setup.peer = std::move (peer);
    return setup;
}

// Drives any manager whose loop is turned by hand: settle() handles everything due at the current time, the
// notices of the message thread included; advance() steps the clock a millisecond at a time.
template <typename Manager>
struct ManualPump
{
    ManualClock& clock;
    SimulatedHidBackend& backend;
    Manager& manager;

    void settle()
    {
        manager.runSlice();
        for (int guard = 0; backend.hasDueEvent() && guard < 1000; ++guard)
            manager.runSlice();

        manager.deliverListChange();
        if constexpr (std::is_base_of_v<juce::AsyncUpdater, Manager>)
            manager.handleUpdateNowIfNeeded();
    }

    void advance (double ms, const std::function<void()>& afterEachStep = {})
    {
        for (double elapsed = 0.0; elapsed < ms; elapsed += 1.0)
        {
            clock.nowMs += 1.0;
            settle();
            if (afterEachStep)
                afterEachStep();
        }
    }
};

// The product's link manager on a simulated backend, turned by hand.
struct ManualVarnel2Link
{
    ManualClock clock;
    SimulatedHidBackend* backend = nullptr;
    std::unique_ptr<Varnel2HidManager> manager =
        std::make_unique<Varnel2HidManager> (simulatedLinkOptions (clock.function(), true, backend));
    ManualPump<Varnel2HidManager> pump { clock, *backend, *manager };

    HidBackend::DeviceRef plug (std::shared_ptr<SimulatedHidPeer> peer)
    {
        return backend->plug (varnel2UnitSetup (std::move (peer)));
    }

    std::vector<Varnel2HidManager::ConnectionStatus> rows() { return *manager->getConnectionList(); }
};

// Records what a unit's listener hears, and answers reports when told to.
struct RecordingHidListener : HidDevice::Listener
{
    std::vector<bool> connections;
    std::vector<std::vector<juce::uint8>> reports;
    std::vector<juce::uint8> answer;
    int replyLengthToSet = -1; // -1: leave the reply length alone
    int lastReplyCapacity = 0;

    void hidDeviceReceiveCallback (const char* report, int length, char* reply, int replyCapacity, int& replyLength) override
    {
        reports.emplace_back (report, report + length);
        lastReplyCapacity = replyCapacity;

        if (! answer.empty())
            std::copy_n (answer.begin(), std::min ((int) answer.size(), replyCapacity), reply);

        if (replyLengthToSet >= 0)
            replyLength = replyLengthToSet;
    }

    void hidConnectionCallback (bool connected) override { connections.push_back (connected); }
};

// Counts the list-changed notices.
struct NoticeCounter : Varnel2HidManager::ConnectionListListener
{
    int notices = 0; // message thread
    void connectionListChanged() override { ++notices; }
};

// Stress runs last QF_STRESS_SECONDS (CI's sanitizer runs set it), capped by the caller.
inline double stressSecondsCapped (double fallback, double cap)
{
    const auto* text = std::getenv ("QF_STRESS_SECONDS");
    const auto seconds = text != nullptr ? std::atof (text) : fallback;
    return std::clamp (seconds > 0.0 ? seconds : fallback, 0.1, cap);
}
