#pragma once

#include "../../support/ProductFixture.h"
#include <hardware/HidBridge.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/sim/Varnel2SimulatedUnit.h>

// A plug-in instance whose frame layer talks to a simulated unit through the report layer, page by page, on one
// clock the test steps: each page falls due pageMs after the one before. The answer to a frame goes out with
// the pages of the next one.
class BridgeFixture : public ProductFixture
{
protected:
    static constexpr double pageMs = 4.0;

    explicit BridgeFixture (juce::uint8 firmwareMajor = 1, juce::uint8 firmwareMinor = 3)
        : unit (0x1234, firmwareMajor, firmwareMinor, pageMs)
    {
        auto owned = std::make_unique<Varnel2HidBridge> (instance, registry);
        bridge = owned.get();
        bridge->setClock ([this] { return clockMs; });
        bridge->setWallClock ([] { return (juce::int64) 1700000000000; });
        wrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::move (owned));
    }

    void link()
    {
        unit.deviceOpened (clockMs);
        wrapper->hidConnectionCallback (true);
    }

    // Runs whole frames of the stream; the number of reply reports the unit got.
    int frames (int count = 1)
    {
        int replies = 0;
        for (int page = 0; page < count * vn2_sim_frame::numPages; ++page)
        {
            clockMs = juce::jmax (clockMs, unit.nextInputReportDueMs());
            std::vector<juce::uint8> report;
            if (! unit.takeInputReport (clockMs, report))
                continue;

            std::array<char, 64> reply {};
            int replyLength = 0;
            wrapper->hidDeviceReceiveCallback (reinterpret_cast<const char*> (report.data()), (int) report.size(),
                                               reply.data(), (int) reply.size(), replyLength);
            if (replyLength > 0)
            {
                unit.outputReportReceived (0, reinterpret_cast<const juce::uint8*> (reply.data()), (size_t) replyLength);
                ++replies;
            }
        }
        return replies;
    }

    // A field of the frame, as the simulated unit addresses it.
    static vn2_sim_frame::Field simField (Varnel2Frame::Field field)
    {
        using K = Varnel2Frame::FieldKind;
        const auto size = (field.kind == K::int16 || field.kind == K::releasePair) ? 2 : 1;
        return { field.offset, size, field.kind == K::bits ? field.mask : (juce::uint8) 0xFF };
    }

    static vn2_sim_frame::Field controlField (int id) { return simField (HidParamTools::getAutomatableMapping (id).field); }

    // The unit integer the registry's value of a control stands for, and the one the unit holds.
    int registryUnitInt (int id) { return HidParamTools::getLambdaHidFloatToInt (id) (registry.getParamValue (id)); }
    int unitInt (int id) { return HidParamTools::readHidUnitValue (unit.getFrame().data(), id); }

    int registrySettingUnitInt (int naId)
    {
        return HidParamTools::getNonAutomatableLambdaHidVarToInt (naId) (registry.getNonAutomatableParamValue (naId));
    }
    int unitSettingInt (int naId) { return HidParamTools::readNonAutomatableHidUnitValue (unit.getFrame().data(), naId); }

    double clockMs = 1000.0;
    Varnel2SimulatedUnit unit;
    Varnel2HidBridge* bridge = nullptr;
    std::unique_ptr<Varnel2HidBridgeWrapper> wrapper;
};
