// One display frame of the vectorscope (frame step and paint) at its page size with every dot in the half circle,
// at 1x and 2x; each should stay under 1 ms at 1x. Its measurement of one hop is timed apart.
#include "PaintOnce.h"

#include <ManualTime.h>

#include <gui/meters/VN2_VScopeComponent.h>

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
} // namespace
