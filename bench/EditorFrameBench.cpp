#include <benchmark/benchmark.h>

#include "LinkForTests.h"
#include "PaintOnce.h"
#include "TemporaryHome.h"

#include <gui/editor/PluginEditor.h>

namespace
{
// One instance for every run, without a link to a unit; its presets and settings go to the run's own folder.
struct EditorBenchRig
{
    EditorBenchRig() { instance = std::make_unique<Varnel2PluginInstance>(); }
    ~EditorBenchRig() { instance.reset(); }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance;
};

EditorBenchRig& rig()
{
    static EditorBenchRig shared;
    return shared;
}
} // namespace

// Opening the editor as a host does: its construction and its first full paint with the software renderer, at
// a display scale of 1 or 2. Closing it is not timed.
static void BM_EditorOpenAndFirstPaint (benchmark::State& state)
{
    auto& instance = *rig().instance;
    const auto scale = (float) state.range (0);

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        PaintOnce paint (*editor, scale);
        paint();
        benchmark::DoNotOptimize (paint.getImage().getPixelAt (0, 0));

        state.PauseTiming();
        instance.editorBeingDeleted (editor.get());
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_EditorOpenAndFirstPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
