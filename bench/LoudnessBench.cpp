#include <benchmark/benchmark.h>

#include <qf_meters/include_qf_meters.h>

#include <ebur128.h>

#include <random>
#include "ThreadCpuTime.h"

// Our loudness and true-peak measurement side by side with libebur128 on the same ten minutes of 48 kHz stereo
// audio. Each benchmark times both in the same iteration (thread CPU time) and reports the ratio ours / libebur128.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Programme
{
    juce::AudioBuffer<float> planar;
    std::vector<float> interleaved;
};

// Noise, tilted towards pink, whose level wanders between -40 and -14 dBFS every few seconds.
const Programme& tenMinutes()
{
    static const Programme programme = []
    {
        const auto total = (int) (600.0 * rate);
        Programme p { juce::AudioBuffer<float> (2, total), std::vector<float> ((size_t) total * 2) };
        std::mt19937 random (7);
        std::uniform_real_distribution<float> white (-1.0f, 1.0f);
        const float levelsDb[] { -18.0f, -23.0f, -14.0f, -31.0f, -40.0f, -20.0f, -26.0f };

        for (int c = 0; c < 2; ++c)
        {
            float b0 = 0.0f, b1 = 0.0f;
            auto* out = p.planar.getWritePointer (c);
            for (int n = 0; n < total; ++n)
            {
                const auto w = white (random);
                b0 = 0.99765f * b0 + w * 0.0990460f;
                b1 = 0.96300f * b1 + w * 0.2965164f;
                const auto gain = juce::Decibels::decibelsToGain (levelsDb[(n / (int) (7 * rate)) % 7]);
                out[n] = gain * (b0 + b1 + w * 0.1848f) * 0.5f;
                p.interleaved[(size_t) (2 * n + c)] = out[n];
            }
        }

        return p;
    }();

    return programme;
}

// Visits the programme one host block at a time.
template <typename Function>
void forEachBlock (Function&& f)
{
    const auto& planar = tenMinutes().planar;
    for (int start = 0; start < planar.getNumSamples(); start += blockSize)
    {
        const auto count = juce::jmin (blockSize, planar.getNumSamples() - start);
        f (start, count);
    }
}

juce::AudioBuffer<float> blockAt (int start, int count)
{
    return { const_cast<float* const*> (tenMinutes().planar.getArrayOfReadPointers()), 2, start, count };
}

// The audio thread's K-weighting into the FIFO, and the worker's hops with all four readings, on one thread.
double oursLoudness()
{
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (rate, blockSize, 2);
    forEachBlock ([&] (int start, int count)
    {
        calculator.writeToFifo (blockAt (start, count));
        calculator.measurePendingAudio();
    });
    benchmark::DoNotOptimize (calculator.integratedLufs.load() + calculator.loudnessRange.load());
    return calculator.integratedLufs.load();
}

// libebur128 in the same modes; a live meter reads every 100 ms, an offline analysis only at the end.
double libebur128Loudness (bool histogram, bool readEveryHop)
{
    auto* state = ebur128_init (2, (unsigned long) rate,
                                EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA
                                    | (histogram ? EBUR128_MODE_HISTOGRAM : 0));
    double m = 0.0, s = 0.0, i = 0.0, lra = 0.0;
    int sinceReading = 0;

    forEachBlock ([&] (int start, int count)
    {
        ebur128_add_frames_float (state, tenMinutes().interleaved.data() + 2 * start, (size_t) count);
        if (readEveryHop && (sinceReading += count) >= 4800)
        {
            sinceReading -= 4800;
            ebur128_loudness_momentary (state, &m);
            ebur128_loudness_shortterm (state, &s);
            ebur128_loudness_global (state, &i);
            ebur128_loudness_range (state, &lra);
        }
    });

    ebur128_loudness_global (state, &i);
    ebur128_loudness_range (state, &lra);
    benchmark::DoNotOptimize (m + s + i + lra);
    ebur128_destroy (&state);
    return i;
}

double libebur128Modes (int mode)
{
    auto* state = ebur128_init (2, (unsigned long) rate, mode);
    forEachBlock ([&] (int start, int count)
    {
        ebur128_add_frames_float (state, tenMinutes().interleaved.data() + 2 * start, (size_t) count);
    });
    double peak = 0.0;
    if ((mode & EBUR128_MODE_TRUE_PEAK) == EBUR128_MODE_TRUE_PEAK)
        ebur128_true_peak (state, 0, &peak);
    benchmark::DoNotOptimize (peak);
    ebur128_destroy (&state);
    return peak;
}
} // namespace

// Momentary, short-term, gated integrated and range with readings every 100 ms. Counters: our time, libebur128's
// time in histogram mode read as a live meter and as an offline analysis (both in ms), and the ratios.
static void Loudness_KWeightingGatingRange_VsLibebur128 (benchmark::State& state)
{
    tenMinutes();
    double ours = 0.0, live = 0.0, offline = 0.0;

    for (auto _ : state)
    {
        const auto t = secondsFor (oursLoudness);
        live += secondsFor ([] { libebur128Loudness (true, true); });
        offline += secondsFor ([] { libebur128Loudness (true, false); });
        ours += t;
        state.SetIterationTime (t);
    }

    const auto n = (double) state.iterations();
    state.counters["ours_ms"] = 1000.0 * ours / n;
    state.counters["ebur128_live_ms"] = 1000.0 * live / n;
    state.counters["ebur128_offline_ms"] = 1000.0 * offline / n;
    state.counters["ratio_live"] = ours / live;
    state.counters["ratio_offline"] = ours / offline;
}
BENCHMARK (Loudness_KWeightingGatingRange_VsLibebur128)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

// True peak alone. libebur128 cannot measure true peak without its momentary stage, so its true-peak time is the
// difference between the two modes, timed in the same iteration.
static void Loudness_TruePeak_VsLibebur128 (benchmark::State& state)
{
    tenMinutes();
    double ours = 0.0, withTruePeak = 0.0, momentaryOnly = 0.0;

    for (auto _ : state)
    {
        VN2_LufsCalculator calculator;
        calculator.prepareToPlay (rate, blockSize, 2);
        const auto t = secondsFor ([&] { forEachBlock ([&] (int start, int count) { calculator.updateTruePeak (blockAt (start, count)); }); });
        benchmark::DoNotOptimize (calculator.truePeakDb.load());
        withTruePeak += secondsFor ([] { libebur128Modes (EBUR128_MODE_TRUE_PEAK); });
        momentaryOnly += secondsFor ([] { libebur128Modes (EBUR128_MODE_M); });
        ours += t;
        state.SetIterationTime (t);
    }

    const auto n = (double) state.iterations();
    const auto theirs = juce::jmax (1.0e-9, withTruePeak - momentaryOnly);
    state.counters["ours_ms"] = 1000.0 * ours / n;
    state.counters["ebur128_tp_ms"] = 1000.0 * theirs / n;
    state.counters["ratio"] = ours / theirs;
}
BENCHMARK (Loudness_TruePeak_VsLibebur128)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);

// The audio thread's share for one 512-sample stereo block: K-weighting into the FIFO plus true peak. Counter
// budget_percent: the share of the block's 10.7 ms of real time.
static void Loudness_AudioThreadBlock512Stereo (benchmark::State& state)
{
    VN2_LufsCalculator calculator;
    calculator.prepareToPlay (rate, blockSize, 2);
    const auto block = blockAt ((int) (60.0 * rate), blockSize);
    double total = 0.0;

    for (auto _ : state)
    {
        const auto t = secondsFor ([&] { calculator.addBuffer (block); });
        // The worker's side, untimed: keeps the FIFO from filling.
        calculator.measurePendingAudio();
        total += t;
        state.SetIterationTime (t);
    }

    state.counters["budget_percent"] = 100.0 * (total / (double) state.iterations()) / (blockSize / rate);
}
BENCHMARK (Loudness_AudioThreadBlock512Stereo)->UseManualTime()->Unit (benchmark::kMicrosecond);

// The worker alone: everything it does per 100 ms hop (sums, windows, maxima, gates, range) over the ten minutes,
// with the audio thread's side untimed. A second of audio is written between two worker steps, as a stalled or
// coarsely woken worker sees it. Counter ns_per_hop.
static void Loudness_WorkerPerHop (benchmark::State& state)
{
    tenMinutes();
    double total = 0.0;
    std::int64_t hops = 0;

    for (auto _ : state)
    {
        VN2_LufsCalculator calculator;
        calculator.prepareToPlay (rate, blockSize, 2);
        double t = 0.0;
        int written = 0;

        forEachBlock ([&] (int start, int count)
        {
            calculator.writeToFifo (blockAt (start, count));
            if ((written += count) >= (int) rate)
            {
                written = 0;
                t += secondsFor ([&] { hops += calculator.measurePendingAudio(); });
            }
        });

        benchmark::DoNotOptimize (calculator.integratedLufs.load());
        total += t;
        state.SetIterationTime (t);
    }

    state.counters["ns_per_hop"] = 1.0e9 * total / (double) juce::jmax<std::int64_t> (1, hops);
}
BENCHMARK (Loudness_WorkerPerHop)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
