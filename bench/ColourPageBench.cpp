#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <ColourPageRig.h>
#include <GeneratedMix.h>
#include <gui/pages/ColourSpectrumFeed.h>

namespace
{
using namespace ParamData;

// DRIVE and MIX at 100 on both generators of channel 1: the fullest pictures.
void fullColour (ColourPageRig& rig)
{
    for (int id : { firstColorDriveCh1, secondColorDriveCh1, firstColorMixCh1, secondColorMixCh1 })
        rig.setParam (id, 100.0f);
}
} // namespace

// The whole colour page (746 x 345) painted once over a running spectrum, at each display scale.
static void BM_ColourPagePaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ColourPageRig rig (true);
    fullColour (rig);
    stepTimer (rig.page->feed.startup);
    GeneratedMix mix (rig.sampleRate);
    rig.play (500.0, std::ref (mix), *rig.frames);
    PaintOnce paint (*rig.page, (float) state.range (0));

    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_ColourPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// One display frame of the colour page: the engine's screen step with a new spectrum, the columns, and the two
// pictures painted (the page's other children do not change), at each display scale.
static void BM_ColourPageFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = (float) state.range (0);
    ColourEngineRig rig;
    rig.set (processorReadyToPlay, true);
    VN2_ColourVisualisation odd (VN2_ColourVisualisation::oddHarmonics, rig.registry);
    VN2_ColourVisualisation even (VN2_ColourVisualisation::evenHarmonics, rig.registry);
    ColourSpectrumFeed feed (rig.registry, rig.engine, odd, even);
    feed.begin();
    feed.setSampleRate (rig.sampleRate);
    feed.layOut (scale);
    odd.setSize (juce::roundToInt (300.0f * scale), juce::roundToInt (125.0f * scale));
    even.setSize (odd.getWidth(), odd.getHeight());
    rig.engine.timerCallback();
    feed.startup.timerCallback();

    for (auto* picture : { &odd, &even })
        for (int id : { firstColorDriveCh1, firstColorMixCh1 })
            picture->paramValueChanged (id, 100.0f);

    GeneratedMix mix (rig.sampleRate);
    PaintOnce paintOdd (odd, 1.0f), paintEven (even, 1.0f);

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto target = rig.sampleIndex + rig.engine.getHopSize();
        qf_test::feedEngineUntil (rig.engine, rig.block, rig.sampleIndex, target, std::ref (mix));
        state.ResumeTiming();

        feed.frameStep();
        paintOdd();
        paintEven();
        benchmark::DoNotOptimize (paintEven.getImage().getPixelAt (0, 0));
    }

    state.counters["columns"] = (double) odd.columns.size();
}
BENCHMARK (BM_ColourPageFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The harmonic curve and gradients of one picture at scale 2 (303 columns): 50 bells per column.
static void BM_ColourUpdateHarmonics (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Varnel2PluginInstance instance;
    VN2_ColourVisualisation picture (VN2_ColourVisualisation::oddHarmonics, instance.varnelParamsManager);
    picture.columns.resize (303);
    picture.harmonicCurve.resize (303);
    picture.setFrequencyRange (40.0f, 20000.0f);
    picture.setSize (600, 250);
    picture.paramValueChanged (firstColorDriveCh1, 100.0f);
    picture.paramValueChanged (firstColorMixCh1, 100.0f);

    for (auto _ : state)
    {
        picture.updateHarmonics();
        benchmark::DoNotOptimize (picture.harmonicCurve.data());
    }
}
BENCHMARK (BM_ColourUpdateHarmonics)->Unit (benchmark::kMicrosecond);
