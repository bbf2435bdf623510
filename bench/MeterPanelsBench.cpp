// One display frame of each meters-window panel and of the editor's meters strip at its real size (frame step and
// paint), at 1x and 2x; each should stay under 1 ms at 1x. The K-meter's window measurement is timed apart.
#include "PaintOnce.h"

#include <core/PluginInstance.h>
#include <gui/editor/VN2_MetersComponent.h>
#include <gui/meters/VN2_KMetersComp.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/meters/VN2_MetersWinComp.h>
#include <hardware/HidConnection.h>

#include <benchmark/benchmark.h>

namespace
{
// Frames only when the benchmark asks.
class HandFrames final : public QfFrameSource
{
public:
    void attach (juce::Component&, std::function<void()> f) override { onFrame = std::move (f); }
    void detach() override { onFrame = nullptr; }
    bool isAttached() const override { return onFrame != nullptr; }
    std::function<void()> onFrame;
};

// An instance without a link: the panels only need its registry and command queue.
struct Rig
{
    Rig()
    {
        Varnel2HidConnection::setManagerFactory ([]() -> std::unique_ptr<Varnel2HidManager> { return nullptr; });
        instance = std::make_unique<Varnel2PluginInstance>();
    }
    ~Rig()
    {
        instance.reset();
        Varnel2HidConnection::setManagerFactory (nullptr);
    }
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
    Varnel2ParamsManager& registry() { return instance->varnelParamsManager; }
};

void BM_LimiterPanelFrame (benchmark::State& state)
{
    Rig rig;
    VN2_MetersWinComp panel (rig.registry());
    auto frames = std::make_unique<HandFrames>();
    auto& hand = *frames;
    panel.setFrameSource (std::move (frames));
    panel.setBounds (0, 0, 766, 296);
    PaintOnce paint (panel, (float) state.range (0));
    float level = -20.0f;
    for (auto _ : state)
    {
        level = level > -1.0f ? -20.0f : level + 0.37f;
        rig.registry().setNonAutomatableParamValue (nullptr, ParamData::inputPeakLevelCh1, level);
        rig.registry().setNonAutomatableParamValue (nullptr, ParamData::outputPeakLevelCh2, level + 0.5f);
        rig.registry().setNonAutomatableParamValue (nullptr, ParamData::gainReductionCh1, -level / 4.0f);
        hand.onFrame();
        paint();
    }
}
BENCHMARK (BM_LimiterPanelFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// Every value moves every frame: levels, holds (read-outs re-formatted, diodes toggling), reduction, clipper.
void BM_EditorMetersStripFrame (benchmark::State& state)
{
    Rig rig;
    auto& r = rig.registry();
    VN2_MetersComponent strip (r);
    auto frames = std::make_unique<HandFrames>();
    auto& hand = *frames;
    strip.setFrameSource (std::move (frames));
    strip.setBounds (0, 0, 180, 410);
    PaintOnce paint (strip, (float) state.range (0));
    float level = -20.0f;
    for (auto _ : state)
    {
        level = level > 1.0f ? -20.0f : level + 0.37f;
        for (auto id : { ParamData::inputPeakLevelCh1, ParamData::inputPeakLevelCh2, ParamData::outputPeakLevelCh1,
                         ParamData::outputPeakLevelCh2, ParamData::inputPeakHoldCh1, ParamData::inputPeakHoldCh2,
                         ParamData::outputPeakHoldCh1, ParamData::outputPeakHoldCh2 })
            r.setNonAutomatableParamValue (nullptr, id, level);
        r.setNonAutomatableParamValue (nullptr, ParamData::gainReductionCh1, -level / 4.0f);
        r.setNonAutomatableParamValue (nullptr, ParamData::gainReductionCh2, -level / 5.0f);
        r.setNonAutomatableParamValue (nullptr, ParamData::clipperLevel, (level + 20.0f) / 21.0f);
        hand.onFrame();
        paint();
    }
}
BENCHMARK (BM_EditorMetersStripFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

struct KRig : Rig
{
    KRig()
    {
        processor.prepareToPlay (48000.0, 512, 2);
        panel = std::make_unique<VN2_KMetersComp> (registry(), *instance, processor);
        panel->setBounds (0, 0, 766, 296);
        juce::AudioBuffer<float> block (2, 800);
        for (int hop = 0; hop < 40; ++hop)
        {
            for (int i = 0; i < 800; ++i)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, 0.5f * (float) std::sin ((hop * 800 + i) * 0.13));
            processor.addBuffer (block);
            processor.readBuffer();
        }
    }
    ~KRig() { panel.reset(); }
    QF_KMeterProcessor processor;
    std::unique_ptr<VN2_KMetersComp> panel;
};

void BM_KMeterPanelFrame (benchmark::State& state)
{
    KRig rig;
    PaintOnce paint (*rig.panel, (float) state.range (0));
    for (auto _ : state)
    {
        rig.panel->prepareToPaint (1000.0 / 60.0);
        paint();
    }
}
BENCHMARK (BM_KMeterPanelFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_KMeterProcessBuffer600ms (benchmark::State& state)
{
    KRig rig;
    for (auto _ : state)
        rig.panel->processBuffer (rig.processor.outputBuffer);
}
BENCHMARK (BM_KMeterProcessBuffer600ms)->Unit (benchmark::kMicrosecond);

class BenchPage : public VN2_MeterWithWidgetComponent
{
public:
    using VN2_MeterWithWidgetComponent::VN2_MeterWithWidgetComponent;
    void resizedImpl() override {}
};

void BM_SideWidgetFrame (benchmark::State& state)
{
    Rig rig;
    rig.registry().setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetMode, 0);
    QF_RmsProcessor processor;
    processor.prepareToPlay (48000.0, 512, 2);
    BenchPage page (rig.registry(), processor);
    double now = 0.0;
    page.setClock ([&now] { return now; });
    page.setBounds (0, 0, 800, 110);
    PaintOnce paint (page, (float) state.range (0));
    for (auto _ : state)
    {
        now += 1000.0 / 60.0;
        page.prepareToPaint (1000.0 / 60.0);
        paint();
    }
}
BENCHMARK (BM_SideWidgetFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
} // namespace
