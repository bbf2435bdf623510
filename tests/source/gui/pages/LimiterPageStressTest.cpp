/*
 * Stress test for the limiter page across three threads: a real instance processes audio blocks on
 * its own thread, the side-chain engine's thread swaps the filter plots, and the message thread
 * changes parameters, steps the chart's startup timer, ticks the engine and sometimes destroys and
 * rebuilds the page. The loop runs for the stress time and until at least 200 blocks have been
 * processed, so the threads really overlap.
 */
#include <gui/pages/VN2_LimiterContent.h>

#include "InstanceRig.h"
#include "ManualTime.h"
#include "MessagePump.h"
#include "StressTime.h"
#include <gtest/gtest.h>

#include <thread>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;

// A real instance plays on its own thread while the side-chain engine's thread swaps the page's filter plots in
// and out, and the message thread switches pages, moves the filter and rebuilds the limiter page.
TEST (LimiterPageConcurrency, FilterPlotsSwapWhileThePageChangesAndIsRebuilt)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    auto& engine = instance.sideChainFftProcessor;
    // Queued messages are run before the instance is prepared.
    pumpMessages();
    prepareInstance (instance, 48000.0, 256);
    registry.setNonAutomatableParamValue (nullptr, NA::processorReadyToPlay, true);
    registry.setNonAutomatableParamValue (nullptr, NA::contentView, 1);
    engine.setActive (true);
    engine.timerCallback();

    auto page = std::make_unique<VN2_LimiterContent> (registry, instance);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        StereoTone tone;
        juce::AudioBuffer<float> block (2, 256);
        while (! stop.load())
        {
            tone.fill (block);
            processBlock (instance, block);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }
    });

    juce::Random random (29);
    // The run lasts stressSeconds(2), capped at 20 seconds.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (1000 * juce::jmin (stressSeconds (2), 20));
    for (int step = 0; juce::Time::getMillisecondCounter() < end || blocks.load() < 200; ++step)
    {
        // An eight-step cycle, so each kind of change comes around every eighth pass.
        switch (step % 8)
        {
            case 0: registry.setNonAutomatableParamValue (nullptr, NA::contentView, random.nextInt (3) == 0 ? 0 : 1); break;
            case 1: registry.setParamValue (nullptr, P::hpfEnable, random.nextBool() ? 1.0f : 0.0f); break;
            case 2: registry.setParamValue (nullptr, P::hpfFreq, 20.0f + 10.0f * (float) random.nextInt (19)); break;
            case 3: registry.setParamValue (nullptr, P::mfEnable, random.nextBool() ? 1.0f : 0.0f); break;
            case 4: registry.setParamValue (nullptr, P::mfFreq, random.nextBool() ? 1.0f : 0.0f); break;
            case 5: stepTimer (page->scFilterChart.view.startup); break;
            case 6:
                if (random.nextInt (4) == 0)
                {
                    page.reset();
                    page = std::make_unique<VN2_LimiterContent> (registry, instance);
                }
                break;
            default: engine.timerCallback(); break;
        }

        // Every pass pulls a frame and runs the message loop for 1 ms, so posted messages run
        // between changes.
        engine.pullGuiFrame();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // The audio thread is joined before the page is destroyed, so no block is processed during
    // teardown.
    stop = true;
    audio.join();
    page.reset();
    EXPECT_GE (blocks.load(), 200);
}
} // namespace
