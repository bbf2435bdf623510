#include <gtest/gtest.h>
#include <qf_hid/include_qf_hid.h>

TEST (HidapiBackend, OutputReportsGoOutAsReportIdZeroThenTheDataPadded)
{
    std::vector<juce::uint8> page (64, 0x11);
    page[0] = 'p';
    std::vector<juce::uint8> out (65, 0xEE);

    EXPECT_EQ (HidapiBackend::frameOutgoingReport (0, page.data(), 64, 64, out.data()), 65u);
    EXPECT_EQ (out[0], 0);
    EXPECT_EQ (std::vector<juce::uint8> (out.begin() + 1, out.end()), page);

    // Short data is padded, long data cut to the report.
    std::fill (out.begin(), out.end(), 0xEE);
    EXPECT_EQ (HidapiBackend::frameOutgoingReport (0, page.data(), 3, 64, out.data()), 65u);
    EXPECT_EQ (out[1], 'p');
    EXPECT_EQ (out[3], 0x11);
    EXPECT_EQ (out[4], 0);
    EXPECT_EQ (out[64], 0);

    std::vector<juce::uint8> small (9, 0xEE);
    EXPECT_EQ (HidapiBackend::frameOutgoingReport (5, page.data(), 64, 8, small.data()), 9u);
    EXPECT_EQ (small[0], 5);
    EXPECT_EQ (small[8], 0x11);
}

TEST (HidapiBackend, FindsTheDescriptorOfAHidrawNode)
{
    EXPECT_EQ (HidapiBackend::reportDescriptorFile ("/dev/hidraw3").getFullPathName(),
               "/sys/class/hidraw/hidraw3/device/report_descriptor");
}

namespace
{
// The system's HID stack, passed through unchanged, with a signal once the link thread has finished a number of
// its slices: the first of them polls the device list.
class CountingHidapiBackend : public HidBackend
{
public:
    explicit CountingHidapiBackend (int slicesToSignal) : target (slicesToSignal) {}

    bool open (juce::uint16 vendorId, juce::uint16 productId, DeviceCallback onArrival, DeviceCallback onRemoval,
               void* context) override
    {
        return real.open (vendorId, productId, onArrival, onRemoval, context);
    }
    void close() override { real.close(); }

    void runSlice (int timeoutMs) override
    {
        real.runSlice (timeoutMs);
        if (++slices == target)
            reached.signal();
    }

    void wake() override { real.wake(); }
    bool isDevice (DeviceRef ref) override { return real.isDevice (ref); }
    bool openDevice (DeviceRef ref) override { return real.openDevice (ref); }
    std::optional<juce::int64> getMaxInputReportSize (DeviceRef ref) override { return real.getMaxInputReportSize (ref); }
    std::optional<juce::int64> getMaxOutputReportSize (DeviceRef ref) override { return real.getMaxOutputReportSize (ref); }
    void registerInputReportCallback (DeviceRef ref, juce::uint8* buffer, juce::int64 size, InputReportCallback callback,
                                      void* context) override
    {
        real.registerInputReportCallback (ref, buffer, size, callback, context);
    }
    int setReport (DeviceRef ref, ReportType type, juce::uint32 reportId, const juce::uint8* data, juce::int64 length) override
    {
        return real.setReport (ref, type, reportId, data, length);
    }
    void closeDevice (DeviceRef ref) override { real.closeDevice (ref); }

    juce::WaitableEvent reached;

private:
    HidapiBackend real;
    const int target;
    int slices = 0; // link thread only
};
} // namespace

// Machines without a unit (CI among them) must start and stop the real link cleanly.
TEST (HidapiLinkConcurrency, StartsAndStopsWithoutAUnit)
{
    struct Manager : HidManager
    {
        explicit Manager (std::unique_ptr<HidBackend> backend) : HidManager ("Varnel2 HID", { std::move (backend), {}, false }) {}
        ~Manager() override { stop(); }
    };

    for (int round = 0; round < 3; ++round)
    {
        auto owned = std::make_unique<CountingHidapiBackend> (3);
        auto& backend = *owned;
        Manager manager (std::move (owned));
        manager.start (0x1111, 0x2222);
        EXPECT_TRUE (manager.isLinkRunning());

        // The first device-list poll and a few slices; the bound only guards against a hang.
        EXPECT_TRUE (backend.reached.wait (10000));

        manager.stop();
        EXPECT_FALSE (manager.isLinkRunning());

        const juce::ScopedLock sl (manager.getDeviceLock());
        EXPECT_EQ (manager.getNumDevices(), 0);
    }
}
