#pragma once

#include "SimulatedLink.h"

#include <hardware/HidConnection.h>

// The link singleton the instances of a test get: none at all, or a manager on a simulated backend that the
// test turns by hand (no link thread).
class LinkForTests
{
public:
    enum Kind
    {
        noManager,
        handDriven
    };

    explicit LinkForTests (Kind kind)
    {
        Varnel2HidConnection::setManagerFactory ([this, kind]() -> std::unique_ptr<Varnel2HidManager>
        {
            if (kind == noManager)
                return nullptr;

            auto built = std::make_unique<Varnel2HidManager> (simulatedLinkOptions (clock.function(), true, backend));
            manager = built.get();
            return built;
        });
    }

    ~LinkForTests() { Varnel2HidConnection::setManagerFactory (nullptr); }

    HidBackend::DeviceRef plug (juce::uint32 serial)
    {
        return plug (std::make_shared<Varnel2SimulatedUnit> (serial));
    }

    // A unit the test keeps a hand on (to read what it was sent).
    HidBackend::DeviceRef plug (std::shared_ptr<Varnel2SimulatedUnit> unit)
    {
        return backend->plug (varnel2UnitSetup (std::move (unit)));
    }

    void unplug (HidBackend::DeviceRef unit) { backend->unplug (unit); }

    // Long enough for the manager to list a new unit with its serial number.
    void advance (double ms = 200.0) { ManualPump<Varnel2HidManager> { clock, *backend, *manager }.advance (ms); }

    ManualClock clock;
    SimulatedHidBackend* backend = nullptr;
    Varnel2HidManager* manager = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LinkForTests)
};
