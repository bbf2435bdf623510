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

// Machines without a unit (CI among them) must start and stop the real link cleanly.
TEST (HidapiLinkConcurrency, StartsAndStopsWithoutAUnit)
{
    struct Manager : HidManager
    {
        Manager() : HidManager ("Varnel2HidThread") {}
        ~Manager() override { stop(); }
    };

    for (int round = 0; round < 3; ++round)
    {
        Manager manager;
        manager.start (0x1111, 0x2222);
        EXPECT_TRUE (manager.isLinkRunning());

        // Long enough for the first device-list poll and a few slices.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (60);

        manager.stop();
        EXPECT_FALSE (manager.isLinkRunning());

        const juce::ScopedLock sl (manager.getDeviceLock());
        EXPECT_EQ (manager.getNumDevices(), 0);
    }
}
