// One paint of each bar-meter primitive at its real size, at 1x and 2x: a limiter panel frame paints about
// twenty of them, so each should stay well under 0.1 ms at 1x.
#include "PaintOnce.h"

#include <gui/meters/KMeter_MonitorHorizontal.h>
#include <gui/meters/K_MeterDbToDimensionTranslator.h>
#include <gui/meters/K_MeterRullerHorizontal.h>
#include <gui/meters/ThresholdMarkerHorizontal.h>
#include <gui/meters/VN2_ClipperMonitorHirizontal.h>
#include <gui/meters/VN2_ClipperMonitorVertical.h>
#include <gui/meters/VN2_ClippDiode.h>
#include <gui/meters/VN2_GainMonitorHorizontal.h>
#include <gui/meters/VN2_GainMonitorVertical.h>
#include <gui/meters/VN2_GrMonitorHorizontal.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterRullerHorizontal.h>
#include <gui/meters/VN2_MeterRullerVertical.h>

#include <benchmark/benchmark.h>

namespace
{
float scaleOf (const benchmark::State& state) { return (float) state.range (0); }

void paintLoop (benchmark::State& state, std::initializer_list<juce::Component*> components)
{
    std::vector<std::unique_ptr<PaintOnce>> painters;
    for (auto* c : components)
        painters.push_back (std::make_unique<PaintOnce> (*c, scaleOf (state)));

    for (auto _ : state)
        for (auto& paint : painters)
            (*paint)();
}

struct LimiterRig
{
    explicit LimiterRig (float dimension) { translator.scaleType = 1; translator.dimension = dimension; }
    VN2_MeterDbToDimensionTranslator translator;
    VN2_ClippDiode diode;
};

template <typename Bar>
void levelBarLoop (benchmark::State& state, int width, int height)
{
    juce::ScopedJuceInitialiser_GUI juce;
    LimiterRig rig ((float) juce::jmax (width, height));
    Bar bar (rig.translator, rig.diode);
    bar.setBounds (0, 0, width, height);
    bar.level = -7.3f;
    bar.holdLevel = -3.1f;
    paintLoop (state, { &bar });
}

void BM_LevelBarVertical (benchmark::State& state) { levelBarLoop<VN2_GainMonitorVertical> (state, 20, 300); }
void BM_LevelBarHorizontal (benchmark::State& state) { levelBarLoop<VN2_GainMonitorHorizontal> (state, 670, 40); }

void BM_KBar (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    K_MeterDbToDimensionTranslator translator;
    translator.dimension = 660.0f;
    VN2_ClippDiode diode;
    KMeter_MonitorHorizontal bar (translator, diode);
    bar.useStandardColours = true;
    bar.setBounds (0, 0, 660, 30);
    bar.level = 10.0f;
    bar.holdLevel = 12.0f;
    paintLoop (state, { &bar });
}

void BM_GainReductionAndClipperBars (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    LimiterRig rig (670.0f);
    VN2_GrMonitorHorizontal gr (rig.translator);
    gr.setBounds (0, 0, 670, 12);
    gr.gainReduction = -6.0f;
    VN2_ClipperMonitorHirizontal clipper;
    clipper.setBounds (0, 0, 670, 12);
    clipper.clipperLevel = 0.4f;
    VN2_ClipperMonitorVertical clipperVertical;
    clipperVertical.setBounds (0, 0, 10, 300);
    clipperVertical.clipperLevel = 0.4f;
    paintLoop (state, { &gr, &clipper, &clipperVertical });
}

void BM_MarkerAndDiode (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ThresholdMarkerHorizontal marker;
    marker.setBounds (0, 0, 10, 200);
    marker.state = 2;
    VN2_ClippDiode diode;
    diode.setBounds (0, 0, 8, 20);
    paintLoop (state, { &marker, &diode });
}

template <typename Ruler, typename Translator>
void rulerLoop (benchmark::State& state, juce::Rectangle<int> bounds, float dimension, int scaleType)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    parent.setBounds (0, 0, 800, 400);
    Translator translator;
    translator.scaleType = scaleType;
    translator.dimension = dimension;
    Ruler ruler (translator);
    ruler.scaleType = scaleType;
    parent.addAndMakeVisible (ruler);
    ruler.setBounds (bounds);
    paintLoop (state, { &ruler, ruler.textComponent.get() });
}

void BM_RulerVertical (benchmark::State& state)
{
    rulerLoop<VN2_MeterRullerVertical, VN2_MeterDbToDimensionTranslator> (state, { 20, 20, 10, 300 }, 300.0f, 1);
}

void BM_RulerHorizontal (benchmark::State& state)
{
    rulerLoop<VN2_MeterRullerHorizontal, VN2_MeterDbToDimensionTranslator> (state, { 40, 20, 670, 10 }, 670.0f, 1);
}

void BM_RulerK (benchmark::State& state)
{
    rulerLoop<K_MeterRullerHorizontal, K_MeterDbToDimensionTranslator> (state, { 40, 20, 660, 140 }, 660.0f, 2);
}
} // namespace

BENCHMARK (BM_LevelBarVertical)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_LevelBarHorizontal)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KBar)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GainReductionAndClipperBars)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MarkerAndDiode)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RulerVertical)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RulerHorizontal)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_RulerK)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
