// One display frame of the vectorscope (frame step and paint) at its page size with every dot in the half circle,
// and of the third-octave view (one 60 Hz tick of the software source and paint) at 770 x 290, at 1x and 2x; each
// should stay under 1 ms at 1x. The vectorscope's measurement of one hop and the third-octave view's spectrum side
// of one hop are timed apart.
#include "PaintOnce.h"

#include <ManualTime.h>

#include <core/PluginInstance.h>
#include <gui/meters/VN2_RtaAnalyserView_new.h>
#include <gui/meters/VN2_VScopeComponent.h>
#include <hardware/HidConnection.h>

#include <benchmark/benchmark.h>

#include <random>

namespace
{
// Decorrelated noise: dots spread over the whole half circle.
struct ScopeRig
{
    ScopeRig()
    {
        processor.prepareToPlay (48000.0, 800, 2);
        view = std::make_unique<VN2_VScopeComponent> (processor);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view->setFrameSource (std::move (source));
        view->setClock ([this] { return now += 1000.0 / 60.0; });
        view->setBounds (0, 0, 560, 360);
        view->setVisible (true);

        std::mt19937 random (99);
        std::normal_distribution<float> normal (0.0f, 0.25f);
        block.setSize (2, 800);
        for (int i = 0; i < block.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, normal (random));
        for (int f = 0; f < 70; ++f)
            frame();
    }

    ~ScopeRig() { view.reset(); }

    void frame()
    {
        processor.addBuffer (block);
        frames->step();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    QF_VScopeProcessor processor;
    std::unique_ptr<VN2_VScopeComponent> view;
    ManualFrameSource* frames = nullptr;
    juce::AudioBuffer<float> block;
    double now = 0.0;
};

void BM_VScopeFrame (benchmark::State& state)
{
    ScopeRig rig;
    PaintOnce paint (*rig.view, (float) state.range (0));
    paint();
    for (auto _ : state)
    {
        rig.frame();
        paint();
    }
}
BENCHMARK (BM_VScopeFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_VScopeProcessBufferPerHop (benchmark::State& state)
{
    ScopeRig rig;
    for (auto _ : state)
        rig.view->processBuffer (rig.processor.outputBuffer);
}
BENCHMARK (BM_VScopeProcessBufferPerHop)->Unit (benchmark::kMicrosecond);

// The view on an engine stepped by hand, holding a spectrum of three tones.
struct RtaRig
{
    RtaRig()
    {
        Varnel2HidConnection::setManagerFactory ([]() -> std::unique_ptr<Varnel2HidManager> { return nullptr; });
        instance = std::make_unique<Varnel2PluginInstance>();
        auto& registry = instance->varnelParamsManager;
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, ParamData::software);
        engine.setClock ([this] { return now; });
        QfFftBufferSetLayout layout (48000, 512);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (48000.0, layout);

        view = std::make_unique<VN2_RtaAnalyserView_new> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view->setFrameSource (std::move (source));
        view->setClock ([this] { return now; });
        view->setSize (770, 290);
        view->setVisible (true);
        registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
        view->startup.timerCallback();
        engine.timerCallback();

        juce::AudioBuffer<float> block (1, 512);
        for (int b = 0; b < 40; ++b)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto t = (double) (b * 512 + i) / 48000.0;
                block.setSample (0, i, (float) (0.3 * std::sin (628.3 * t) + 0.2 * std::sin (6283.0 * t) + 0.1 * std::sin (50265.0 * t)));
            }
            engine.addBufferSet (&block, 512);
            while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
        }
    }

    ~RtaRig()
    {
        view.reset();
        instance.reset();
        Varnel2HidConnection::setManagerFactory (nullptr);
    }

    void frame()
    {
        now += 1000.0 / 60.0;
        frames->step();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    std::unique_ptr<VN2_RtaAnalyserView_new> view;
    ManualFrameSource* frames = nullptr;
    double now = 1000.0;
};

void BM_RtaViewFrame (benchmark::State& state)
{
    RtaRig rig;
    PaintOnce paint (*rig.view, (float) state.range (0));
    paint();
    for (auto _ : state)
    {
        rig.frame();
        paint();
    }
}
BENCHMARK (BM_RtaViewFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The spectrum side of one hop of the third-octave view at 48 kHz: 4096 samples into the engine, the FFT side's
// passes (the low bands' decimated engine's too), then one 60 Hz tick of the view that takes the new frames.
void BM_RtaViewHop (benchmark::State& state)
{
    RtaRig rig;
    juce::AudioBuffer<float> block (1, 512);
    for (int i = 0; i < 512; ++i)
        block.setSample (0, i, (float) (0.3 * std::sin (0.0131 * i) + 0.2 * std::sin (0.5 * i)));

    for (auto _ : state)
    {
        for (int b = 0; b < 8; ++b)
        {
            rig.engine.addBufferSet (&block, 512);
            while (rig.engine.runPass() == QfFftProcessor::PassResult::processed) {}
        }
        rig.frame();
    }
}
BENCHMARK (BM_RtaViewHop)->Unit (benchmark::kMicrosecond);
} // namespace
