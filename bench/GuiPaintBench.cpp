#include <benchmark/benchmark.h>

#include "PaintOnce.h"
#include <gui/widgets/VN2_MasterSlider.h>

// The master bars repaint on every value the host or the mouse sends: one paint at each display scale.
static void BM_MasterSliderPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto scale = (float) state.range (0);

    VN2_MasterSlider bar ({});
    bar.setQfNormalisableRange ({ -10.0, 12.0, 0.1 }, 0.0);
    bar.setValue (1.0, juce::dontSendNotification);
    bar.setSize (160, 10);

    PaintOnce paint (bar, scale);
    for (auto _ : state)
    {
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));
    }
}
BENCHMARK (BM_MasterSliderPaint)->Arg (1)->Arg (2);
