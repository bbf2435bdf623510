#pragma once

// An in-process HID stack for tests: devices are plugged and unplugged by calls, each one backed by a
// SimulatedHidPeer, and every output report is recorded. In manual-pump mode a slice never waits, so a test
// that turns the loop itself and steps the clock decides exactly when everything happens.
class SimulatedHidBackend : public HidBackend
{
public:
    struct DeviceSetup
    {
        juce::uint16 vendorId = 0, productId = 0;
        // Empty: the platform cannot tell the size.
        std::optional<juce::int64> maxInputReportSize = 64, maxOutputReportSize = 64;
        // The first n opens fail; -1: every open fails.
        int failingOpens = 0;
        std::shared_ptr<SimulatedHidPeer> peer;
    };

    struct SentReport
    {
        DeviceRef device;
        ReportType type;
        juce::uint32 reportId;
        std::vector<juce::uint8> data;
        double timeMs;
    };

    SimulatedHidBackend (std::function<double()> clock, bool manualPump);
    ~SimulatedHidBackend() override;

    // Any thread; the link thread hears of it in a later slice.
    DeviceRef plug (DeviceSetup);
    void unplug (DeviceRef);
    // The platform announces an attached device a second time.
    void announceAgain (DeviceRef);
    void injectInputReport (DeviceRef, std::vector<juce::uint8> report, ReportType type = ReportType::input);
    void setFailingOpens (DeviceRef, int count);
    // Runs at the start of every open, on the link thread: stands for whatever races the platform's open.
    void setOpenHook (std::function<void (DeviceRef)>);

    std::vector<SentReport> getSentReports() const;
    void clearSentReports();
    int getOpenAttempts (DeviceRef) const;
    int getCloseCount (DeviceRef) const;
    bool isOpen (DeviceRef) const;
    // Manual pump: whether a slice would handle something at the current time.
    bool hasDueEvent() const;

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

private:
    struct Device
    {
        DeviceRef ref = noDevice;
        DeviceSetup setup;
        bool attached = true;
        bool open = false;
        int openAttempts = 0;
        int closes = 0;
        juce::uint8* buffer = nullptr;
        juce::int64 bufferSize = 0;
        InputReportCallback callback = nullptr;
        void* callbackContext = nullptr;
    };

    struct Event
    {
        enum Kind
        {
            arrival,
            removal,
            report
        };

        Kind kind;
        DeviceRef ref;
        std::vector<juce::uint8> bytes;
        ReportType type = ReportType::input;
    };

    Device* find (DeviceRef) const;
    bool matches (const Device&) const;
    void dropRegistration (Device&);
    bool handleOne();
    bool handleQueuedEvent();
    bool takePeerReport();
    void deliverReport (DeviceRef, const std::vector<juce::uint8>&, ReportType);

    const std::function<double()> clock;
    const bool manualPump;

    mutable std::mutex lock;
    std::vector<std::unique_ptr<Device>> devices;
    std::deque<Event> events;
    std::vector<SentReport> sentReports;
    std::function<void (DeviceRef)> openHook;
    Matching matching;
    size_t peerCursor = 0;

    // Link thread only.
    std::vector<juce::uint8> reportScratch;

    juce::WaitableEvent wakeEvent;

    JUCE_DECLARE_NON_COPYABLE (SimulatedHidBackend)
};
