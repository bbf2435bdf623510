#include <gtest/gtest.h>
#include "SimulatedLink.h"

namespace
{
constexpr juce::uint16 testVendorId = 0x1111;
constexpr juce::uint16 testProductId = 0x2222;

struct TestHidManager : HidManager
{
    explicit TestHidManager (Options options) : HidManager ("TestHidThread", std::move (options))
    {
        onListChanged = [this] { ++listChanges; };
        start (testVendorId, testProductId);
    }

    ~TestHidManager() override { stop(); }

    void openAbandoned (HidDevice& device) override { abandoned.push_back (device.id); }

    int listChanges = 0;
    std::vector<juce::uint64> abandoned;
};

std::vector<juce::uint8> page (juce::uint8 tag, size_t size = 64)
{
    std::vector<juce::uint8> bytes (size, 0);
    if (size > 0)
        bytes[0] = tag;
    return bytes;
}
} // namespace

class HidManagerTest : public ::testing::Test
{
protected:
    // Declared before the manager, which tells them false when it stops.
    RecordingHidListener listener, other;
    ManualClock clock;
    SimulatedHidBackend* backend = nullptr;
    TestHidManager manager { simulatedLinkOptions (clock.function(), true, backend) };
    ManualPump<TestHidManager> pump { clock, *backend, manager };

    SimulatedHidBackend::DeviceSetup setup (int failingOpens = 0)
    {
        SimulatedHidBackend::DeviceSetup result;
        result.vendorId = testVendorId;
        result.productId = testProductId;
        result.failingOpens = failingOpens;
        return result;
    }

    HidDevice& deviceAt (int index)
    {
        auto* device = manager.getDevice (index);
        EXPECT_NE (device, nullptr);
        return *device;
    }

    // Attaches a listener and asks for an open, as the unit list does.
    void requestOpen (int index, HidDevice::Listener& unitListener)
    {
        const juce::ScopedLock sl (manager.getDeviceLock());
        auto& device = deviceAt (index);
        device.listeners.push_back (&unitListener);
        ASSERT_TRUE (device.requestState (HidDevice::closed, HidDevice::openRequested));
    }

    HidBackend::DeviceRef plugAndOpen (RecordingHidListener& unitListener, SimulatedHidBackend::DeviceSetup deviceSetup)
    {
        const auto ref = backend->plug (std::move (deviceSetup));
        pump.settle();
        requestOpen (manager.getNumDevices() - 1, unitListener);
        pump.advance (HidManager::serviceIntervalMs);
        return ref;
    }
};

TEST_F (HidManagerTest, MatchesOnlyItsIdsAndListsARepeatedArrivalOnce)
{
    auto otherIds = setup();
    otherIds.productId = testProductId + 1;
    backend->plug (otherIds);
    const auto ref = backend->plug (setup());
    backend->announceAgain (ref);
    pump.settle();

    ASSERT_EQ (manager.getNumDevices(), 1);
    EXPECT_EQ (deviceAt (0).devStruct.deviceRef, ref);
    EXPECT_EQ (deviceAt (0).getState(), HidDevice::closed);
    EXPECT_EQ (deviceAt (0).serialNumber.load(), -1);
}

TEST_F (HidManagerTest, ABurstOfArrivalsGivesOneListChangeAfterTheLast)
{
    for (int i = 0; i < 3; ++i)
    {
        backend->plug (setup());
        pump.settle();
        if (i < 2)
            pump.advance (30.0);
    }

    pump.advance (99.0);
    EXPECT_EQ (manager.listChanges, 0);
    pump.advance (1.0);
    EXPECT_EQ (manager.listChanges, 1);
    pump.advance (300.0);
    EXPECT_EQ (manager.listChanges, 1);
    EXPECT_EQ (manager.getNumDevices(), 3);

    // Removals settle the same way.
    backend->unplug (deviceAt (1).devStruct.deviceRef);
    pump.settle();
    pump.advance (99.0);
    EXPECT_EQ (manager.listChanges, 1);
    pump.advance (1.0);
    EXPECT_EQ (manager.listChanges, 2);
    EXPECT_EQ (manager.getNumDevices(), 2);
}

TEST_F (HidManagerTest, OnlyFullInputReportsReachListenersAndGetAnAnswer)
{
    listener.answer = page ('p');
    listener.replyLengthToSet = 64;
    const auto ref = plugAndOpen (listener, setup());
    ASSERT_EQ (listener.connections, std::vector<bool> { true });

    struct Case
    {
        const char* name;
        size_t length;
        HidBackend::ReportType type;
        bool delivered;
    };

    const Case cases[] = {
        { "one byte short", 63, HidBackend::ReportType::input, false },
        { "one byte long", 65, HidBackend::ReportType::input, false },
        { "feature report", 64, HidBackend::ReportType::feature, false },
        { "full input report", 64, HidBackend::ReportType::input, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        listener.reports.clear();
        backend->clearSentReports();
        backend->injectInputReport (ref, page ('p', c.length), c.type);
        pump.settle();

        EXPECT_EQ (listener.reports.size(), c.delivered ? 1u : 0u);
        EXPECT_EQ (backend->getSentReports().size(), c.delivered ? 1u : 0u);
    }
}

TEST_F (HidManagerTest, RepliesAreSentOnlyWithAPositiveLengthAndTheLastWriterWins)
{
    auto& first = listener;
    auto& second = other;
    auto deviceSetup = setup();
    deviceSetup.maxOutputReportSize = 32;
    const auto ref = plugAndOpen (first, deviceSetup);
    {
        const juce::ScopedLock sl (manager.getDeviceLock());
        deviceAt (0).listeners.push_back (&second);
    }

    struct Case
    {
        const char* name;
        int firstLength, secondLength;
        size_t expectedSent; // bytes, 0: nothing sent
        juce::uint8 expectedTag;
    };

    const Case cases[] = {
        { "length left at -1", -1, -1, 0, 0 },
        { "length 0", 0, -1, 0, 0 },
        { "the second answers too", 10, 20, 20, 'r' },
        { "the second resets the length", 10, 0, 0, 0 },
        { "longer than the unit takes", -1, 1000, 32, 'r' },
    };

    first.answer = page ('q', 32);
    second.answer = page ('r', 32);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        first.replyLengthToSet = c.firstLength;
        second.replyLengthToSet = c.secondLength;
        backend->clearSentReports();
        backend->injectInputReport (ref, page ('p'));
        pump.settle();

        EXPECT_EQ (first.lastReplyCapacity, 32);
        const auto sent = backend->getSentReports();
        ASSERT_EQ (sent.size(), c.expectedSent > 0 ? 1u : 0u);

        if (c.expectedSent > 0)
        {
            EXPECT_EQ (sent[0].data.size(), c.expectedSent);
            EXPECT_EQ (sent[0].data[0], c.expectedTag);
            EXPECT_EQ (sent[0].reportId, 0u);
            EXPECT_EQ (sent[0].type, HidBackend::ReportType::output);
        }
    }
}

TEST_F (HidManagerTest, OutputReportsCarrySixtyFourDataBytesStartingWithTheTag)
{
    listener.answer = page ('q');
    listener.answer[63] = 0x5A;
    listener.replyLengthToSet = 64;
    const auto ref = plugAndOpen (listener, setup());

    backend->injectInputReport (ref, page ('q'));
    pump.settle();

    const auto sent = backend->getSentReports();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].reportId, 0u);
    EXPECT_EQ (sent[0].data, listener.answer);
}

TEST_F (HidManagerTest, AFailingOpenIsRetriedNeverReportedAndFinallyHandedBack)
{
    const auto ref = plugAndOpen (listener, setup (-1));

    pump.advance (HidManager::openGiveUpMs - 50.0);
    const auto attempts = backend->getOpenAttempts (ref);
    EXPECT_GT (attempts, 10);
    EXPECT_LE (attempts, (int) (HidManager::openGiveUpMs / HidManager::openRetryIntervalMs) + 1);
    EXPECT_TRUE (listener.connections.empty());
    EXPECT_EQ (deviceAt (0).getState(), HidDevice::openRequested);
    EXPECT_TRUE (manager.abandoned.empty());

    pump.advance (200.0);
    EXPECT_EQ (listener.connections, std::vector<bool> { false });
    EXPECT_EQ (deviceAt (0).getState(), HidDevice::closed);
    EXPECT_TRUE (deviceAt (0).listeners.empty());
    EXPECT_EQ (manager.abandoned, std::vector<juce::uint64> { deviceAt (0).id });
    EXPECT_EQ (backend->getCloseCount (ref), 0);

    // A new request starts a new deadline, and an open that succeeds in time is reported.
    backend->setFailingOpens (ref, 3);
    requestOpen (0, listener);
    pump.advance (1000.0);
    EXPECT_EQ (listener.connections, (std::vector<bool> { false, true }));
    EXPECT_EQ (deviceAt (0).getState(), HidDevice::open);
}

TEST_F (HidManagerTest, AnOpenWithoutUsableReportSizesIsUndoneAndTriedAgain)
{
    struct Case
    {
        const char* name;
        std::optional<juce::int64> input, output;
    };

    const Case cases[] = {
        { "input size missing", std::nullopt, 64 },
        { "output size missing", 64, std::nullopt },
        { "input size 0", 0, 64 },
        { "output size too large", 64, 1025 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingHidListener caseListener;
        auto deviceSetup = setup();
        deviceSetup.maxInputReportSize = c.input;
        deviceSetup.maxOutputReportSize = c.output;
        const auto ref = plugAndOpen (caseListener, deviceSetup);
        pump.advance (500.0);

        const auto index = manager.getNumDevices() - 1;
        EXPECT_TRUE (caseListener.connections.empty());
        EXPECT_EQ (deviceAt (index).getState(), HidDevice::openRequested);
        EXPECT_GT (backend->getOpenAttempts (ref), 1);
        EXPECT_EQ (backend->getCloseCount (ref), backend->getOpenAttempts (ref));
        EXPECT_FALSE (backend->isOpen (ref));

        backend->unplug (ref);
        pump.settle();
    }
}

TEST_F (HidManagerTest, StopTellsEveryUnitAndClosesOnlyTheOpenOne)
{
    auto& openListener = listener;
    auto& closedListener = other;
    const auto openRef = plugAndOpen (openListener, setup());
    const auto closedRef = backend->plug (setup());
    pump.settle();
    {
        const juce::ScopedLock sl (manager.getDeviceLock());
        deviceAt (1).listeners.push_back (&closedListener);
    }

    manager.stop();

    EXPECT_EQ (openListener.connections, (std::vector<bool> { true, false }));
    EXPECT_EQ (closedListener.connections, std::vector<bool> { false });
    EXPECT_EQ (backend->getCloseCount (openRef), 1);
    EXPECT_EQ (backend->getCloseCount (closedRef), 0);
    EXPECT_EQ (backend->getOpenAttempts (closedRef), 0);
    EXPECT_FALSE (manager.isLinkRunning());
}

TEST_F (HidManagerTest, AnUnpluggedOpenUnitTellsFalseOnceAndLeavesTheList)
{
    const auto ref = plugAndOpen (listener, setup());

    backend->unplug (ref);
    pump.advance (200.0);

    EXPECT_EQ (listener.connections, (std::vector<bool> { true, false }));
    EXPECT_EQ (manager.getNumDevices(), 0);

    manager.stop();
    EXPECT_EQ (listener.connections.size(), 2u);
}

TEST_F (HidManagerTest, AUnitGoneBeforeItsOpenIsDroppedAsIfRemoved)
{
    const auto ref = backend->plug (setup());
    pump.settle();
    requestOpen (0, listener);
    backend->unplug (ref);

    // The service pass comes before the slice that would deliver the removal.
    clock.nowMs += HidManager::serviceIntervalMs;
    manager.runSlice();

    EXPECT_EQ (manager.getNumDevices(), 0);
    EXPECT_EQ (listener.connections, std::vector<bool> { false });
    EXPECT_EQ (backend->getOpenAttempts (ref), 0);

    pump.advance (200.0);
    EXPECT_EQ (listener.connections.size(), 1u);
}

TEST_F (HidManagerTest, AnOpenWithdrawnWhileThePlatformOpenRanIsClosedAgain)
{
    const auto ref = backend->plug (setup());
    pump.settle();

    backend->setOpenHook ([this] (HidBackend::DeviceRef)
    {
        // What a disconnect from the message thread does meanwhile.
        const juce::ScopedLock sl (manager.getDeviceLock());
        auto& device = deviceAt (0);
        device.requestState (HidDevice::openRequested, HidDevice::closed);
        qf_listener_list::removeAll (device.listeners, static_cast<HidDevice::Listener*> (&listener));
    });

    requestOpen (0, listener);
    pump.advance (HidManager::serviceIntervalMs);

    EXPECT_EQ (backend->getOpenAttempts (ref), 1);
    EXPECT_FALSE (backend->isOpen (ref));
    EXPECT_EQ (backend->getCloseCount (ref), 1);
    EXPECT_EQ (deviceAt (0).getState(), HidDevice::closed);
    EXPECT_TRUE (listener.connections.empty());
}

TEST_F (HidManagerTest, AListenerDetachedDuringDispatchIsNotCalled)
{
    struct Detacher : RecordingHidListener
    {
        HidManager* manager = nullptr;
        HidDevice::Listener* victim = nullptr;

        void hidDeviceReceiveCallback (const char* report, int length, char* reply, int capacity, int& replyLength) override
        {
            RecordingHidListener::hidDeviceReceiveCallback (report, length, reply, capacity, replyLength);
            const juce::ScopedLock sl (manager->getDeviceLock());
            qf_listener_list::removeAll (manager->getDevice (0)->listeners, victim);
        }
    };

    Detacher first;
    auto& second = other;
    first.manager = &manager;
    first.victim = &second;
    const auto ref = plugAndOpen (first, setup());
    {
        const juce::ScopedLock sl (manager.getDeviceLock());
        deviceAt (0).listeners.push_back (&second);
    }

    backend->injectInputReport (ref, page ('p'));
    pump.settle();

    EXPECT_EQ (first.reports.size(), 1u);
    EXPECT_TRUE (second.reports.empty());
    manager.stop();
}
