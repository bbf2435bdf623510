#include <benchmark/benchmark.h>
#include <qf_meters/include_qf_meters.h>

#include <random>
#include "ThreadCpuTime.h"

namespace
{
    // One stereo buffer set of n-point analysis windows filled with noise, routed into chart positions.
    struct StereoFrame
    {
        explicit StereoFrame (int n) : fft (juce::roundToInt (std::log2 (n))), window ((size_t) n)
        {
            juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) n,
                                                                      juce::dsp::WindowingFunction<float>::blackmanHarris, true);
            layout.appendLayout (true, 2);
            in.emplace_back (2, n);
            out.emplace_back (2, 2 * n);

            std::minstd_rand random (3);
            std::uniform_real_distribution<float> noise (-0.5f, 0.5f);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    in[0].setSample (c, i, noise (random));

            context.fft = &fft;
            context.window = window.data();
            context.windowLength = n;
            context.layout = &layout;
            context.scale = { 0.0f, 300.0f, -90.0f, 0.0f, 323.0f };
        }

        QfRealFft fft;
        std::vector<float> window;
        QfFftBufferSetLayout layout;
        QfFftFrameStore in, out;
        qf_fft_routing::Context context;
    };
}

// Window, transform, dB, overlay, mapping and envelope of one stereo frame.
static void BM_SpectrumStereoFrame (benchmark::State& state)
{
    StereoFrame frame ((int) state.range (0));

    for (auto _ : state)
    {
        qf_fft_routing::routeEnvelope (frame.context, frame.out, frame.in);
        benchmark::DoNotOptimize (frame.out[0].getReadPointer (0));
    }
}
BENCHMARK (BM_SpectrumStereoFrame)->Arg (2048)->Arg (8192)->Unit (benchmark::kMicrosecond);

// Both channels of a frame through one transform.
template <typename Transform>
void transformStereo (const StereoFrame& frame, std::vector<float>& data, Transform&& transform)
{
    const int n = frame.fft.getSize();
    for (int c = 0; c < 2; ++c)
    {
        std::copy_n (frame.in[0].getReadPointer (c), n, data.begin());
        transform (data.data());
    }
    benchmark::DoNotOptimize (data.data());
}

// The transform of both channels, ours (real input split into a half-size complex transform) against the
// framework's full-size one, and the whole frame with each: the frame as it was is this frame with the framework's
// transform and a std::log10 per bin in place of ours. All timed in the same iteration (thread CPU time); the iteration time
// is our frame. Counters in µs, and the ratios ours / framework.
static void BM_SpectrumStereoFrame_VsFrameworkTransform (benchmark::State& state)
{
    const int n = (int) state.range (0);
    StereoFrame frame (n);
    const juce::dsp::FFT framework (juce::roundToInt (std::log2 (n)));
    std::vector<float> data ((size_t) (2 * n));
    std::vector<float> magnitudes ((size_t) n / 2);
    std::minstd_rand random (9);
    std::uniform_real_distribution<float> level (0.0f, 100.0f);
    for (auto& m : magnitudes)
        m = level (random);
    std::vector<float> decibels (magnitudes.size());
    double frameTime = 0.0, oursTime = 0.0, frameworkTime = 0.0, oursDb = 0.0, log10Db = 0.0;
    constexpr int repeats = 20;

    for (auto _ : state)
    {
        const auto f = secondsFor ([&] { qf_fft_routing::routeEnvelope (frame.context, frame.out, frame.in);
                                         benchmark::DoNotOptimize (frame.out[0].getReadPointer (0)); }, repeats);
        oursTime += secondsFor ([&] { transformStereo (frame, data, [&] (float* d) { frame.fft.performFrequencyOnlyForwardTransform (d); }); }, repeats);
        frameworkTime += secondsFor ([&] { transformStereo (frame, data, [&] (float* d) { framework.performFrequencyOnlyForwardTransform (d, true); }); }, repeats);
        oursDb += secondsFor ([&] { for (int c = 0; c < 2; ++c)
                                    {
                                        decibels = magnitudes;
                                        qf_fft_routing::magnitudesToDecibels (decibels.data(), (int) decibels.size());
                                    }
                                    benchmark::DoNotOptimize (decibels.data()); }, repeats);
        log10Db += secondsFor ([&] { for (int c = 0; c < 2; ++c)
                                     {
                                         decibels = magnitudes;
                                         for (auto& d : decibels)
                                             d = 20.0f * std::log10 (d);
                                     }
                                     benchmark::DoNotOptimize (decibels.data()); }, repeats);
        frameTime += f;
        state.SetIterationTime (f);
    }

    const auto iterations = (double) state.iterations();
    const auto oldFrame = frameTime - oursTime - oursDb + frameworkTime + log10Db;
    state.counters["frame_us"] = 1.0e6 * frameTime / iterations;
    state.counters["frame_framework_us"] = 1.0e6 * oldFrame / iterations;
    state.counters["frame_ratio"] = frameTime / oldFrame;
    state.counters["transform_us"] = 1.0e6 * oursTime / iterations;
    state.counters["transform_framework_us"] = 1.0e6 * frameworkTime / iterations;
    state.counters["transform_ratio"] = oursTime / frameworkTime;
    state.counters["decibels_ratio"] = oursDb / log10Db;
}
BENCHMARK (BM_SpectrumStereoFrame_VsFrameworkTransform)->Arg (2048)->Arg (8192)->UseManualTime()->Unit (benchmark::kMicrosecond);

// One filled-area chart call over 1000 columns for a 2048-point frame at 48 kHz.
static void BM_SpectrumChartCall (benchmark::State& state)
{
    QfFftProcessor engine (QfFftProcessor::Worker::caller);
    QfFftChartBuilder builder (engine);
    builder.chartBounds = { 0.0f, 0.0f, 1000.0f, 300.0f };
    builder.updateBounds();
    builder.prepareToDraw (48000, 2048, 1);
    builder.setVisibility[0] = true;

    QfFftFrameStore frame (1, juce::AudioBuffer<float> (1, 4096));
    std::minstd_rand random (5);
    std::uniform_real_distribution<float> positions (0.0f, builder.floorY);

    for (int k = 0; k < 4096; ++k)
        frame[0].setSample (0, k, positions (random));

    for (auto _ : state)
    {
        builder.chartFunction (frame);
        benchmark::DoNotOptimize (builder.chartPoints[0].data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_SpectrumChartCall)->Unit (benchmark::kMicrosecond);
