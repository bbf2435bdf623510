#include "Gallery.h"

#include <LinkForTests.h>
#include <ManualTime.h>

#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/meters/VN2_KMetersComp.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/meters/VN2_MetersWinComp.h>

namespace
{
// The meters window's background behind a panel, which draws nothing of its own.
class Backdrop : public juce::Component
{
public:
    Backdrop (juce::Component& content, int margin) : inner (content)
    {
        addAndMakeVisible (inner);
        setSize (inner.getWidth() + 2 * margin, inner.getHeight() + 2 * margin);
        inner.setTopLeftPosition (margin, margin);
    }
    ~Backdrop() override { removeChildComponent (&inner); }
    void paint (juce::Graphics& g) override { g.fillAll (VN2d::Colours::background); }

private:
    juce::Component& inner;
};

struct Rig
{
    Rig()
    {
        auto set = [this] (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); };
        set (ParamData::showThreshold, true);
        set (ParamData::showPeaks, true);
        set (ParamData::verticalMeterType, 0);
        set (ParamData::windowMeterSizeScale, 1.0);
    }
    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
};

void limiterPanel (qf_gallery::Output& out, Rig& rig, bool zoomed)
{
    auto& r = rig.registry;
    r.setNonAutomatableParamValue (nullptr, ParamData::hiResolutionMeters, zoomed);
    r.setParamValue (nullptr, ParamData::inputGain, 6.0f);
    VN2_MetersWinComp panel (r);
    auto frames = std::make_unique<ManualFrameSource>();
    auto& step = *frames;
    panel.setFrameSource (std::move (frames));
    panel.setBounds (0, 0, 766, 296);

    const std::pair<int, double> values[] = {
        { ParamData::inputPeakLevelCh1, -4.2 },  { ParamData::inputPeakLevelCh2, -6.8 },
        { ParamData::inputPeakHoldCh1, 0.0 },    { ParamData::inputPeakHoldCh2, -2.3 },
        { ParamData::gainReductionCh1, 5.5 },    { ParamData::gainReductionCh2, 3.1 },
        { ParamData::clipperLevel, 0.35 },       { ParamData::outputPeakLevelCh1, -1.2 },
        { ParamData::outputPeakLevelCh2, -1.9 }, { ParamData::outputPeakHoldCh1, -0.4 },
        { ParamData::outputPeakHoldCh2, -0.7 },
    };
    for (const auto& [id, v] : values)
        r.setNonAutomatableParamValue (nullptr, id, v);
    step.step();

    Backdrop sheet (panel, 10);
    const juce::String scaleName = zoomed ? "zoomed" : "full";
    const char* states[] = { "idle", "hovered", "pressed" };
    for (int state = 0; state < 3; ++state)
    {
        panel.thresholdMarker->state = state;
        for (const float s : { 1.0f, 2.0f })
            out.save ("limiter_" + scaleName + "_marker_" + states[state], sheet, s);
    }
}

void kMeterPanel (qf_gallery::Output& out, Rig& rig, int scale, bool standardColours)
{
    auto& r = rig.registry;
    r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, ParamData::software);
    r.setNonAutomatableParamValue (nullptr, ParamData::windowKMeterScale, scale);
    r.setNonAutomatableParamValue (nullptr, ParamData::windowKMeterUseStandardColours, standardColours);
    r.setNonAutomatableParamValue (nullptr, ParamData::windowKMeterShowOverCounter, true);
    r.setNonAutomatableParamValue (nullptr, ParamData::windowKMeterShowPeaks, true);

    QF_KMeterProcessor processor;
    processor.prepareToPlay (48000.0, 512, 2);
    VN2_KMetersComp panel (r, *rig.instance, processor);
    panel.setBounds (0, 0, 766, 296);
    ManualClock clock;
    panel.setClock (clock.function());
    auto frames = std::make_unique<ManualFrameSource>();
    auto& step = *frames;
    panel.setFrameSource (std::move (frames));
    panel.setVisible (true);

    // Left: programme near the reference with peaks above full scale now and then; right: quieter.
    double phase = 0.0;
    for (int f = 0; f < 90; ++f)
    {
        juce::AudioBuffer<float> block (2, 800);
        for (int i = 0; i < 800; ++i)
        {
            phase += juce::MathConstants<double>::twoPi * 997.0 / 48000.0;
            const auto burst = (f % 30) < 3 ? 1.2f : 0.45f;
            block.setSample (0, i, burst * (float) std::sin (phase));
            block.setSample (1, i, 0.18f * (float) std::sin (phase * 1.01));
        }
        processor.addBuffer (block);
        clock.advance (1000.0 / 60.0);
        step.step();
    }

    Backdrop sheet (panel, 10);
    const juce::String name = "kmeter_K" + juce::String (scale == 0 ? 12 : (scale == 1 ? 14 : 20))
                            + (standardColours ? "_standard" : "_plain");
    for (const float s : { 1.0f, 2.0f })
        out.save (name, sheet, s);
}

class GalleryWidgetPage : public VN2_MeterWithWidgetComponent
{
public:
    using VN2_MeterWithWidgetComponent::VN2_MeterWithWidgetComponent;
    void resizedImpl() override {}
    void paint (juce::Graphics& g) override { g.fillAll (VN2d::Colours::background); }
};

void sideWidget (qf_gallery::Output& out, Rig& rig)
{
    auto& r = rig.registry;
    r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterType, 0);
    r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSourceHd, ParamData::hardwareOutput);
    r.setParamValue (nullptr, ParamData::inputGain, 4.5f);
    r.setParamValue (nullptr, ParamData::outputGain, -1.5f);
    QF_RmsProcessor processor;
    processor.prepareToPlay (48000.0, 512, 2);

    r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSizeScale, 1.0);
    for (int mode = 0; mode < 3; ++mode)
    {
        r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetMode, mode);
        GalleryWidgetPage page (r, processor);
        ManualClock clock;
        page.setClock (clock.function());
        page.setFrameSource (std::make_unique<ManualFrameSource>());
        page.setBounds (0, 0, 800, 110);
        r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetRmsIn, -14.3);
        r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetRmsOut, -9.6);
        r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetCrestFactorIn, 4.2);
        r.setNonAutomatableParamValue (nullptr, ParamData::windowMeterWidgetCrestFactorOut, 2.7);
        clock.advance (20.0);
        page.prepareToPaint (20.0);
        for (const float s : { 1.0f, 2.0f })
            out.save ("widget_mode" + juce::String (mode), page, s);
        if (mode == 2)
        {
            page.setSize (800, 260);
            page.openSliderModesMenu();
            for (const float s : { 1.0f, 2.0f })
                out.save ("widget_chooser_open", page, s);
        }
    }
}
} // namespace

QF_GALLERY_PAGE (meter_panels)
{
    Rig rig;
    limiterPanel (out, rig, true);
    limiterPanel (out, rig, false);
    for (int scale = 0; scale < 3; ++scale)
        for (bool standard : { false, true })
            kMeterPanel (out, rig, scale, standard);
    sideWidget (out, rig);
}
