#pragma once

// The platform's HID stack as the link thread sees it: matching by one vendor/product id, arrival and removal
// events, a non-exclusive open that may fail, the two report sizes known after an open, input reports copied
// into a buffer the caller owns, and a synchronous output report.
// Everything runs on the link thread except wake(), which any thread may call.
class HidBackend
{
public:
    // Names one attached device while it stays attached; never reused within the process.
    using DeviceRef = juce::uint64;
    static constexpr DeviceRef noDevice = 0;

    enum class ReportType
    {
        input,
        output,
        feature
    };

    // result 0 means success; sender is the backend.
    using DeviceCallback = void (*) (void* context, int result, void* sender, DeviceRef device);
    using InputReportCallback = void (*) (void* context, int result, DeviceRef sender, ReportType type,
                                          juce::uint32 reportId, juce::uint8* report, juce::int64 length);

    virtual ~HidBackend() = default;

    // Starts matching. Devices already attached arrive through the following slices. False: nothing will arrive.
    virtual bool open (juce::uint16 vendorId, juce::uint16 productId,
                       DeviceCallback onArrival, DeviceCallback onRemoval, void* context) = 0;
    // Closes every device still open and stops matching.
    virtual void close() = 0;

    // Waits up to timeoutMs for one event, handles it (a call-back), and returns after the first.
    virtual void runSlice (int timeoutMs) = 0;
    // Any thread: a waiting slice returns soon after.
    virtual void wake() = 0;

    // False once the device has gone; its reference is then stale.
    virtual bool isDevice (DeviceRef) = 0;
    virtual bool openDevice (DeviceRef) = 0;
    // Known only while the device is open; empty when the platform cannot tell.
    virtual std::optional<juce::int64> getMaxInputReportSize (DeviceRef) = 0;
    virtual std::optional<juce::int64> getMaxOutputReportSize (DeviceRef) = 0;
    // Reports are copied into buffer (at most size bytes) before the call-back; a null call-back stops them.
    virtual void registerInputReportCallback (DeviceRef, juce::uint8* buffer, juce::int64 size,
                                              InputReportCallback, void* context) = 0;
    // Bounded in time; 0 when the report went out.
    virtual int setReport (DeviceRef, ReportType, juce::uint32 reportId, const juce::uint8* data, juce::int64 length) = 0;
    // After a removal the backend has released the device itself: closing it then does nothing.
    virtual void closeDevice (DeviceRef) = 0;

protected:
    // What open() was given.
    struct Matching
    {
        juce::uint16 vendorId = 0, productId = 0;
        DeviceCallback onArrival = nullptr, onRemoval = nullptr;
        void* context = nullptr;
        bool active = false;
    };
};
