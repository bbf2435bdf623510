#include <benchmark/benchmark.h>

#include <qf_meters/include_qf_meters.h>

#include <random>

namespace
{
juce::AudioBuffer<float> noiseBlock (int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (c, i, noise (random));
    return block;
}

// Lets the FIFO take the next block without timing a read: the consumer's index simply catches up.
void discardEverything (QF_DspProcessor& p)
{
    p.ring.skipAll();
}

template <typename Processor>
void addBlock (benchmark::State& state, Processor& p)
{
    p.prepareToPlay (48000.0, 512, 2);
    const auto block = noiseBlock (512);
    for (auto _ : state)
    {
        p.addBuffer (block);
        discardEverything (p);
    }
    state.SetItemsProcessed (state.iterations() * 512);
}
} // namespace

// The audio thread's cost of one 512-sample stereo block.
static void MeterProcessors_AddBuffer512Stereo_Rms (benchmark::State& state)
{
    QF_RmsProcessor p;
    addBlock (state, p);
}
BENCHMARK (MeterProcessors_AddBuffer512Stereo_Rms);

static void MeterProcessors_AddBuffer512Stereo_VScope (benchmark::State& state)
{
    QF_VScopeProcessor p;
    addBlock (state, p);
}
BENCHMARK (MeterProcessors_AddBuffer512Stereo_VScope);

// Argument: K weighting off (0) or on (1), which adds a second copy and the two filter sections.
static void MeterProcessors_AddBuffer512Stereo_KMeter (benchmark::State& state)
{
    QF_KMeterProcessor p;
    p.kWeightingOn = state.range (0) != 0;
    addBlock (state, p);
}
BENCHMARK (MeterProcessors_AddBuffer512Stereo_KMeter)->Arg (0)->Arg (1);

// The frame side: one hop read by the RMS and the K-meter processors at 48 kHz, stereo. Argument: K weighting.
static void MeterProcessors_ReadHop48k_RmsAndKMeter (benchmark::State& state)
{
    QF_RmsProcessor rms;
    QF_KMeterProcessor kmeter;
    kmeter.kWeightingOn = state.range (0) != 0;
    rms.prepareToPlay (48000.0, 512, 2);
    kmeter.prepareToPlay (48000.0, 512, 2);
    const auto hop = noiseBlock (rms.hopSize);

    for (auto _ : state)
    {
        state.PauseTiming();
        rms.addBuffer (hop);
        kmeter.addBuffer (hop);
        state.ResumeTiming();

        const auto tookRms = rms.readBuffer();
        const auto tookK = kmeter.readBuffer();
        benchmark::DoNotOptimize (tookRms && tookK);
    }
    state.SetLabel ("per hop");
}
BENCHMARK (MeterProcessors_ReadHop48k_RmsAndKMeter)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
