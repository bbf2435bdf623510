#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <core/PluginInstance.h>
#include <gui/pages/VN2_LimiterContent.h>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;

// Every connector lit and both filter curves shown.
void lightEverything (Varnel2ParamsManager& registry)
{
    for (int id : { P::clipperEngage, P::msMatrixEngage, P::iRelease, P::grRangeEnable, P::hpfEnable, P::mfEnable, P::mfFreq })
        registry.setParamValue (nullptr, id, 1.0f);
    registry.setNonAutomatableParamValue (nullptr, NA::linkInOutParam, true);
}

// The side-chain engine stepped by hand, with a new spectrum ready for the next display frame.
void publishHop (QfFftProcessor& engine, juce::AudioBuffer<float>& block, juce::Random& random)
{
    do
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, 0.3f * (random.nextFloat() - 0.5f) + 0.3f * std::sin (0.05f * (float) i));
        engine.addBufferSet (&block, block.getNumSamples());
    } while (engine.runPass() != QfFftProcessor::PassResult::processed);

    while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
}

struct RunningChart
{
    RunningChart()
    {
        registry.setNonAutomatableParamValue (nullptr, NA::processorReadyToPlay, true);
        registry.setNonAutomatableParamValue (nullptr, NA::contentView, 1);
        QfFftBufferSetLayout layout (48000, 512);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (48000.0, layout);
    }

    void start (VN2_ScAnalyserView& view)
    {
        engine.timerCallback();
        view.startup.timerCallback();
        engine.timerCallback();
    }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    juce::AudioBuffer<float> block { 1, 512 };
    juce::Random random { 7 };
};
} // namespace

// The whole limiter page painted once (746 x 345 design units), every connector lit, both curves over the
// side-chain chart, at each display scale. The glows are blurred once per state, not per paint.
static void BM_LimiterPagePaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = (float) state.range (0);
    RunningChart rig;
    lightEverything (rig.registry);

    VN2_LimiterContent page (rig.registry, rig.instance);
    page.setBounds (0, 0, VN2_LimiterContent::designWidth, VN2_LimiterContent::designHeight);
    page.setVisible (true);
    PaintOnce paint (page, scale);
    paint();

    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
    state.counters["connectorRenders"] = (double) page.connectorRenders;
}
BENCHMARK (BM_LimiterPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// One display frame of the side-chain chart: the view takes a new spectrum and the chart paints the bars, both
// curves and the handles under the mouse, at 1x.
static void BM_SidechainChartFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    RunningChart rig;
    lightEverything (rig.registry);

    VN2_ScFilterChart chart (rig.registry, rig.engine);
    chart.setSize (220, 100);
    rig.start (chart.view);

    const juce::MouseEvent at (juce::Desktop::getInstance().getMainMouseSource(), { 60.0f, 60.0f }, {}, 1.0f, 0.0f, 0.0f,
                               0.0f, 0.0f, &chart.chart, &chart.chart, juce::Time(), { 60.0f, 60.0f }, juce::Time(), 1, false);
    chart.chart.mouseEnter (at);
    PaintOnce paint (chart, 1.0f);

    for (auto _ : state)
    {
        state.PauseTiming();
        publishHop (rig.engine, rig.block, rig.random);
        state.ResumeTiming();

        rig.engine.pullGuiFrame();
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_SidechainChartFrame)->Unit (benchmark::kMillisecond);
