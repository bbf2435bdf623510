#include <benchmark/benchmark.h>

#include "PaintOnce.h"

#include <qf_gui/include_qf_gui.h>

// Full paints of the snapshots bar and the menu bar, and the hint text's restyling. Arguments: the scale.

static void BM_SnapshotsBarPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    QfSnapshots bar;
    bar.setBounds (0, 0, 970, 100);
    bar.getButton (3).setToggleState (true, juce::dontSendNotification);
    PaintOnce paint (bar, (float) state.range (0));

    for (auto _ : state)
        paint();
}
BENCHMARK (BM_SnapshotsBarPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

static void BM_MenuBarPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    QfLookAndFeel look;
    QfMainMenu bar;
    bar.setLookAndFeel (&look);
    bar.setBounds (0, 0, 985, 25);
    bar.setSnapNo (16);
    bar.getUsbButton().setConnected (true);
    PaintOnce paint (bar, (float) state.range (0));

    for (auto _ : state)
        paint();

    bar.setLookAndFeel (nullptr);
}
BENCHMARK (BM_MenuBarPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

static void BM_HintRenderText (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    QfFormattedText text;
    text.setBounds (0, 0, juce::roundToInt (900.0 * (double) state.range (0)), 25 * (int) state.range (0));
    text.baseFont = juce::Font (14.0f * (float) state.range (0));
    text.defineTokens();
    text.editor.setText ("<b>Output gain</b> sets the level after the limiter; <i>drag</i> or type a value", false);

    for (auto _ : state)
        text.renderText();
}
BENCHMARK (BM_HintRenderText)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
