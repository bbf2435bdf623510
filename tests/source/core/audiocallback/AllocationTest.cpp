#include <gtest/gtest.h>
#include "CountingAllocator.h"
#include "InstanceRig.h"
#include "MessagePump.h"
#include "TemporaryHome.h"

#include <hardware/HidConnection.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>

// Every plug-in built here keeps its settings and presets under a throw-away HOME.
[[maybe_unused]] static auto* const environment = ::testing::AddGlobalTestEnvironment (new TemporaryHomeEnvironment);

//==============================================================================
TEST (AllocationCounter, SeesEveryFormOnTheCountingThreadOnly)
{
    if (! allocation::countsNew)
        GTEST_SKIP() << "the sanitizer's runtime replaces the allocation functions";

    struct alignas (64) Wide
    {
        float values[16];
    };

    {
        allocation::Count count;
        delete new int (1);
        delete[] new int[3];
        delete new (std::nothrow) int (2);
        delete new Wide();
        delete[] new Wide[2];
        EXPECT_EQ (allocation::news.load(), 5);
        EXPECT_EQ (allocation::deletes.load(), 5);
    }

    if (allocation::countsMalloc)
    {
        allocation::Count count;
        juce::HeapBlock<float> block (100);
        block.realloc (200);
        block.free();
        EXPECT_EQ (allocation::mallocs.load(), 2);
        EXPECT_EQ (allocation::frees.load(), 1);
    }

    // Starting a thread allocates its state block here; what the thread itself allocates is not counted.
    allocation::Count count;
    std::thread other ([] { delete new int (4); });
    other.join();
    EXPECT_EQ (allocation::news.load(), 1);
}

TEST (AudioCallbackAllocation, SteadyStateBlocksNeverAllocate)
{
    if (! allocation::countsNew)
        GTEST_SKIP() << "the sanitizer's runtime replaces the allocation functions";

    // No link manager: nothing of the hardware link runs in this program.
    Varnel2HidConnection::setManagerFactory ([] { return std::unique_ptr<Varnel2HidManager>(); });
    {
        Varnel2PluginInstance instance;
        auto& registry = instance.varnelParamsManager;
        registry.setNonAutomatableParamValue (nullptr, ParamData::releaseSource, 2);
        registry.setNonAutomatableParamValue (nullptr, ParamData::auditionId, 5);
        ASSERT_TRUE (instance.lufsAutoPlay.load());
        instance.oscProcessor.enabled = true;

        TestPlayHead playHead;
        playHead.bpm = 128.0;
        playHead.playing = true;
        instance.setPlayHead (&playHead);

        // The loudness page's worker runs while its page is shown; the callback wakes it once a hop is waiting.
        instance.lufsCalculator.startThread();

        for (int blockSize : { 32, 64, 512, 4096 })
        {
            prepareInstance (instance, 48000.0, blockSize);
            juce::AudioBuffer<float> block (2, blockSize);
            StereoTone tone;
            juce::MidiBuffer midi;

            for (int mode = Varnel2PluginInstance::feedNone; mode <= Varnel2PluginInstance::feedRta; ++mode)
            {
                instance.meterFeedMode = mode;

                // Rare events (the first tempo, the transport's start) go through the setters here.
                for (int i = 0; i < 50; ++i)
                {
                    tone.fill (block);
                    instance.processBlock (block, midi);
                }
                pumpMessages (2);

                long allocations = 0;
                for (int i = 0; i < 1000; ++i)
                {
                    tone.fill (block);
                    allocation::Count count;
                    instance.processBlock (block, midi);
                    allocations += count.total();
                }

                EXPECT_EQ (allocations, 0) << blockSize << " samples, feed mode " << mode;
            }
        }

        pumpMessages (2);
        EXPECT_EQ (registry.getParamValue (ParamData::release), 469.0f) << "the tempo was followed";
        EXPECT_EQ ((int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsPlay), 1) << "auto-play ran";
        instance.setPlayHead (nullptr);
    }
    Varnel2HidConnection::setManagerFactory (nullptr);
}
