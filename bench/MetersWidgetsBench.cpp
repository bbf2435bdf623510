#include <benchmark/benchmark.h>

#include "PaintOnce.h"

#include <gui/widgets/VN2d_LufsComponent.h>
#include <gui/widgets/VN2d_WidgetFlatSlider.h>

// What repeats every display frame on a meter page: the side widget's new level reading and its repaint.
static void BM_WidgetSliderLevelFrame (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    VN2d_WidgetFlatSlider slider;
    slider.setRange (-100.0, 24.0, 0.0);
    slider.setSliderMode (ParamData::rmsLevel);
    slider.setBounds (0, 0, 95, 46);
    PaintOnce paint (slider, scale);
    float level = -18.0f;
    for (auto _ : state)
    {
        level = level < -30.0f ? -18.0f : level - 0.1f;
        slider.setLevelReading (level);
        paint();
    }
}
BENCHMARK (BM_WidgetSliderLevelFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// A loudness read-out redrawn with its value and four corner texts.
static void BM_LufsReadOutPaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    VN2d_LufsComponent readOut ("INTEGRATED");
    readOut.valueText = "-23.4";
    readOut.topLeftText = "-1.2 dB TP";
    readOut.topRightText = "INTEGRATED";
    readOut.bottomLeftText = "M -21.0";
    readOut.bottomRightText = "LUFS";
    readOut.setBounds (0, 0, 300, 200);
    PaintOnce paint (readOut, scale);
    for (auto _ : state)
        paint();
}
BENCHMARK (BM_LufsReadOutPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
