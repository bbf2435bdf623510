#include <benchmark/benchmark.h>

#include <qf_gui/include_qf_gui.h>

#include "PaintOnce.h"

// One paint of 100 stars, as the clipper page repaints them at every display frame (target: under 1 ms at 1x).
static void sparklerPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = (float) state.range (0);

    QfSparkler sparkler ([] { return 0.0; });
    sparkler.setBounds (0, 0, 600, 200);
    sparkler.generator.seed (5);
    sparkler.activeCount = (int) sparkler.particles.size();

    for (size_t i = 0; i < sparkler.particles.size(); ++i)
    {
        auto& p = sparkler.particles[i];
        const auto size = sparkler.sizeRange (sparkler.generator);
        p.colour = juce::Colours::orange;
        p.alpha = 0.8f;
        p.bounds = juce::Rectangle<float> (size, size).withCentre ({ 6.0f * (float) i, i % 2 == 0 ? 50.0f : 150.0f });
    }

    PaintOnce paint (sparkler, scale);

    for (auto _ : state)
    {
        paint();
        benchmark::ClobberMemory();
    }
}
BENCHMARK (sparklerPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
