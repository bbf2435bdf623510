#pragma once

struct hid_device_;

// The system's HID stack through hidapi (hidraw on Linux). hidapi has no hot-plug call, so the link thread
// polls the device list and compares paths; a read error counts as a removal. Report sizes come from the
// report descriptor that the kernel publishes for each hidraw node.
class HidapiBackend : public HidBackend
{
public:
    HidapiBackend();
    ~HidapiBackend() override;

    bool open (juce::uint16 vendorId, juce::uint16 productId,
               DeviceCallback onArrival, DeviceCallback onRemoval, void* context) override;
    void close() override;
    void runSlice (int timeoutMs) override;
    void wake() override;

    bool isDevice (DeviceRef) override;
    bool openDevice (DeviceRef) override;
    std::optional<juce::int64> getMaxInputReportSize (DeviceRef) override;
    std::optional<juce::int64> getMaxOutputReportSize (DeviceRef) override;
    void registerInputReportCallback (DeviceRef, juce::uint8* buffer, juce::int64 size,
                                      InputReportCallback, void* context) override;
    int setReport (DeviceRef, ReportType, juce::uint32 reportId, const juce::uint8* data, juce::int64 length) override;
    void closeDevice (DeviceRef) override;

    // A report as hidraw takes it: the report id (0 when the device does not number its reports), then the data
    // cut or padded with zeros to dataSize bytes. destination holds 1 + dataSize bytes; returns that count.
    static size_t frameOutgoingReport (juce::uint32 reportId, const juce::uint8* data, juce::int64 length,
                                       juce::int64 dataSize, juce::uint8* destination);

    // "/dev/hidraw3" -> "/sys/class/hidraw/hidraw3/device/report_descriptor".
    static juce::File reportDescriptorFile (const juce::String& devicePath);

    static constexpr double enumerateIntervalMs = 500.0;

private:
    struct Device
    {
        DeviceRef ref = noDevice;
        std::string path;
        bool gone = false;
        hid_device_* handle = nullptr;
        std::optional<qf_hid_descriptor::ReportSizes> sizes;
        juce::uint8* buffer = nullptr;
        juce::int64 bufferSize = 0;
        InputReportCallback callback = nullptr;
        void* callbackContext = nullptr;
    };

    struct Event
    {
        bool arrival;
        DeviceRef ref;
    };

    Device* find (DeviceRef) const;
    void enumerate();
    bool deliverEvent();
    bool readOnce (Device&, int timeoutMs);
    void markGone (Device&);
    void releaseHandle (Device&);

    Matching matching;

    std::vector<std::unique_ptr<Device>> devices;
    std::deque<Event> events;
    std::vector<juce::uint8> readBuffer, writeBuffer;
    std::vector<Device*> readers;
    double lastEnumerateMs = 0.0;
    size_t readCursor = 0;

    juce::WaitableEvent wakeEvent;
    std::atomic<bool> wakeRequested { false };

    JUCE_DECLARE_NON_COPYABLE (HidapiBackend)
};
