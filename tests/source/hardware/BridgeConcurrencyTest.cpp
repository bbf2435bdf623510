#include "BridgeFixture.h"
#include "../../support/StressTime.h"

#include <random>
#include <thread>

namespace
{
thread_local bool onLinkThread = false;

// The frame layer on a link thread of its own, fed as fast as the simulated unit's pages come, while the message
// thread changes values and replaces them wholesale.
class BridgeConcurrency : public BridgeFixture
{
protected:
    BridgeConcurrency()
    {
        // Read on both threads: the stepped clock is published through an atomic.
        bridge->setClock ([this] { noteLinkWork(); return sharedClockMs.load(); });
        bridge->setWallClock ([this] { noteLinkWork(); return (juce::int64) 1700000000000; });
    }

    // Link thread, inside a frame's work: a replacement must not be under way.
    void noteLinkWork()
    {
        if (onLinkThread && replacing.load())
            ++overlaps;
    }

    void runFrames (int count)
    {
        frames (count);
        sharedClockMs = clockMs;
    }

    float randomPlainValue (int id, std::mt19937& random)
    {
        const auto range = Varnel2ParamsManager::getRangeForId (id);
        return (float) range.convertFrom0to1 (std::uniform_real_distribution<double> (0.0, 1.0) (random));
    }

    std::atomic<double> sharedClockMs { clockMs };
    std::atomic<bool> replacing { false };
    std::atomic<int> overlaps { 0 };
};

constexpr int firstControl = 1, lastControl = 38;

TEST_F (BridgeConcurrency, ReplacementsWhileFramesArriveNeverOverlapAndLeaveRegistryAndUnitEqual)
{
    link();
    runFrames (4);
    pumpMessages();

    std::atomic<bool> stop { false };
    std::atomic<int> framesRun { 0 }, knobTurns { 0 };

    std::thread linkThread ([&]
    {
        onLinkThread = true;
        std::mt19937 random (7);
        std::uniform_int_distribution<int> pick (firstControl, lastControl);

        while (! stop)
        {
            if (random() % 4 == 0)
            {
                const auto id = pick (random);
                unit.setField (controlField (id), HidParamTools::getLambdaHidFloatToInt (id) (randomPlainValue (id, random)));
                ++knobTurns;
            }
            runFrames (1);
            ++framesRun;
        }
    });

    std::mt19937 random (13);
    std::uniform_int_distribution<int> pick (firstControl, lastControl);
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * juce::jmin (stressSeconds (2), 5);
    int replacements = 0;

    // A busy machine may run few rounds in the time: go on until enough of both have happened, within a bound.
    const auto limit = end + 10000.0;
    const auto enoughTraffic = [&] { return replacements > 0 && framesRun.load() > 10 && knobTurns.load() > 0; };
    while (juce::Time::getMillisecondCounterHiRes() < end
           || (! enoughTraffic() && juce::Time::getMillisecondCounterHiRes() < limit))
    {
        for (int n = 0; n < 3; ++n)
        {
            const auto id = pick (random);
            registry.setParamValue (&control, id, randomPlainValue (id, random));
        }

        if (random() % 3 == 0)
        {
            instance.bridgeFlags.suspend();
            replacing = true;
            for (int id = firstControl; id <= lastControl; ++id)
                registry.setParamValue (nullptr, id, randomPlainValue (id, random));
            replacing = false;
            instance.bridgeFlags.resumeWithFullPush();
            ++replacements;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    linkThread.join();

    EXPECT_EQ (overlaps.load(), 0) << "a frame worked while values were being replaced";
    EXPECT_GT (replacements, 0);
    EXPECT_GT (framesRun.load(), 10);
    EXPECT_GT (knobTurns.load(), 0);

    // Quiet now: let gestures end, resends go out and echoes come back.
    for (int round = 0; round < 40; ++round)
    {
        runFrames (8);
        pumpMessages();
        for (int id = 0; id < Varnel2HidBridge::numAutomatable; ++id)
            bridge->getAutomatableMirror (id).timerCallback();
    }

    for (int id = firstControl; id <= lastControl; ++id)
        EXPECT_EQ (unitInt (id), registryUnitInt (id)) << "control " << id;
    for (const auto naId : HidParamTools::mirroredSettingIds)
        EXPECT_EQ (unitSettingInt (naId), registrySettingUnitInt (naId)) << "setting " << naId;
}
} // namespace
