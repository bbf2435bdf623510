#include <gtest/gtest.h>
#include "SimulatedLink.h"

namespace
{
using Status = Varnel2HidManager::Status;

std::vector<juce::uint8> pageWithSerial (juce::uint8 tag, juce::uint32 serial)
{
    std::vector<juce::uint8> bytes (64, 0);
    bytes[0] = tag;
    for (int i = 0; i < 4; ++i)
        bytes[(size_t) (Varnel2HidManager::serialNumberReportOffset + i)] = (juce::uint8) (serial >> (8 * i));
    return bytes;
}
} // namespace

class Varnel2HidManagerTest : public ::testing::Test
{
protected:
    // Declared before the link, which tells connected listeners false when it stops.
    RecordingHidListener first, second;
    ManualVarnel2Link link;
    NoticeCounter counter;

    void SetUp() override { link.manager->addConnectionListListener (&counter); }
    void TearDown() override { link.manager->removeConnectionListListener (&counter); }

    std::shared_ptr<Varnel2SimulatedUnit> unit (juce::uint32 serial)
    {
        return std::make_shared<Varnel2SimulatedUnit> (serial);
    }

    // Plugs a unit and waits until the list has it with its serial number.
    std::shared_ptr<Varnel2SimulatedUnit> plugProbed (juce::uint32 serial)
    {
        auto peer = unit (serial);
        link.plug (peer);
        link.pump.advance (200.0);
        return peer;
    }

    void connectAndOpen (RecordingHidListener& unitListener, int index)
    {
        ASSERT_TRUE (link.manager->connect (&unitListener, index));
        link.pump.advance (HidManager::serviceIntervalMs);
        ASSERT_EQ (link.rows()[(size_t) index].status, Status::statusOpen);
    }
};

TEST_F (Varnel2HidManagerTest, APluggedUnitIsProbedOnceAndEndsFreeWithItsSerial)
{
    auto peer = unit (0x12345678);
    link.plug (peer);

    std::vector<int> statuses;
    link.pump.advance (200.0, [&]
    {
        const auto rows = link.rows();
        if (! rows.empty() && (statuses.empty() || statuses.back() != rows[0].status))
            statuses.push_back (rows[0].status);
    });

    EXPECT_EQ (statuses, (std::vector<int> { Status::statusBusy, Status::statusOpen, Status::statusBusy, Status::statusFree }));
    const auto rows = link.rows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].serialNumber, 0x12345678);
    EXPECT_EQ (rows[0].listener, nullptr);
    EXPECT_FALSE (peer->isOpen());
    // Once when the entry was added, once when the serial number was known.
    EXPECT_EQ (counter.notices, 2);
    // The probe never answers the unit.
    EXPECT_TRUE (link.backend->getSentReports().empty());

    link.pump.advance (500.0);
    EXPECT_EQ (counter.notices, 2);
}

TEST_F (Varnel2HidManagerTest, SerialNumbersAreUnsigned)
{
    plugProbed (0xFFFFFFFF);
    EXPECT_EQ (link.rows()[0].serialNumber, 4294967295LL);
    EXPECT_EQ (Varnel2HidManager::readSerialNumber ((const char*) pageWithSerial ('p', 0x80000001).data()), 0x80000001LL);
}

TEST_F (Varnel2HidManagerTest, UnitsAreProbedOneAtATimeInArrivalOrder)
{
    auto firstUnit = unit (111), secondUnit = unit (222);
    link.plug (firstUnit);
    link.pump.advance (20.0);
    link.plug (secondUnit);

    std::vector<juce::int64> known;
    auto bothOpenAtOnce = false;
    link.pump.advance (300.0, [&]
    {
        bothOpenAtOnce = bothOpenAtOnce || (firstUnit->isOpen() && secondUnit->isOpen());
        for (const auto& row : link.rows())
            if (row.serialNumber >= 0 && std::find (known.begin(), known.end(), row.serialNumber) == known.end())
                known.push_back (row.serialNumber);
    });

    EXPECT_EQ (known, (std::vector<juce::int64> { 111, 222 }));
    EXPECT_FALSE (bothOpenAtOnce);
    const auto rows = link.rows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].serialNumber, 111);
    EXPECT_EQ (rows[1].status, Status::statusFree);
}

TEST_F (Varnel2HidManagerTest, AUnitTakenBeforeItsProbeIsReadOnceItIsFreeAgain)
{
    auto firstUnit = unit (111), secondUnit = unit (222);
    link.plug (firstUnit);
    link.plug (secondUnit);

    // The second unit is taken while the first one is being read.
    auto taken = false;
    link.pump.advance (200.0, [&]
    {
        if (! taken && link.rows().size() == 2)
            taken = link.manager->connect (&first, 1);
    });
    ASSERT_TRUE (taken);
    ASSERT_EQ (link.rows()[0].serialNumber, 111);
    ASSERT_EQ (link.rows()[1].serialNumber, -1);

    link.manager->disconnect (&first);
    link.pump.advance (200.0);
    const auto rows = link.rows();
    EXPECT_EQ (rows[1].serialNumber, 222);
    EXPECT_EQ (rows[1].status, Status::statusFree);
    EXPECT_EQ (rows[1].listener, nullptr);
}

TEST_F (Varnel2HidManagerTest, AUnitListedDuringAProbeWaitsForItsEnd)
{
    // A unit that sends no page by itself: its probe lasts until a first page is injected.
    const auto silent = link.plug (nullptr);
    link.pump.advance (150.0);
    ASSERT_EQ (link.rows()[0].status, Status::statusOpen);

    auto secondUnit = unit (222);
    link.plug (secondUnit);
    auto bothOpenAtOnce = false;
    link.pump.advance (200.0, [&] { bothOpenAtOnce = bothOpenAtOnce || secondUnit->isOpen(); });
    EXPECT_FALSE (bothOpenAtOnce);
    EXPECT_EQ (link.rows()[0].serialNumber, -1) << "never another unit's serial number";

    link.backend->injectInputReport (silent, pageWithSerial ('p', 7));
    link.pump.advance (200.0);
    const auto rows = link.rows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].serialNumber, 7);
    EXPECT_EQ (rows[1].serialNumber, 222);
    EXPECT_EQ (rows[1].status, Status::statusFree);
}

TEST_F (Varnel2HidManagerTest, OnlyAFirstPageEndsTheProbe)
{
    const auto ref = link.plug (nullptr);
    link.pump.advance (150.0);
    ASSERT_EQ (link.rows()[0].status, Status::statusOpen);

    link.backend->injectInputReport (ref, pageWithSerial ('q', 5));
    link.backend->injectInputReport (ref, pageWithSerial ('r', 6));
    link.pump.settle();
    EXPECT_EQ (link.rows()[0].serialNumber, -1);
    EXPECT_EQ (link.rows()[0].status, Status::statusOpen);

    link.backend->injectInputReport (ref, pageWithSerial ('p', 7));
    link.pump.advance (HidManager::serviceIntervalMs);
    EXPECT_EQ (link.rows()[0].serialNumber, 7);
    EXPECT_EQ (link.rows()[0].status, Status::statusFree);
}

TEST_F (Varnel2HidManagerTest, AHeldUnitCannotBeTakenAndIsFreeAgainAfterDisconnect)
{
    plugProbed (42);
    connectAndOpen (first, 0);
    EXPECT_EQ (first.connections, std::vector<bool> { true });
    EXPECT_EQ (link.rows()[0].listener, &first);

    EXPECT_FALSE (link.manager->connect (&second, 0));
    EXPECT_FALSE (link.manager->connect (&second, 1));
    EXPECT_FALSE (link.manager->connect (&second, -1));

    link.manager->disconnect (&first);
    EXPECT_EQ (first.connections, (std::vector<bool> { true, false }));
    EXPECT_EQ (link.rows()[0].status, Status::statusBusy);
    EXPECT_EQ (link.rows()[0].listener, nullptr);

    link.pump.advance (HidManager::serviceIntervalMs);
    EXPECT_EQ (link.rows()[0].status, Status::statusFree);
    EXPECT_EQ (first.connections.size(), 2u);

    // Disconnecting again changes nothing and raises no notice.
    const auto notices = counter.notices;
    link.manager->disconnect (&first);
    link.pump.settle();
    EXPECT_EQ (counter.notices, notices);
    EXPECT_EQ (first.connections.size(), 2u);

    connectAndOpen (second, 0);
    EXPECT_EQ (second.connections, std::vector<bool> { true });
}

TEST_F (Varnel2HidManagerTest, ADisconnectedListenerIsNeverCalledAgain)
{
    auto peer = plugProbed (42);
    auto& listener = first;
    connectAndOpen (listener, 0);
    link.pump.advance (50.0);
    ASSERT_FALSE (listener.reports.empty());

    link.manager->disconnect (&listener);
    const auto reports = listener.reports.size();
    const auto connections = listener.connections.size();

    link.pump.advance (300.0);
    link.backend->unplug (link.manager->getDevice (0)->devStruct.deviceRef);
    link.pump.advance (300.0);
    link.manager->stop();

    EXPECT_EQ (listener.reports.size(), reports);
    EXPECT_EQ (listener.connections.size(), connections);
}

TEST_F (Varnel2HidManagerTest, DisconnectBeforeTheOpenFreesTheUnit)
{
    plugProbed (42);
    const auto ref = link.manager->getDevice (0)->devStruct.deviceRef;
    const auto opensBefore = link.backend->getOpenAttempts (ref);
    auto& listener = first;

    ASSERT_TRUE (link.manager->connect (&listener, 0));
    EXPECT_EQ (link.rows()[0].status, Status::statusBusy);
    link.manager->disconnect (&listener);
    EXPECT_EQ (link.rows()[0].status, Status::statusFree);

    link.pump.advance (100.0);
    EXPECT_EQ (link.backend->getOpenAttempts (ref), opensBefore);
    EXPECT_EQ (listener.connections, std::vector<bool> { false });

    connectAndOpen (second, 0);
}

TEST_F (Varnel2HidManagerTest, DisconnectDuringThePlatformOpenLeavesTheUnitClosed)
{
    plugProbed (42);
    const auto ref = link.manager->getDevice (0)->devStruct.deviceRef;
    auto& listener = first;

    link.backend->setOpenHook ([&] (HidBackend::DeviceRef) { link.manager->disconnect (&listener); });
    ASSERT_TRUE (link.manager->connect (&listener, 0));
    link.pump.advance (HidManager::serviceIntervalMs);
    link.backend->setOpenHook (nullptr);

    EXPECT_EQ (listener.connections, std::vector<bool> { false });
    EXPECT_FALSE (link.backend->isOpen (ref));
    EXPECT_EQ (link.rows()[0].status, Status::statusFree);
    EXPECT_EQ (link.rows()[0].listener, nullptr);
}

TEST_F (Varnel2HidManagerTest, AUnitThatCannotBeOpenedIsHandedBack)
{
    auto stubborn = unit (1), fine = unit (2);
    const auto stubbornRef = link.plug (stubborn);
    link.plug (fine);
    link.backend->setFailingOpens (stubbornRef, -1);

    // The probe of the first unit gives up and the second one is read; the end of that probe tries the first
    // once more, which gives up again.
    link.pump.advance (HidManager::openGiveUpMs + 300.0);
    EXPECT_EQ (link.rows()[1].serialNumber, 2);
    link.pump.advance (HidManager::openGiveUpMs);
    auto rows = link.rows();
    ASSERT_EQ (rows.size(), 2u);
    EXPECT_EQ (rows[0].serialNumber, -1);
    EXPECT_EQ (rows[0].status, Status::statusFree);
    EXPECT_EQ (rows[0].listener, nullptr);
    EXPECT_EQ (rows[1].serialNumber, 2);

    // A connection that cannot open ends with false, and the row is free for the next check.
    auto& listener = first;
    ASSERT_TRUE (link.manager->connect (&listener, 0));
    link.pump.advance (HidManager::openGiveUpMs + 300.0);
    EXPECT_EQ (listener.connections, std::vector<bool> { false });
    rows = link.rows();
    EXPECT_EQ (rows[0].status, Status::statusFree);
    EXPECT_EQ (rows[0].listener, nullptr);
}

TEST_F (Varnel2HidManagerTest, AnUnpluggedUnitsRowIsBusyUntilTheListSettles)
{
    plugProbed (42);
    auto& listener = first;
    connectAndOpen (listener, 0);

    link.backend->unplug (link.manager->getDevice (0)->devStruct.deviceRef);
    link.pump.settle();
    EXPECT_EQ (listener.connections, (std::vector<bool> { true, false }));

    auto rows = link.rows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].status, Status::statusBusy);
    EXPECT_EQ (rows[0].serialNumber, -1);
    EXPECT_EQ (rows[0].listener, &listener);
    EXPECT_FALSE (link.manager->connect (&second, 0));

    link.pump.advance (100.0);
    EXPECT_TRUE (link.rows().empty());
    EXPECT_EQ (listener.connections.size(), 2u);

    // Plugged in again, the unit is listed anew and read again.
    link.backend->plug (varnel2UnitSetup (unit (42)));
    link.pump.advance (200.0);
    rows = link.rows();
    ASSERT_EQ (rows.size(), 1u);
    EXPECT_EQ (rows[0].serialNumber, 42);
}

TEST_F (Varnel2HidManagerTest, ListListenersHearOneNoticePerTurn)
{
    NoticeCounter secondCounter;
    link.manager->addConnectionListListener (&secondCounter);
    plugProbed (42);
    auto& a = first;
    auto& b = second;

    const auto before = counter.notices;
    ASSERT_TRUE (link.manager->connect (&a, 0));
    link.manager->disconnect (&a);
    ASSERT_TRUE (link.manager->connect (&b, 0));
    link.manager->handleUpdateNowIfNeeded();
    EXPECT_EQ (counter.notices, before + 1);
    EXPECT_EQ (secondCounter.notices, counter.notices);

    link.manager->removeConnectionListListener (&secondCounter);
    link.manager->disconnect (&b);
    link.manager->handleUpdateNowIfNeeded();
    EXPECT_EQ (counter.notices, before + 2);
    EXPECT_EQ (secondCounter.notices, before + 1);
}
