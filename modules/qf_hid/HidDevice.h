#pragma once

// One listed unit. Its listeners and the list it sits in are guarded by the manager's deviceLock; its state is
// an atomic that other threads only use to request an open or a close, which the link thread carries out.
class HidDevice
{
public:
    enum State
    {
        closed = 0,
        openRequested = 1,
        open = 2,
        closeRequested = 3
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;

        // Link thread, one input report. To answer, write at most replyCapacity bytes into reply and set
        // replyLength; every listener of the unit shares the one buffer and length, so the last writer wins.
        virtual void hidDeviceReceiveCallback (const char* report, int length, char* reply, int replyCapacity,
                                               int& replyLength) = 0;

        // True once the unit is open; false when it is closed or removed, or the listener is detached from it.
        virtual void hidConnectionCallback (bool) {}
    };

    HidDevice (juce::uint64 id, HidBackend::DeviceRef deviceRef);

    // Never reused within the process, so a unit that has gone cannot be mistaken for a new one.
    const juce::uint64 id;
    HidDevStruct devStruct;
    std::atomic<int> state { closed };
    std::vector<Listener*> listeners;
    // -1 until read from the unit.
    std::atomic<juce::int64> serialNumber { -1 };

    bool requestState (State from, State to) noexcept;
    int getState() const noexcept { return state.load(); }
    bool hasListener (const Listener* listener) const;

private:
    friend class HidManager;

    // Link thread only.
    bool platformOpen = false;
    double openFailingSinceMs = -1.0;
    double nextOpenAttemptMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (HidDevice)
};
