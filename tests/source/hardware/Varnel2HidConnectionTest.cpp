#include <gtest/gtest.h>
#include "SimulatedLink.h"

#include <hardware/HidConnection.h>

namespace
{
// Every manager the singleton builds runs its own link thread on a simulated backend with one unit attached.
struct SimulatedConnections
{
    std::shared_ptr<Varnel2SimulatedUnit> unit = std::make_shared<Varnel2SimulatedUnit> (777, 1, 0, 2.0);
    std::atomic<int> managersBuilt { 0 };

    SimulatedConnections()
    {
        Varnel2HidConnection::setManagerFactory ([this]
        {
            SimulatedHidBackend* backend = nullptr;
            auto manager = std::make_unique<Varnel2HidManager> (
                simulatedLinkOptions ([] { return juce::Time::getMillisecondCounterHiRes(); }, false, backend));
            backend->plug (varnel2UnitSetup (unit));
            ++managersBuilt;
            return manager;
        });
    }

    ~SimulatedConnections()
    {
        Varnel2HidConnection::setManagerFactory (nullptr);
    }
};

// The link runs on its own thread here: pump the message thread until the condition holds or time runs out.
bool pumpUntil (const std::function<bool()>& condition, double timeoutMs = 5000.0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

bool firstRowHasSerial (Varnel2HidConnection& connection, juce::int64 serial)
{
    const auto rows = connection.manager->getConnectionList();
    return ! rows->empty() && (*rows)[0].serialNumber == serial && (*rows)[0].status == Varnel2HidManager::statusFree;
}

// Reports are recorded on the link thread and read here.
struct CountingListener : HidDevice::Listener
{
    std::atomic<int> reports { 0 }, opened { 0 }, closed { 0 };

    void hidDeviceReceiveCallback (const char*, int, char*, int, int&) override { ++reports; }
    void hidConnectionCallback (bool connected) override { ++(connected ? opened : closed); }
};
} // namespace

TEST (Varnel2HidConnectionConcurrency, TheLastReferenceStopsTheLinkAndANewOneProbesAgain)
{
    SimulatedConnections simulated;

    auto* first = Varnel2HidConnection::addReference();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (Varnel2HidConnection::get(), first);
    EXPECT_EQ (Varnel2HidConnection::addReference(), first);
    EXPECT_EQ (first->getReferenceCount(), 2);
    EXPECT_EQ (simulated.managersBuilt.load(), 1);
    ASSERT_TRUE (first->manager->isLinkRunning());
    ASSERT_TRUE (pumpUntil ([&] { return firstRowHasSerial (*first, 777); }));

    CountingListener listener;
    ASSERT_TRUE (first->manager->connect (&listener, 0));
    ASSERT_TRUE (pumpUntil ([&] { return listener.reports.load() > 3; }));

    Varnel2HidConnection::releaseReference();
    EXPECT_EQ (Varnel2HidConnection::get(), first);
    EXPECT_EQ (first->getReferenceCount(), 1);
    EXPECT_EQ (listener.closed.load(), 0);

    // The last release joins the link thread, which closes the unit and tells its listener.
    Varnel2HidConnection::releaseReference();
    EXPECT_EQ (listener.opened.load(), 1);
    EXPECT_EQ (listener.closed.load(), 1);
    EXPECT_FALSE (simulated.unit->isOpen());
    const auto reports = listener.reports.load();

    auto* second = Varnel2HidConnection::addReference();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getReferenceCount(), 1);
    EXPECT_EQ (simulated.managersBuilt.load(), 2);
    EXPECT_TRUE (pumpUntil ([&] { return firstRowHasSerial (*second, 777); }));
    EXPECT_EQ (listener.reports.load(), reports);

    Varnel2HidConnection::releaseReference();
    Varnel2HidConnection::releaseReference(); // one too many does nothing
    EXPECT_FALSE (simulated.unit->isOpen());
}
