#include <gtest/gtest.h>
#include "SimulatedLink.h"
#include "MessagePump.h"

#include <random>
#include <thread>

namespace
{
std::atomic<int> lateCalls { 0 };

// A listener that answers every first page, and notes any call that reaches it after its disconnect returned.
struct StressListener : HidDevice::Listener
{
    std::atomic<bool> disconnected { false };
    std::atomic<int> reports { 0 };

    void hidDeviceReceiveCallback (const char* report, int, char* reply, int capacity, int& replyLength) override
    {
        if (disconnected)
            ++lateCalls;
        ++reports;

        if (report[0] == 'p' && capacity >= vn2_sim_frame::reportSize)
        {
            std::copy_n (report, vn2_sim_frame::reportSize, reply);
            replyLength = vn2_sim_frame::reportSize;
        }
    }

    void hidConnectionCallback (bool) override
    {
        if (disconnected)
            ++lateCalls;
    }
};
} // namespace

// Units come and go every 5 to 50 ms (with a pause after a few), delivered on the link thread, while another thread lists, connects and
// disconnects listeners (freeing half of them at once) and the message thread rebuilds the list.
TEST (Varnel2HidConcurrency, PlugUnplugConnectDisconnectAndList)
{
    lateCalls = 0;
    SimulatedHidBackend* backend = nullptr;
    auto manager = std::make_unique<Varnel2HidManager> (
        simulatedLinkOptions ([] { return juce::Time::getMillisecondCounterHiRes(); }, false, backend));
    NoticeCounter counter;
    manager->addConnectionListListener (&counter);

    const auto seconds = stressSecondsCapped (2.0, 10.0);
    std::atomic<bool> stop { false };
    std::atomic<int> plugs { 0 }, connects { 0 }, opened { 0 };
    // The plugger's own, read after it has been joined: the units attached and their serials.
    std::vector<HidBackend::DeviceRef> attached;
    std::vector<juce::int64> attachedSerials;

    std::thread plugger ([&]
    {
        std::mt19937 random (11);
        std::uniform_int_distribution<int> pause (5, 50);
        std::uniform_int_distribution<int> burst (1, 4);
        int changesLeft = burst (random);
        juce::uint32 serial = 1000;

        while (! stop)
        {
            if (attached.size() < 2 || (attached.size() < 5 && random() % 2 == 0))
            {
                attachedSerials.push_back (serial);
                auto unit = std::make_shared<Varnel2SimulatedUnit> (serial++, 1, 0, 1.0);
                attached.push_back (backend->plug (varnel2UnitSetup (unit)));
                ++plugs;
            }
            else
            {
                const auto which = random() % attached.size();
                backend->unplug (attached[which]);
                attached.erase (attached.begin() + (long) which);
                attachedSerials.erase (attachedSerials.begin() + (long) which);
            }

            // Now and then a quiet spell, so that the list settles and there are rows to connect to.
            auto ms = pause (random);
            if (--changesLeft == 0)
            {
                ms += 120;
                changesLeft = burst (random);
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        }
    });

    std::thread client ([&]
    {
        std::mt19937 random (23);
        std::vector<std::unique_ptr<StressListener>> kept;

        while (! stop)
        {
            const auto rows = manager->getConnectionList();
            std::vector<int> free;
            for (size_t i = 0; i < rows->size(); ++i)
                if ((*rows)[i].status == Varnel2HidManager::statusFree && (*rows)[i].listener == nullptr)
                    free.push_back ((int) i);

            auto listener = std::make_unique<StressListener>();

            if (! free.empty() && manager->connect (listener.get(), free[random() % free.size()]))
            {
                ++connects;
                std::this_thread::sleep_for (std::chrono::milliseconds (random() % 20));
                if (listener->reports > 0)
                    ++opened;
            }

            manager->disconnect (listener.get());
            listener->disconnected = true;

            if (random() % 2 == 0)
                kept.push_back (std::move (listener));

            std::this_thread::sleep_for (std::chrono::milliseconds (random() % 3));
        }
    });

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    stop = true;
    plugger.join();
    client.join();

    // Once still, the list holds exactly the units left attached, each closed and free with its own serial
    // number read, also those a listener held while the probes passed them by.
    std::sort (attachedSerials.begin(), attachedSerials.end());
    const auto settled = [&]
    {
        const auto rows = manager->getConnectionList();
        if (rows->size() != attachedSerials.size())
            return false;
        for (const auto& row : *rows)
            if (row.status != Varnel2HidManager::statusFree || row.listener != nullptr
                || ! std::binary_search (attachedSerials.begin(), attachedSerials.end(), row.serialNumber))
                return false;
        return true;
    };
    EXPECT_TRUE (pumpUntil (settled, 10000)) << manager->getConnectionList()->size() << " rows for " << attachedSerials.size() << " units";

    manager->removeConnectionListListener (&counter);
    manager.reset();

    EXPECT_EQ (lateCalls.load(), 0);
    EXPECT_GT (plugs.load(), 2);
    EXPECT_GT (connects.load(), 0);
    EXPECT_GT (counter.notices, 0);
    std::cout << "plugs " << plugs << ", connects " << connects << ", connections that saw reports " << opened
              << ", notices " << counter.notices << std::endl;
}
