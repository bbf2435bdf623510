#include "LufsTestSignals.h"

#include <thread>

using namespace lufs_test;

namespace
{
double stressSeconds()
{
    const auto value = juce::SystemStats::getEnvironmentVariable ("QF_STRESS_SECONDS", "2").getDoubleValue();
    return value > 0.0 ? value : 2.0;
}

// Spins until the worker has measured `hops` hops; false if that takes unreasonably long.
bool waitForHops (const VN2_LufsCalculator& calculator, std::int64_t hops)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + 60000.0;
    while (calculator.getNumHopsMeasured() < hops)
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Plays a signal into the calculator in host-sized blocks, looping, until told to stop.
class AudioThread
{
public:
    AudioThread (VN2_LufsCalculator& c, const juce::AudioBuffer<float>& s, int blockSize)
        : calculator (c), signal (s), thread ([this, blockSize] { play (blockSize); })
    {
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        keepPlaying = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<std::int64_t> blocks { 0 };

private:
    void play (int blockSize)
    {
        for (int start = 0; keepPlaying; start = (start + blockSize) % (signal.getNumSamples() - blockSize))
        {
            const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()),
                                                  signal.getNumChannels(), start, blockSize);
            calculator.addBuffer (block);
            ++blocks;
        }
    }

    VN2_LufsCalculator& calculator;
    const juce::AudioBuffer<float>& signal;
    std::atomic<bool> keepPlaying { true };
    std::thread thread;
};
} // namespace

TEST (LufsCalculatorConcurrency, TheRunningWorkerCatchesUpWithABurstAndStopsPromptly)
{
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (48000.0, 48000, 2);
    calculator.startThread();
    const auto signal = tone (48000.0, { { -23.0, 4.0 } });

    // Four seconds in one go, as an offline bounce delivers them.
    for (int second = 0; second < 4; ++second)
    {
        const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()), 2,
                                              second * 48000, 48000);
        ASSERT_EQ (calculator.addBuffer (block), 48000);
    }

    ASSERT_TRUE (waitForHops (calculator, 40));
    EXPECT_NEAR (calculator.momentaryLufs.load(), -23.0, 0.05);
    EXPECT_NEAR (calculator.shortTermLufs.load(), -23.0, 0.05);
    EXPECT_NEAR (calculator.integratedLufs.load(), -23.0, 0.05);

    // Woken by the exit request rather than by its 100 ms timeout.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (calculator.stopThread (1000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0);
    EXPECT_EQ (calculator.getNumHopsMeasured(), 40);
}

TEST (LufsCalculatorConcurrency, ResetsLimitsAndPageVisitsWhileAudioRuns)
{
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (48000.0, 512, 2);
    const auto signal = tone (48000.0, { { -20.0, 2.0 }, { -30.0, 2.0 } });
    calculator.startThread();

    {
        AudioThread audio (calculator, signal, 512);
        const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * stressSeconds();

        for (int step = 0; juce::Time::getMillisecondCounterHiRes() < end; ++step)
        {
            // What the loudness page does from the message thread.
            calculator.countingEnabled = true;
            EXPECT_TRUE (std::isfinite (calculator.momentaryLufs.load() + calculator.integratedLufs.load()
                                        + calculator.loudnessRange.load() + calculator.truePeakDb.load()
                                        + calculator.maxMomentaryLufs.load() + calculator.maxShortTermLufs.load()
                                        + calculator.maxTruePeakDb.load()));

            switch (step % 9)
            {
                case 0: calculator.resetAll(); break;
                case 1: calculator.resetShortTerm(); break;
                case 2: calculator.resetIntegrated(); break;
                case 3: calculator.setShortTermMinimum (-25.0 - step % 7); break;
                case 4: calculator.setShortTermMaximum (-15.0 + step % 5); break;
                case 5: calculator.resetRange(); break;
                case 6: calculator.resetMaxMomentary(); break;
                case 7: calculator.resetMaxTruePeak(); break;
                default:
                    if (step % 90 == 8)
                    {
                        // The read-out hidden and shown again.
                        EXPECT_TRUE (calculator.stopThread (1000));
                        calculator.startThread();
                    }
                    break;
            }

            std::this_thread::yield();
        }
    }

    EXPECT_TRUE (calculator.stopThread (1000));

    // Afterwards the measurement is as good as new. The audio thread played faster than real time, so the
    // stopped worker may have left up to a second of the old signal waiting, the last part of a hop of it even
    // after measuring: it belongs to the old measurement, so a hop of silence completes it before the reset.
    calculator.measurePendingAudio();
    Feeder feeder (calculator);
    feeder.feed (tone (48000.0, { { silenceDb, 0.1 } }), 512);
    calculator.resetAll();
    feeder.feed (tone (48000.0, { { -23.0, 5.0 } }), 512);
    EXPECT_NEAR (feeder.readings.back().momentary, -23.0, 0.05);
    EXPECT_NEAR (feeder.readings.back().integrated, -23.0, 0.05);
    EXPECT_NEAR (feeder.readings.back().maxMomentary, -23.0, 0.05);
    EXPECT_NEAR (feeder.readings.back().maxShortTerm, -23.0, 0.05);
}

TEST (LufsCalculatorConcurrency, HostPreparesAgainWhileTheWorkerRuns)
{
    VN2_LufsCalculator calculator;
    const auto signal = tone (48000.0, { { -20.0, 1.0 } });

    struct Setting
    {
        double rate;
        int blockSize, channels, hop;
    };

    const std::vector<Setting> settings { { 44100.0, 512, 2, 4410 }, { 48000.0, 1024, 2, 4800 },
                                          { 96000.0, 256, 1, 9600 }, { 48000.0, 4096, 2, 4800 } };
    calculator.prepareToPlay (48000.0, 512, 2);
    calculator.startThread();
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * stressSeconds();

    for (size_t round = 0; juce::Time::getMillisecondCounterHiRes() < end; ++round)
    {
        // The host stops the audio before it prepares; the worker keeps running throughout.
        {
            AudioThread audio (calculator, signal, 256);
            while (audio.blocks < 40)
                std::this_thread::yield();
        }

        const auto& s = settings[round % settings.size()];
        calculator.prepareToPlay (s.rate, s.blockSize, s.channels);
        EXPECT_EQ (calculator.getHopSize(), s.hop);
        EXPECT_EQ (calculator.getNumChannels(), s.channels);
    }

    EXPECT_TRUE (calculator.stopThread (1000));
    EXPECT_TRUE (std::isfinite (calculator.momentaryLufs.load()));
}
