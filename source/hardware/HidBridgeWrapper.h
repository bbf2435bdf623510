#pragma once

#include <qf_hid/include_qf_hid.h>
#include "Varnel2Frame.h"

// The frame tables and the mirrors must agree on what "no value" is.
static_assert (Varnel2Frame::noUnitValue == HidParameterMirror::noValue);

// The report layer of a linked unit. It gathers the unit's three 64-byte pages ('p', 'q', 'r') into one frame
// for the frame layer and splits the frame layer's answer into three pages again, each of which leaves as the
// answer to the next input report with its own tag: the answer to one frame travels with the next.
// It also keeps the unit's first frame of the connection, so the unit can be sent back its own settings.
//
// Everything but requestRevert() runs on the link thread.
class Varnel2HidBridgeWrapper : public HidDevice::Listener
{
public:
    // The frame layer gets each complete frame (186 bytes in a zeroed 256-byte buffer) with a zeroed 256-byte
    // answer buffer and an answer length of 0, which it sets above 0 when it wrote an answer.
    explicit Varnel2HidBridgeWrapper (std::unique_ptr<HidDevice::Listener> frameLayer);
    ~Varnel2HidBridgeWrapper() override;

    void hidDeviceReceiveCallback (const char* report, int length, char* reply, int replyCapacity,
                                   int& replyLength) override;
    void hidConnectionCallback (bool connected) override;

    // Any thread: with the next complete frame, the unit gets back the pages of its first frame byte for byte.
    void requestRevert() noexcept { revertRequested.store (true); }

    HidDevice::Listener& getFrameLayer() noexcept { return *bridge; }

private:
    using Byte = Varnel2Frame::Byte;
    using Pages = std::array<Byte, Varnel2Frame::bufferSize>;

    void completeFrame();

    const std::unique_ptr<HidDevice::Listener> bridge;
    Pages incomingPages {};
    Pages outgoingPages {};
    Pages firstFrame {};
    bool firstFrameHeld = false;
    std::array<bool, Varnel2Frame::numPages> pageReceived {};
    std::array<bool, Varnel2Frame::numPages> replyPending {};
    std::atomic<bool> revertRequested { false };

    JUCE_DECLARE_NON_COPYABLE (Varnel2HidBridgeWrapper)
};
