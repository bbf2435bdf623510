#include <gtest/gtest.h>
#include "MirrorTestSupport.h"
#include "RegistryFixture.h"
#include "StressTime.h"

#include <random>
#include <thread>

namespace
{
constexpr int controlOffset = 0;
constexpr int settingOffset = 2;

using Frame = std::array<juce::uint8, 8>;

int read16 (const Frame& frame, int offset)
{
    return mirror_test::read16 (frame.data(), offset);
}

using mirror_test::write16;

// A unit that takes every reply and whose knobs are turned now and then.
struct SimulatedUnitState
{
    int control = 0;
    int setting = 0;
};
} // namespace

TEST (MirrorConcurrency, RegistryAndUnitEndInStepWhateverTheInterleaving)
{
    TestRegistryInstance instance;
    auto& registry = instance.registry();
    mirror_test::EditorControl editor;
    std::atomic<double> clockMs { 0.0 };
    auto clock = [&clockMs] { return clockMs.load(); };

    HidAutomatableParameter control { registry, 0, &mirror_test::tenthsToFloat,
                                      &mirror_test::floatToTenths, &write16<controlOffset>, { 0.0f, 20.0f } };
    HidNonAutomatableParameter setting { registry, 1, [] (int n) { return juce::var (n); },
                                         [] (const juce::var& v) { return (int) std::lround ((double) v); }, &write16<settingOffset>,
                                         { -1000.0, 1000.0 } };
    control.setClock (clock);
    setting.setClock (clock);
    registry.addParamListener (&control, 0, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (&setting, 1, QfParamsManager::noInitialCallback);
    control.paramInit (registry.getParamValue (0));
    setting.paramInit (registry.getNonAutomatableParamValue (1));

    SimulatedUnitState unit;
    std::atomic<bool> stop { false };
    std::atomic<int> frames { 0 };

    auto oneFrame = [&] (std::mt19937& random, bool knobs)
    {
        clockMs.store (clockMs.load() + 4.0);
        if (knobs && random() % 40 == 0)
            unit.control = (int) (random() % 201);
        if (knobs && random() % 60 == 0)
            unit.setting = (int) (random() % 101) - 50;

        control.checkAndSendHidChanges (unit.control);
        setting.checkAndSendHidChanges (unit.setting);

        Frame reply {};
        write16<controlOffset> (reply.data(), unit.control);
        write16<settingOffset> (reply.data(), unit.setting);
        const bool wroteControl = control.shouldUpdate (reply.data());
        const bool wroteSetting = setting.shouldUpdate (reply.data());
        if (wroteControl)
            unit.control = read16 (reply, controlOffset);
        if (wroteSetting)
            unit.setting = read16 (reply, settingOffset);
        ++frames;
    };

    {
        // The first frame pushes the plug-in's state.
        Frame push {};
        control.forcedUpdate (push.data());
        setting.forcedUpdate (push.data());
        unit.control = read16 (push, controlOffset);
        unit.setting = read16 (push, settingOffset);
    }

    std::thread link ([&]
    {
        std::mt19937 random (1);
        while (! stop.load())
        {
            oneFrame (random, true);
            std::this_thread::yield();
        }
    });

    std::mt19937 random (2);
    int changes = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) (1000 * stressSeconds (2));

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (random() % 3 == 0)
        {
            registry.setParamValue (&editor, 0, (float) (random() % 201) * 0.1f);
            ++changes;
        }
        if (random() % 5 == 0)
            registry.setNonAutomatableParamValue (&editor, 1, (int) (random() % 101) - 50);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop.store (true);
    link.join();

    // Quiet: deliveries, replies, confirmations and resends run out.
    std::mt19937 settleRandom (3);
    for (int round = 0; round < 8; ++round)
    {
        control.handleUpdateNowIfNeeded();
        setting.handleUpdateNowIfNeeded();
        oneFrame (settleRandom, false);
        clockMs.store (clockMs.load() + 1100.0);
    }
    control.timerCallback();

    EXPECT_GT (frames.load(), 100);
    EXPECT_GT (changes, 10);
    EXPECT_EQ ((int) std::lround (registry.getParamValue (0) * 10.0f), unit.control);
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (1), unit.setting);
    EXPECT_FALSE (control.needsSend());
    EXPECT_EQ (control.getValueInFlight(), HidParameterMirror::noValue);
    EXPECT_EQ (setting.getValueInFlight(), HidParameterMirror::noValue);
    EXPECT_EQ (registry.getGestureDepth (0), 0);

    registry.removeParamListener (&control, 0);
    registry.removeNonAutomatableParamListener (&setting, 1);
}
