#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <ManualTime.h>
#include <core/PluginInstance.h>
#include <gui/pages/VN2_ClipperContent.h>

namespace
{
// The clipper page with its oscilloscope showing a 1 kHz sine cut at 0.5, sparks flying; the page sits in a
// holder so that its shading siblings are painted too.
struct ClipperBenchRig
{
    ClipperBenchRig()
    {
        instance.oscProcessor.prepareToPlay (48000.0);
        registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, 2);
        registry.setParamValue (nullptr, ParamData::engage, 1.0f);
        registry.setParamValue (nullptr, ParamData::clipperEngage, 1.0f);
        registry.setParamValue (nullptr, ParamData::softClipEnable, 1.0f);
        registry.setParamValue (nullptr, ParamData::hardClipEnable, 1.0f);
        registry.setParamValue (nullptr, ParamData::clipperTrim, 0.0f);

        page = std::make_unique<VN2_ClipperContent> (instance.oscProcessor, registry);
        page->oscilloscopeClock = clock.function();
        page->oscilloscopeFrames = frames.factory();
        holder.setSize (746, 345);
        page->setBounds (holder.getLocalBounds());
        holder.addAndMakeVisible (*page);

        registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
        page->timerCallback();
        scope()->sparkler->generator.seed (1);

        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / 48000.0));
        for (int frame = 0; frame < 8; ++frame)
            step();
    }

    ~ClipperBenchRig() { page.reset(); }

    QF_OscVisualisation* scope() const { return page->getOscilloscope(); }

    // One display frame's worth of audio and the frame itself.
    void step()
    {
        instance.oscProcessor.addBuffer (block);
        clock.advance (1000.0 / 60.0);
        frames.latest->step();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    ManualClock clock;
    ManualFrameSupply frames;
    juce::Component holder;
    std::unique_ptr<VN2_ClipperContent> page;
    juce::AudioBuffer<float> block { 1, 800 };
};
} // namespace

// The whole clipper page painted once, the oscilloscope's trace and sparks included.
static void BM_ClipperPagePaint (benchmark::State& state)
{
    ClipperBenchRig rig;
    PaintOnce paint (rig.holder, (float) state.range (0));
    paint();

    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_ClipperPagePaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// One oscilloscope frame: a frame's audio read in whole chunks, trace and sparks built, its 200 x 200 painted.
static void BM_OscilloscopeFrame (benchmark::State& state)
{
    ClipperBenchRig rig;
    auto& scope = *rig.scope();
    PaintOnce paint (scope, 1.0f);

    for (auto _ : state)
    {
        rig.step();
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_OscilloscopeFrame)->Unit (benchmark::kMicrosecond);
