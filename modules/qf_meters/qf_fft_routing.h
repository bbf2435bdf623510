#pragma once

// One published spectrum frame or one set of analysis windows: a buffer per buffer set.
using QfFftFrameStore = std::vector<juce::AudioBuffer<float>>;

// Turning completed analysis windows into chart positions: window, transform, dB, overlay, map, floor.
namespace qf_fft_routing
{
    // The chart geometry a frame is mapped with, taken once per frame.
    struct ChartScale
    {
        float top = 0.0f;
        float height = 0.0f;
        float minLevelDb = -90.0f;
        float maxLevelDb = 0.0f;
        float floorY = 0.0f;
    };

    struct Context
    {
        const QfRealFft* fft = nullptr;
        const float* window = nullptr;
        int windowLength = 0;
        const QfFftBufferSetLayout* layout = nullptr;
        const std::vector<std::unique_ptr<QfFilterSpectralPlot>>* overlays = nullptr;
        ChartScale scale;
    };

    // 0: every entry mono, 1: every entry stereo, 2: mono and stereo only, 3: anything else or no entries.
    int layoutClassOf (const QfFftBufferSetLayout& layout);

    // 20 log10 of each magnitude in place, to within 1e-4 dB of std::log10; 0 and values below the smallest
    // normal float read as minus infinity, infinity and NaN stay what they are. Written so the compiler vectorises
    // it: the spectrum converts thousands of bins per frame.
    void magnitudesToDecibels (float* d, int count) noexcept;

    // d holds n windowed-to-be samples (already gain-scaled) and room for 2n floats; leaves chart y
    // positions in d[0 .. n/2 - 1].
    void spectrumToChartY (float* d, int n, const Context& context, const float* overlayCurve, int overlayBins);

    // Mode 0: every channel of a set mapped, channel 0 then carries the envelope (the loudest at each bin).
    void routeEnvelope (const Context& context, QfFftFrameStore& out, const QfFftFrameStore& in);

    // Modes 1 to 4: first channel, second channel, mid (sum) or side (difference), written to channel 0 only.
    void routeSingleSource (int mode, const Context& context, QfFftFrameStore& out, const QfFftFrameStore& in);
}
