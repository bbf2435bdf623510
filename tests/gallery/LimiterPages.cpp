#include "Gallery.h"

#include <EditorFixture.h>
#include <MouseDriver.h>

#include <gui/pages/VN2_LimiterContent.h>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;

const juce::Rectangle<float> pageArea { 220.0f, 100.0f, 746.0f, 345.0f };

// Renders the cached looks of buttons and sliders now instead of 100 ms after their last resize.
void settle (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* hud = dynamic_cast<VN2_Button_hud*> (child))
            hud->prepareHudImage();
        if (auto* slider = dynamic_cast<VN2_Slider_big*> (child))
            slider->prepareSliderImage();
    }
}

void showPage (qf_gallery::Output& out, const juce::String& name, const std::function<void (Varnel2ParamsManager&)>& setUp,
               bool alsoAt2x = false)
{
    for (auto scale : { 1.0f, 2.0f })
    {
        if (scale > 1.0f && ! alsoAt2x)
            break;

        EditorRig rig (scale);
        setUp (rig.registry);
        auto& page = rig.make<VN2_LimiterContent> (pageArea, rig.registry, *rig.instance);
        settle (page);
        // Twice: the first picture lets the raised panel choose its shading as it paints.
        rig.editor->createComponentSnapshot (rig.scaled (pageArea.expanded (20.0f)), true, 1.0f);
        out.saveImage (name + "@" + juce::String ((int) scale) + "x",
                       rig.editor->createComponentSnapshot (rig.scaled (pageArea.expanded (20.0f)), true, 1.0f));
    }
}
} // namespace

QF_GALLERY_PAGE (limiter_page)
{
    showPage (out, "defaults", [] (Varnel2ParamsManager&) {}, true);
    showPage (out, "clipper_100_panel_inactive", [] (Varnel2ParamsManager& r)
    {
        r.setParamValue (nullptr, P::clipperEngage, 1.0f);
        r.setParamValue (nullptr, P::clipper, 100.0f);
        r.setNonAutomatableParamValue (nullptr, NA::scPanelActive, false);
    });
    showPage (out, "irel_on", [] (Varnel2ParamsManager& r) { r.setParamValue (nullptr, P::iRelease, 1.0f); });
    showPage (out, "bpm_source", [] (Varnel2ParamsManager& r)
    {
        r.setNonAutomatableParamValue (nullptr, NA::releaseSource, 1);
        r.setParamValue (nullptr, P::release, 500.0f);
    });
    showPage (out, "host_source", [] (Varnel2ParamsManager& r) { r.setNonAutomatableParamValue (nullptr, NA::releaseSource, 2); });
    showPage (out, "mid_boost_7k", [] (Varnel2ParamsManager& r)
    {
        r.setParamValue (nullptr, P::mfEnable, 1.0f);
        r.setParamValue (nullptr, P::mfFreq, 1.0f);
        r.setParamValue (nullptr, P::hpfEnable, 1.0f);
    });
}

QF_GALLERY_PAGE (sidechain_chart)
{
    for (auto scale : { 1.0f, 2.0f })
    {
        EditorRig rig (scale);
        rig.registry.setParamValue (nullptr, P::hpfEnable, 1.0f);
        rig.registry.setParamValue (nullptr, P::mfEnable, 0.0f);
        auto& chart = rig.make<VN2_ScFilterChart> ({ 310.0f, 227.0f, 220.0f, 100.0f }, rig.registry,
                                                   rig.instance->sideChainFftProcessor);
        const auto suffix = "@" + juce::String ((int) scale) + "x";
        out.saveImage ("idle" + suffix, chart.createComponentSnapshot (chart.getLocalBounds(), true, 1.0f));

        MouseDriver mouse (chart.chart);
        mouse.enter (chart.chart.highPassHitArea.getCentre());
        mouse.move (chart.chart.highPassHitArea.getCentre());
        out.saveImage ("hovered" + suffix, chart.createComponentSnapshot (chart.getLocalBounds(), true, 1.0f));

        const auto handle = chart.chart.highPassHitArea.getCentre();
        mouse.press (handle);
        mouse.drag (handle + juce::Point<float> (30.0f * scale, 0.0f));
        out.saveImage ("dragged" + suffix, chart.createComponentSnapshot (chart.getLocalBounds(), true, 1.0f));
        mouse.release (handle);

        chart.setEnabled (false);
        out.saveImage ("disabled" + suffix, chart.createComponentSnapshot (chart.getLocalBounds(), true, 1.0f));
    }
}

// The chart over a live side-chain spectrum: a bass line, a voice and a cymbal band through the high-pass at
// 100 Hz and the boost at 2 kHz, after a second of playing.
QF_GALLERY_PAGE (sidechain_spectrum)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setNonAutomatableParamValue (nullptr, NA::processorReadyToPlay, true);
    registry.setNonAutomatableParamValue (nullptr, NA::contentView, 1);
    registry.setParamValue (nullptr, P::hpfEnable, 1.0f);
    registry.setParamValue (nullptr, P::hpfFreq, 100.0f);
    registry.setParamValue (nullptr, P::mfEnable, 1.0f);
    registry.setParamValue (nullptr, P::mfFreq, 0.0f);

    QfFftProcessor engine (QfFftProcessor::Worker::caller);
    QfFftBufferSetLayout layout (48000, 256);
    layout.appendLayout (true, 1);
    engine.prepareToPlay (48000.0, layout);
    engine.setActive (true);

    VN2_ScFilterChart chart (registry, engine);
    chart.setSize (220, 100);
    engine.timerCallback();
    chart.view.startup.timerCallback();

    juce::AudioBuffer<float> block (1, 256);
    juce::Random random (3);
    juce::int64 sample = 0;
    const auto twoPi = juce::MathConstants<double>::twoPi;
    for (int frame = 0; frame < 60; ++frame)
    {
        for (int b = 0; b < 3; ++b)
        {
            for (int i = 0; i < 256; ++i, ++sample)
            {
                const auto t = (double) sample / 48000.0;
                auto v = 0.3 * std::sin (twoPi * 60.0 * t) + 0.1 * std::sin (twoPi * 440.0 * t) + 0.05 * std::sin (twoPi * 880.0 * t)
                       + 0.02 * std::sin (twoPi * 7000.0 * t) + 0.01 * (random.nextFloat() - 0.5f);
                block.setSample (0, i, (float) v);
            }
            engine.addBufferSet (&block, 256);
            while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
        }
        engine.pullGuiFrame();
    }

    out.save ("running", chart, 1.0f);
    out.save ("running", chart, 2.0f);
}
