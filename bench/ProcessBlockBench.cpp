#include <benchmark/benchmark.h>

#include <core/PluginInstance.h>

#include "MessagePump.h"
#include "TemporaryHome.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

// The audio callback at 48 kHz stereo in every meter feed mode, as a share of the block's real-time budget.
// All four spectrum engines are prepared, active and drawn into a chart, so their FFT threads consume what the
// callback writes; in the loudness mode the loudness thread runs, as with the loudness page visible. Only
// processBlock is timed (manual time): the work of those threads, and the display's reading of the meter
// processors between two blocks, is not part of the figure; waking those threads is.
namespace
{
constexpr double sampleRate = 48000.0;

// Runs the message loop until everything posted so far has been delivered.
void deliverPostedMessages() { pumpMessages (1); }

struct AudioBenchRig
{
    AudioBenchRig()
    {
        instance = std::make_unique<Varnel2PluginInstance>();

        for (auto* engine : engines())
        {
            auto& builder = builders.emplace_back (std::make_unique<QfFftChartBuilder> (*engine));
            builder->chartBounds = { 0.0f, 0.0f, 1000.0f, 300.0f };
            builder->updateBounds();
        }

        // Ten seconds of noise at -12 dBFS the blocks are cut from, so no two neighbouring blocks are alike.
        std::minstd_rand random (7);
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        signal.setSize (2, (int) sampleRate * 10);

        for (int c = 0; c < signal.getNumChannels(); ++c)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (c, i, noise (random));
    }

    ~AudioBenchRig()
    {
        builders.clear();
        instance.reset();
    }

    std::array<QfFftProcessor*, 4> engines()
    {
        return { &instance->colourFftProcessor, &instance->sideChainFftProcessor, &instance->analyserFftProcessor,
                 &instance->rtaFftProcessor };
    }

    // Prepared for the block size, every spectrum engine switched on and reconfigured.
    bool prepare (int blockSize)
    {
        if (preparedBlockSize == blockSize)
            return true;

        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);

        for (auto* engine : engines())
            engine->setActive (true);

        // The engines take their new configuration on their own timer.
        const auto deadline = juce::Time::getMillisecondCounter() + 5000;
        auto pending = [this]
        {
            auto engineList = engines();
            return std::any_of (engineList.begin(), engineList.end(), [] (auto* e) { return e->isReconfigurationPending() || ! e->isWorkerRunning(); });
        };

        while (pending() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        deliverPostedMessages();
        preparedBlockSize = pending() ? 0 : blockSize;
        return preparedBlockSize == blockSize;
    }

    // What the meters window's pages take from the meter processors on their display frames.
    void readMeterProcessors()
    {
        while (instance->rmsProcessor.readBuffer()) {}
        while (instance->kmeterProcessor.readBuffer()) {}
        while (instance->vscopeProcessor.readBuffer()) {}
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
    std::vector<std::unique_ptr<QfFftChartBuilder>> builders; // the spectrum views, which start the FFT threads
    juce::AudioBuffer<float> signal;
    int preparedBlockSize = 0;
};

AudioBenchRig& rig()
{
    static AudioBenchRig shared;
    return shared;
}

// Blocks back to back, or paced: each followed by a pause in which the engines' threads finish and go back to
// sleep, as they do between the blocks of a real-time stream, so each block pays for waking them.
void runBlocks (benchmark::State& state, bool paced)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    auto& r = rig();

    if (! r.prepare (blockSize))
    {
        state.SkipWithError ("the spectrum engines did not take their configuration");
        return;
    }

    auto& instance = *r.instance;
    const auto loudness = mode == Varnel2PluginInstance::feedLoudness;
    const auto hopsBefore = instance.lufsCalculator.getNumHopsMeasured();

    if (loudness)
        instance.lufsCalculator.startThread();

    instance.meterFeedMode.store (mode);

    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    const auto channels = r.signal.getArrayOfWritePointers();
    const auto lastStart = r.signal.getNumSamples() - blockSize;
    auto start = 0;
    auto timedSeconds = 0.0;

    for (auto _ : state)
    {
        block.setDataToReferTo (channels, r.signal.getNumChannels(), start, blockSize);
        start = start + blockSize <= lastStart ? start + blockSize : 0;

        const auto begin = std::chrono::steady_clock::now();
        instance.processBlock (block, midi);
        const auto end = std::chrono::steady_clock::now();

        const auto seconds = std::chrono::duration<double> (end - begin).count();
        state.SetIterationTime (seconds);
        timedSeconds += seconds;

        r.readMeterProcessors();

        if (paced)
            std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    instance.meterFeedMode.store (Varnel2PluginInstance::feedNone);

    const auto samplesFed = (double) state.iterations() * blockSize;
    state.counters["rt_fraction"] = samplesFed > 0.0 ? timedSeconds / (samplesFed / sampleRate) : 0.0;

    if (loudness)
    {
        instance.lufsCalculator.stopThread (1000);

        // Near 1 when the loudness thread kept up, so the ring had room and every block was K-weighted.
        const auto hops = (double) (instance.lufsCalculator.getNumHopsMeasured() - hopsBefore);
        state.counters["loudness_hops_per_hop_fed"] = hops / juce::jmax (1.0, samplesFed / instance.lufsCalculator.getHopSize());
    }
}

void everyModeAndBlockSize (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "mode", "block" })
        ->ArgsProduct ({ benchmark::CreateDenseRange (0, 6, 1), { 64, 512 } })
        ->UseManualTime()
        ->Unit (benchmark::kMicrosecond);
}
} // namespace

static void ProcessBlock (benchmark::State& state)
{
    runBlocks (state, false);
}
BENCHMARK (ProcessBlock)->Apply (everyModeAndBlockSize);

// A fixed number of blocks: the pauses, not the blocks, take the time.
static void ProcessBlockPaced (benchmark::State& state)
{
    runBlocks (state, true);
}
BENCHMARK (ProcessBlockPaced)->Apply (everyModeAndBlockSize)->Iterations (2000);
