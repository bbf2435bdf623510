#include <gtest/gtest.h>
#include "CountingAllocator.h"
#include "InstanceRig.h"
#include "MessagePump.h"
#include "TemporaryHomeEnvironment.h"

#include <hardware/HidConnection.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>

#include <pthread.h>
#include <unistd.h>

// Mutex locks and writes (the framework posts a message by writing to a socket) are counted the same way, on
// the counting thread only. The sanitizers intercept both themselves, so there the counts are not taken.
namespace realtime
{
std::atomic<long> locks { 0 }, writes { 0 };

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool countsSystemCalls = false;
#else
constexpr bool countsSystemCalls = true;
#endif
} // namespace realtime

#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
extern "C"
{
// The C library's own entry points behind the public names this program takes over.
int qf_real_pthread_mutex_lock (pthread_mutex_t*);
int qf_real_pthread_mutex_trylock (pthread_mutex_t*);
__asm__ (".symver qf_real_pthread_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver qf_real_pthread_mutex_trylock, __pthread_mutex_trylock@GLIBC_2.2.5");
ssize_t __write (int, const void*, size_t);

int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    if (allocation::counting)
        ++realtime::locks;
    return qf_real_pthread_mutex_lock (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    if (allocation::counting)
        ++realtime::locks;
    return qf_real_pthread_mutex_trylock (mutex);
}

ssize_t write (int fd, const void* data, size_t size)
{
    if (allocation::counting)
        ++realtime::writes;
    return __write (fd, data, size);
}
}
#endif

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
                deliverAfterBlocks (instance);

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

        deliverAfterBlocks (instance);
        EXPECT_EQ (registry.getParamValue (ParamData::release), 469.0f) << "the tempo was followed";
        EXPECT_EQ ((int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsPlay), 1) << "auto-play ran";
        instance.setPlayHead (nullptr);
    }
    Varnel2HidConnection::setManagerFactory (nullptr);
}

TEST (SystemCallCounter, SeesLocksAndWritesOnTheCountingThreadOnly)
{
    if (! realtime::countsSystemCalls)
        GTEST_SKIP() << "the sanitizer's runtime intercepts locks and writes";

    std::mutex mutex;
    int pipeEnds[2] {};
    ASSERT_EQ (pipe (pipeEnds), 0);

    realtime::locks = realtime::writes = 0;
    {
        allocation::Count count;
        mutex.lock();
        mutex.unlock();
        const juce::CriticalSection section;
        const juce::ScopedLock held (section);
        EXPECT_EQ (::write (pipeEnds[1], "x", 1), 1);
    }
    EXPECT_EQ (realtime::locks.load(), 2);
    EXPECT_EQ (realtime::writes.load(), 1);

    std::thread other ([&] { const std::scoped_lock held (mutex); });
    other.join();
    EXPECT_EQ (realtime::locks.load(), 2) << "another thread's lock is not counted";

    close (pipeEnds[0]);
    close (pipeEnds[1]);
}

// What a host does on its audio thread while a song plays: it automates several parameters before every block,
// and the tempo and the transport change. None of that may allocate, lock or post a message from that thread,
// and every value still reaches the registry and the host.
TEST (AudioCallbackRealtime, HostAutomationTempoAndTransportNeitherAllocateLockNorWrite)
{
    if (! allocation::countsNew || ! realtime::countsSystemCalls)
        GTEST_SKIP() << "the sanitizer's runtime replaces the allocation functions and intercepts locks";

    Varnel2HidConnection::setManagerFactory ([] { return std::unique_ptr<Varnel2HidManager>(); });
    {
        Varnel2PluginInstance instance;
        auto& registry = instance.varnelParamsManager;
        registry.setNonAutomatableParamValue (nullptr, ParamData::releaseSource, 2);
        ASSERT_TRUE (instance.lufsAutoPlay.load());

        // The host's view of RELEASE's gestures: the tempo's releases arrive inside them.
        struct GestureCount : juce::AudioProcessorParameter::Listener
        {
            void parameterValueChanged (int, float) override {}
            void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
            int begins = 0, ends = 0;
        } gestures;
        auto* releaseParameter = instance.getParameters()[ParamData::release];
        releaseParameter->addListener (&gestures);

        constexpr int blockSize = 512;
        prepareInstance (instance, 48000.0, blockSize);
        instance.lufsCalculator.startThread();

        const std::array<int, 4> automated { ParamData::inputGain, ParamData::outputGain, ParamData::attack, ParamData::hpfFreq };
        std::array<float, 4> lastHostValue {};
        TestPlayHead playHead;
        instance.setPlayHead (&playHead);

        constexpr int warmUpBlocks = 50, countedBlocks = 3000;
        std::atomic<bool> finished { false };
        long allocations = 0;
        double lastBpm = 0.0;
        bool lastPlaying = false;

        std::thread audio ([&]
        {
            juce::AudioBuffer<float> block (2, blockSize);
            StereoTone tone;
            juce::MidiBuffer midi;

            for (int i = 0; i < warmUpBlocks + countedBlocks; ++i)
            {
                const auto counted = i >= warmUpBlocks;
                std::optional<allocation::Count> count;
                if (counted)
                    count.emplace();

                // The feed follows the meters window's pages; the loudness page's auto-play follows the transport.
                instance.meterFeedMode = (i / 300) % 2 == 0 ? Varnel2PluginInstance::feedLoudness : (i / 600) % 5 + 2;
                playHead.bpm = 90.0 + (double) ((i / 40) % 60);
                playHead.playing = (i / 150) % 2 == 0;
                lastBpm = *playHead.bpm;
                lastPlaying = playHead.playing;

                for (size_t p = 0; p < automated.size(); ++p)
                {
                    lastHostValue[p] = (float) ((i * 7 + (int) p * 13) % 101) / 100.0f;
                    instance.getParameters()[automated[p]]->setValue (lastHostValue[p]);
                }

                tone.fill (block);
                instance.processBlock (block, midi);

                if (counted)
                    allocations += count->total();
            }

            finished = true;
        });

        realtime::locks = realtime::writes = 0;
        // The message thread turns meanwhile, as in a host, and drains what the audio thread leaves.
        EXPECT_TRUE (pumpUntil ([&] { return finished.load(); }, 60000));
        audio.join();
        const auto locks = realtime::locks.load(), writes = realtime::writes.load();

        instance.realtimeDrain.drainNow();
        pumpMessages();

        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (locks, 0) << "mutex locks on the audio thread";
        EXPECT_EQ (writes, 0) << "writes on the audio thread";

        for (size_t p = 0; p < automated.size(); ++p)
        {
            auto* parameter = dynamic_cast<QfDawParameter*> (instance.getParameters()[automated[p]]);
            ASSERT_NE (parameter, nullptr);
            EXPECT_FALSE (parameter->isValuePending());
            EXPECT_FLOAT_EQ (registry.getParamValue (automated[p]),
                             (float) parameter->getRange().convertFrom0to1 ((double) lastHostValue[p])) << automated[p];
        }

        const auto release = (float) Varnel2PluginInstance::releaseForTempo (lastBpm);
        EXPECT_EQ (registry.getParamValue (ParamData::release), release) << "the last tempo was followed";
        EXPECT_NEAR (releaseParameter->getValue(), Varnel2ParamsManager::getRangeForId (ParamData::release).convertTo0to1 (release), 1e-6)
            << "and the host heard it";
        EXPECT_GT (gestures.begins, 1);
        EXPECT_EQ (gestures.begins, gestures.ends);
        EXPECT_EQ ((int) registry.getNonAutomatableParamValue (ParamData::windowMeterLufsPlay), lastPlaying ? 1 : 2)
            << "the transport's last state reached the loudness page";

        releaseParameter->removeListener (&gestures);
        instance.setPlayHead (nullptr);
    }
    Varnel2HidConnection::setManagerFactory (nullptr);
}
