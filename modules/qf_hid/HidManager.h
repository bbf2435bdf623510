#pragma once

// Finds the units with one vendor and product id, opens and closes them on request and hands every input report
// of an open unit to its listeners, all on a thread of its own (the link thread). A derived class supplies the
// ids, the thread name and what happens once the list of units has settled.
class HidManager : public juce::Thread
{
public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<double()>;

    struct Options
    {
        std::unique_ptr<HidBackend> backend; // null: the system's HID stack
        Clock clock;                         // null: the framework's high-resolution millisecond counter
        bool manualPump = false;             // no link thread: the owner turns the loop with runSlice()
    };

    explicit HidManager (const juce::String& name);
    HidManager (const juce::String& name, Options options);
    ~HidManager() override;

    // Does nothing once started.
    void start (juce::uint16 vendorId, juce::uint16 productId);
    // Signals the link thread, wakes the backend and joins it; on its way out the thread closes every unit.
    void stop();
    bool isLinkRunning() const;

    // Manual pump: one turn of the link loop on the calling thread, and delivery of a list notice it raised.
    void runSlice();
    void deliverListChange();

    // Guards the device list and every unit's listeners. Recursive: a listener called under it may take it again.
    juce::CriticalSection& getDeviceLock() noexcept { return deviceLock; }
    // These three under getDeviceLock().
    int getNumDevices() const noexcept { return (int) devices.size(); }
    HidDevice* getDevice (int index) const noexcept;
    HidDevice* findDevice (juce::uint64 deviceId) const noexcept;

    HidBackend& getBackend() noexcept { return *backend; }
    double getTimeMs() const { return clock(); }

    // Message thread, once the list of units has been still for listSettleMs.
    std::function<void()> onListChanged;

    static constexpr double serviceIntervalMs = 11.0;
    static constexpr int sliceMs = 10;
    static constexpr double listSettleMs = 100.0;
    // An open that fails is tried again at this pace, and given up after openGiveUpMs.
    static constexpr double openRetryIntervalMs = 100.0;
    static constexpr double openGiveUpMs = 3000.0;

    void run() override;

protected:
    // Link thread, under the lock: an open kept failing, so the unit is closed again; its listeners heard false
    // and are detached.
    virtual void openAbandoned (HidDevice&) {}
    // Link thread, under the lock: a unit closed because its close was requested (not at shutdown).
    virtual void unitClosed (HidDevice&) {}

    juce::CriticalSection deviceLock;

private:
    friend class HidIOAccessor;

    struct ListNotice : juce::AsyncUpdater
    {
        std::function<void()> deliver;
        void handleAsyncUpdate() override { deliver(); }
    };

    struct PendingOpen
    {
        juce::uint64 deviceId;
        HidBackend::DeviceRef deviceRef;
    };

    bool openBackend();
    void turnLoop();
    void servicePass();
    void openUnit (const PendingOpen&);
    void noteOpenFailure (HidDevice&);
    void closeUnit (HidDevice&);
    void removeDevices (HidBackend::DeviceRef);
    void shutDown();
    void restartListTimer();
    void listTimerFired();
    HidDevice* findDeviceByRef (HidBackend::DeviceRef) const noexcept;

    void deviceArrived (HidBackend::DeviceRef);
    void deviceRemoved (HidBackend::DeviceRef);
    void inputReportArrived (HidBackend::DeviceRef, HidBackend::ReportType, const juce::uint8* report, juce::int64 length);

    template <typename Call>
    static void callListeners (HidDevice&, Call&&);

    std::unique_ptr<HidBackend> backend;
    const Clock clock;
    const bool manualPump;

    juce::uint16 vendorId = 0, productId = 0;
    bool started = false;
    std::atomic<bool> linkOpen { false };

    std::vector<std::unique_ptr<HidDevice>> devices;

    // Link thread only.
    double lastServiceMs = 0.0;
    double listTimerDueMs = -1.0;
    std::vector<PendingOpen> pendingOpens;

    ListNotice listNotice;

    JUCE_DECLARE_NON_COPYABLE (HidManager)
};
