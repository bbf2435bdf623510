#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <core/PluginInstance.h>
#include <gui/pages/VN2_FftAnalyserView.h>
#include <gui/pages/VN2_FftSettingsComponent.h>

// One display frame of the editor's analyser: the view takes a new 8192-point spectrum and paints everything
// (curve fill and stroke, grid, labels, edge fade, the cursor read-out) at 985 x 200, at each display scale.
static void BM_AnalyserViewFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = (float) state.range (0);
    constexpr double sampleRate = 48000.0;

    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setNonAutomatableParamValue (nullptr, ParamData::analyserResolution, 10);
    registry.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);

    QfFftProcessor engine (QfFftProcessor::Worker::caller);
    QfFftBufferSetLayout layout ((int) sampleRate, 512);
    layout.appendLayout (true, 1);
    engine.prepareToPlay (sampleRate, layout);

    VN2_FftAnalyserView view (registry, engine);
    view.setSize (985, 200);
    engine.timerCallback();
    registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
    view.startup.timerCallback();
    engine.timerCallback();

    const juce::MouseEvent at (juce::Desktop::getInstance().getMainMouseSource(), { 500.0f, 80.0f }, {}, 1.0f, 0.0f, 0.0f,
                               0.0f, 0.0f, &view, &view, juce::Time(), { 500.0f, 80.0f }, juce::Time(), 1, false);
    view.mouseEnter (at);

    juce::AudioBuffer<float> block (1, 512);
    juce::Random random (7);
    PaintOnce paint (view, scale);

    for (auto _ : state)
    {
        state.PauseTiming();

        // A hop of noise and tones: the FFT side publishes a new frame for the display to take.
        do
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (0, i, 0.3f * (random.nextFloat() - 0.5f) + 0.3f * std::sin (0.05f * (float) i));

            engine.addBufferSet (&block, block.getNumSamples());
        } while (engine.runPass() != QfFftProcessor::PassResult::processed);

        while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
        state.ResumeTiming();

        engine.pullGuiFrame();
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_AnalyserViewFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// The analyser settings window's content painted once at 1x.
static void BM_AnalyserSettingsPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    Varnel2PluginInstance instance;
    VN2_FftSettingsComponent panel (instance.varnelParamsManager);
    PaintOnce paint (panel, 1.0f);

    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_AnalyserSettingsPaint)->Unit (benchmark::kMillisecond);
