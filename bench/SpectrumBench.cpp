#include <benchmark/benchmark.h>
#include <qf_meters/include_qf_meters.h>

#include <random>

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

        juce::dsp::FFT fft;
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

// The framework's transform alone, for both channels of a frame: the share of the frame it takes.
static void BM_SpectrumStereoTransformOnly (benchmark::State& state)
{
    const int n = (int) state.range (0);
    StereoFrame frame (n);
    std::vector<float> data ((size_t) (2 * n));

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
        {
            std::copy_n (frame.in[0].getReadPointer (c), n, data.begin());
            frame.fft.performFrequencyOnlyForwardTransform (data.data(), true);
        }

        benchmark::DoNotOptimize (data.data());
    }
}
BENCHMARK (BM_SpectrumStereoTransformOnly)->Arg (2048)->Arg (8192)->Unit (benchmark::kMicrosecond);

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
