#include "Gallery.h"

#include <EngineFeed.h>
#include <LinkForTests.h>
#include <ManualTime.h>
#include <TestNoise.h>

#include <core/PluginInstance.h>
#include <gui/meters/VN2_RtaAnalyserView_new.h>
#include <gui/meters/VN2_VScopeComponent.h>

#include <random>

namespace
{
// Noise on both channels, right = correlation x left + the rest independent.
void feedNoise (QF_VScopeProcessor& processor, ManualFrameSource& frames, double correlation)
{
    std::mt19937 random (1234);
    std::normal_distribution<float> normal (0.0f, 0.22f);
    const auto rest = (float) std::sqrt (1.0 - correlation * correlation);
    juce::AudioBuffer<float> block (2, 800);

    for (int frame = 0; frame < 90; ++frame)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const auto a = normal (random);
            block.setSample (0, i, a);
            block.setSample (1, i, (float) correlation * a + rest * normal (random));
        }
        processor.addBuffer (block);
        frames.step();
    }
}
} // namespace

QF_GALLERY_PAGE (scope_views)
{
    const std::pair<const char*, double> signals[] = { { "mono", 1.0 }, { "antiphase", -1.0 }, { "decorrelated", 0.0 } };

    for (const auto& [name, correlation] : signals)
    {
        QF_VScopeProcessor processor;
        processor.prepareToPlay (48000.0, 800, 2);
        VN2_VScopeComponent view (processor);
        ManualClock clock;
        auto source = std::make_unique<ManualFrameSource>();
        auto& frames = *source;
        view.setFrameSource (std::move (source));
        view.setClock ([&clock] { clock.advance (1000.0 / 60.0); return clock.nowMs; });
        view.setBounds (0, 0, 560, 360);
        view.setVisible (true);
        feedNoise (processor, frames, correlation);

        for (float s : { 1.0f, 2.0f })
            out.save (juce::String ("vscope_") + name, view, s);
    }
}

QF_GALLERY_PAGE (rta_view)
{
    LinkForTests link { LinkForTests::noManager };
    auto instance = std::make_unique<Varnel2PluginInstance>();
    auto& registry = instance->varnelParamsManager;
    const auto set = [&registry] (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); };
    set (ParamData::windowMeterSourceHd, ParamData::hardwareInput);
    set (ParamData::windowRtaShowPeaks, true);
    set (ParamData::windowRtaPeakHoldTime, 2);
    set (ParamData::processorReadyToPlay, true);

    // A programme-like spectrum, then a quieter one under the held peaks.
    const auto bytesFor = [] (float lift)
    {
        juce::MemoryBlock block (30);
        for (int band = 0; band < 30; ++band)
        {
            const auto level = -12.0f - 0.9f * std::abs ((float) band - 9.0f) - lift + 4.0f * std::sin ((float) band * 1.7f);
            static_cast<juce::uint8*> (block.getData())[band] = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (-level / 60.0f * 255.0f));
        }
        return block;
    };

    for (bool standard : { false, true })
        for (int height : { 290, 370, 450 })
        {
            set (ParamData::windowRtaUseStandardColours, standard);
            VN2_RtaAnalyserView_new view (registry, instance->rtaFftProcessor);
            view.setSize (770, height);
            view.startup.timerCallback();
            set (ParamData::windowRtaHwMeasure, bytesFor (0.0f));
            set (ParamData::windowRtaHwMeasure, bytesFor (9.0f));

            for (float s : { 1.0f, 2.0f })
                out.save ((standard ? "rta_standard_" : "rta_main_") + juce::String (height), view, s);
        }
}

// The software source on pink and white noise through the spectrum engine: pink stands level across the bands,
// white rises 1 dB a band. Then four tones at -12 dBFS, two of them in bands the low bands' engine reads: each
// stands in its own band at its level.
QF_GALLERY_PAGE (rta_noise)
{
    LinkForTests link { LinkForTests::noManager };
    auto instance = std::make_unique<Varnel2PluginInstance>();
    auto& registry = instance->varnelParamsManager;
    const auto set = [&registry] (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); };
    set (ParamData::windowMeterSourceHd, ParamData::software);
    set (ParamData::windowRtaShowPeaks, true);
    set (ParamData::windowRtaPeakHoldTime, 0);
    set (ParamData::windowRtaReturnRate, 0);
    set (ParamData::processorReadyToPlay, true);

    enum class Signal { pink, white, tones };
    for (auto signal : { Signal::pink, Signal::white, Signal::tones })
    {
        set (ParamData::windowRtaUseStandardColours, signal == Signal::white);
        ManualClock clock;
        QfFftProcessor engine { QfFftProcessor::Worker::caller };
        engine.setClock (clock.function());
        QfFftBufferSetLayout layout (48000, 512);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (48000.0, layout);

        VN2_RtaAnalyserView_new view (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        auto& frames = *source;
        view.setFrameSource (std::move (source));
        view.setClock (clock.function());
        view.setSize (770, 290);
        view.setVisible (true);
        view.startup.timerCallback();
        engine.timerCallback();

        // White noise at -20 dBFS r.m.s., pink a little louder so its top bands show as well.
        TestNoise noise (signal == Signal::pink, signal == Signal::pink ? 0.3f : 0.1f, 2468);
        const auto tone = [] (double hz, juce::int64 i) { return 0.251f * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) i / 48000.0); };
        EngineFeed feed (engine, clock, 48000.0, 512);
        feed.play (3000.0, [&] (juce::int64 i)
        {
            if (signal != Signal::tones)
                return noise.next();
            return tone (31.6228, i) + tone (100.0, i) + tone (158.489, i) + tone (1000.0, i);
        }, frames, 1000.0 / 60.0);

        const char* names[] = { "rta_pink_noise", "rta_white_noise", "rta_tones" };
        for (float s : { 1.0f, 2.0f })
            out.save (names[(int) signal], view, s);
    }
}
