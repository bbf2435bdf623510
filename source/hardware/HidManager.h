#pragma once

#include <qf_core/include_qf_core.h>
#include <qf_hid/include_qf_hid.h>

// The product's view of the attached units: one entry per listed unit with its serial number (read once from
// the unit's first page) and the listener it is connected to, operations to connect and disconnect a
// listener, and a notice to list listeners whenever any of this changed. One exists per process.
class Varnel2HidManager : public HidManager,
                          public HidDevice::Listener,
                          public juce::AsyncUpdater
{
public:
    // Private ids, well above the range the USB-IF has handed out so far; resources/udev must name the same.
    static constexpr juce::uint16 unitVendorId = 0xF0E5;
    static constexpr juce::uint16 unitProductId = 0x0A02;

    // The first page of a frame, and where in it the unit's serial number sits (little-endian, unsigned).
    static constexpr juce::uint8 firstPageTag = 0x70;
    static constexpr int serialNumberReportOffset = 7;

    struct HardwareConnection
    {
        // The unit, by an id that is never reused: an entry outliving its unit finds nothing.
        juce::uint64 deviceId = 0;
        HidDevice::Listener* listener = nullptr;
        bool stale = false;
    };

    enum Status
    {
        statusBusy = 0,
        statusOpen = 1,
        statusFree = 2
    };

    struct ConnectionStatus
    {
        juce::int64 serialNumber = -1;
        int status = statusBusy;
        HidDevice::Listener* listener = nullptr;
    };

    class ConnectionListListener
    {
    public:
        virtual ~ConnectionListListener() = default;
        virtual void connectionListChanged() = 0;
    };

    Varnel2HidManager();
    explicit Varnel2HidManager (Options options);
    ~Varnel2HidManager() override;

    // One row per entry, in entry order: the row index is the entry index.
    std::unique_ptr<std::vector<ConnectionStatus>> getConnectionList();
    bool connect (HidDevice::Listener* listener, int entryIndex);
    void disconnect (HidDevice::Listener* listener);
    void checkSerialNumbers();

    // Message thread.
    void addConnectionListListener (ConnectionListListener*);
    void removeConnectionListListener (ConnectionListListener*);

    void hidDeviceReceiveCallback (const char* report, int length, char* reply, int replyCapacity, int& replyLength) override;
    void hidConnectionCallback (bool connected) override;
    void handleAsyncUpdate() override;

    static int statusForState (int unitState) noexcept;
    static juce::int64 readSerialNumber (const char* report) noexcept;

private:
    void rebuildConnectionList();
    void probeNext (juce::uint64 skippedDeviceId);
    void openAbandoned (HidDevice&) override;
    void unitClosed (HidDevice&) override;
    HardwareConnection* findEntry (const HidDevice::Listener*) const noexcept;

    std::vector<std::unique_ptr<HardwareConnection>> connections;
    std::vector<ConnectionListListener*> connectionListListeners;

    JUCE_DECLARE_NON_COPYABLE (Varnel2HidManager)
};
