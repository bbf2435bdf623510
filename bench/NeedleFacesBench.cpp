#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <gui/meters/VN2_DbfsMeterComponent.h>
#include <gui/meters/VN2_PpmMeterComponent.h>
#include <gui/meters/VN2_Vu1MeterComponent.h>
#include <gui/meters/VN2_Vu2MeterComponent.h>

namespace
{
// A face as a page shows it: rendered, needles off their rest, texts on.
template <typename Face>
void setUp (Face& face)
{
    face.setSize (380, juce::roundToInt (face.getAspectRatio() * 380.0f));
    face.prepareMeterFace();
    face.setPeakHold (-6.0f);
    face.setRmsLevel (-14.0f);
    face.levelDb = -9.0f;
    face.updateMeter();
}

// One display frame's paint with the software renderer; the argument is the display scale (2: every length
// doubled, as a face at s = 2 has).
template <typename Face>
void paintFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Face face;
    setUp (face);
    PaintOnce paint (face, (float) state.range (0));
    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}

// The cached face, rendered once per settled size.
template <typename Face>
void renderFace (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Face face;
    face.setSize (380, juce::roundToInt (face.getAspectRatio() * 380.0f));
    for (auto _ : state)
    {
        face.prepareMeterFace();
        benchmark::DoNotOptimize (face.getFaceImage().getWidth());
    }
}

// A whole 60 Hz frame of the dBFS face on its page: both channels' hop of a 300 ms window measured, one
// ballistics call, the paint.
void dbfsFaceFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::array<VN2_DbfsMeterComponent, 2> faces;
    juce::AudioBuffer<float> window (2, 14400);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < window.getNumSamples(); ++i)
            window.setSample (c, i, (float) (0.5 * std::sin (0.13 * (double) i)));
    for (auto& face : faces)
    {
        face.setSampleRate (48000.0);
        setUp (face);
    }
    PaintOnce paint (faces[0], 1.0f);
    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            faces[(size_t) c].setVuLevel (window, c, 800);
        for (auto& face : faces)
            face.updateMeterWithBalistic (1000.0 / 60.0);
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}

// The volume indicator over one 800-sample hop (one channel at 48 kHz, 60 hops a second).
void vuDetectorHop (benchmark::State& state)
{
    VN2_VuDetector detector;
    detector.prepare (48000.0);
    std::vector<float> hop (800);
    for (size_t i = 0; i < hop.size(); ++i)
        hop[i] = (float) (0.5 * std::sin (0.13 * (double) i));
    for (auto _ : state)
    {
        detector.process (hop.data(), (int) hop.size());
        benchmark::DoNotOptimize (detector.getDeflection());
    }
}

// A whole display frame of a software-fed face while the host plays: the newest hop measured (1/60 s at the
// argument's rate, a 1 kHz tone), one ballistics step with no silence to add, then the paint at 1x.
template <typename Face>
void softwareFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto rate = (double) state.range (0);
    const auto hop = (int) std::lround (rate / 60.0);
    Face face;
    setUp (face);
    face.setSampleRate (rate);
    juce::AudioBuffer<float> window (1, hop);
    for (int i = 0; i < hop; ++i)
        window.setSample (0, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / rate)));
    PaintOnce paint (face, 1.0f);
    for (auto _ : state)
    {
        face.setVuLevel (window, 0, hop);
        face.updateMeterWithBalistic (0.0);
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
} // namespace

BENCHMARK_TEMPLATE (paintFrame, VN2_DbfsMeterComponent)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (paintFrame, VN2_PpmMeterComponent)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (renderFace, VN2_DbfsMeterComponent)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (renderFace, VN2_PpmMeterComponent)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (paintFrame, VN2_Vu1MeterComponent)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (paintFrame, VN2_Vu2MeterComponent)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (renderFace, VN2_Vu1MeterComponent)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (renderFace, VN2_Vu2MeterComponent)->Unit (benchmark::kMillisecond);
BENCHMARK (dbfsFaceFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (vuDetectorHop)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (softwareFrame, VN2_PpmMeterComponent)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (softwareFrame, VN2_Vu1MeterComponent)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
BENCHMARK_TEMPLATE (softwareFrame, VN2_Vu2MeterComponent)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
