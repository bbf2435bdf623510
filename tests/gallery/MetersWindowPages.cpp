#include "Gallery.h"

#include <HostTimings.h>
#include <LinkForTests.h>
#include <ManualTime.h>

#include <core/PluginInstance.h>
#include <gui/meterswindow/VN2_KMeter.h>
#include <gui/meterswindow/VN2_LimiterMeter.h>
#include <gui/meterswindow/VN2_LufsMeter.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>
#include <gui/meterswindow/VN2_RtaMeter.h>
#include <gui/meterswindow/VN2_VScope.h>
#include <gui/meterswindow/VN2_VuMeter.h>

namespace
{
// The meters window's content at a size, on the unit's output levels so the needles stand where a test can see
// them, its faces' scales rendered.
struct WindowRig
{
    WindowRig()
    {
        set (ParamData::isConnected, true);
        set (ParamData::windowMeterSourceVu, 1);
        const std::pair<int, double> levels[] = {
            { ParamData::outputPeakLevelCh1, -4.0 }, { ParamData::outputPeakLevelCh2, -9.0 },
            { ParamData::outputPeakHoldCh1, -1.5 },  { ParamData::outputPeakHoldCh2, -6.0 },
            { ParamData::outputRmsLevelCh1, -14.0 }, { ParamData::outputRmsLevelCh2, -18.0 },
            { ParamData::inputPeakLevelCh1, -2.0 },  { ParamData::inputPeakLevelCh2, -7.0 },
            { ParamData::gainReductionCh1, -3.0 },   { ParamData::gainReductionCh2, -1.5 },
            { ParamData::clipperLevel, -0.8 },       { ParamData::windowKMeterPeakCh1, 6.0 },
            { ParamData::windowKMeterPeakCh2, 2.0 }, { ParamData::windowKMeterAvgCh1, -3.0 },
            { ParamData::windowKMeterAvgCh2, -8.0 },
        };
        for (const auto& [id, v] : levels)
            set (id, v);
    }

    void set (int id, juce::var v) { registry.setNonAutomatableParamValue (nullptr, id, v); }

    void show (int type, int width)
    {
        set (ParamData::windowMeterShowRemote, true);
        set (ParamData::windowMeterType, type);
        content.setSize (width, width * 3 / 5);
        if (auto* page = dynamic_cast<QF_VuMeter*> (content.getPage()))
        {
            stepTimer (*page);
            page->prepareToPaint (1000.0 / 60.0);
        }
        if (auto* scope = dynamic_cast<VN2_VScope*> (content.getPage()))
            playInto (*scope);
        if (auto* limiter = dynamic_cast<VN2_LimiterMeter*> (content.getPage()))
            limiter->limiterPanel.frameStep();
        if (auto* k = dynamic_cast<VN2_KMeter*> (content.getPage()))
            k->kMeters.prepareToPaint (1000.0 / 60.0);
    }

    static VN2_SettingsPanel* panelOf (juce::Component* page)
    {
        if (auto* p = dynamic_cast<VN2d_dBFS_meter*> (page))
            return &p->settingsPanel;
        if (auto* p = dynamic_cast<VN2_VScope*> (page))
            return &p->settingsPanel;
        if (auto* p = dynamic_cast<VN2_LimiterMeter*> (page))
            return &p->settingsPanel;
        if (auto* p = dynamic_cast<VN2_KMeter*> (page))
            return &p->settingsPanel;
        if (auto* p = dynamic_cast<VN2_RtaMeter*> (page))
            return &p->settingsPanel;
        return nullptr;
    }

    // Half a second of a wide stereo mix, frame by frame, so the scope has its dots and its marker.
    void playInto (VN2_VScope& scope)
    {
        instance->vscopeProcessor.prepareToPlay (48000.0, 800, 2);
        instance->rmsProcessor.prepareToPlay (48000.0, 800, 2);
        ManualClock clock;
        std::vector<ManualFrameSource*> frames;
        for (QF_DspVisualiser* v : { (QF_DspVisualiser*) &scope, (QF_DspVisualiser*) &scope.view })
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames.push_back (source.get());
            v->setFrameSource (std::move (source));
            v->setClock (clock.function());
        }

        juce::Random random (3);
        juce::AudioBuffer<float> hop (2, 800);
        for (int frame = 0; frame < 30; ++frame)
        {
            for (int i = 0; i < hop.getNumSamples(); ++i)
            {
                const auto common = 0.4f * (float) std::sin (0.05 * (frame * 800 + i));
                hop.setSample (0, i, common + 0.15f * (random.nextFloat() - 0.5f));
                hop.setSample (1, i, 0.8f * common + 0.15f * (random.nextFloat() - 0.5f));
            }
            instance->vscopeProcessor.addBuffer (hop);
            instance->rmsProcessor.addBuffer (hop);
            clock.advance (1000.0 / 60.0);
            for (auto* f : frames)
                f->step();
        }
    }

    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    VN2_MetersWindowComponent content { *instance, registry };
};
} // namespace

QF_GALLERY_PAGE (meters_window)
{
    WindowRig rig;
    const std::pair<int, const char*> pages[] = { { 0, "limiter" }, { 2, "vu1" },    { 3, "vu2" }, { 4, "dbfs" },
                                                  { 5, "ppm" },     { 6, "kmeter" }, { 7, "rta" }, { 8, "vscope" } };

    for (const auto width : { 800, 1600 })
        for (const auto& [type, name] : pages)
        {
            const auto size = juce::String (width);
            rig.show (type, width);
            out.save (juce::String (name) + "_" + size, rig.content, 1.0f);

            rig.set (ParamData::windowMeterShowRemote, false);
            out.save (juce::String (name) + "_" + size + "_overlay_hidden", rig.content, 1.0f);
            rig.set (ParamData::windowMeterShowRemote, true);

            if (auto* panel = WindowRig::panelOf (rig.content.getPage()))
            {
                panel->open();
                out.save (juce::String (name) + "_" + size + "_panel", rig.content, 1.0f);
                panel->close();
            }
        }
}

// The K-meter page on the unit's output with its -20 dBFS mark on each scale.
QF_GALLERY_PAGE (kmeter_mark)
{
    WindowRig rig;
    rig.set (ParamData::windowMeterSourceHd, 1);
    for (const auto width : { 800, 1600 })
    {
        rig.show (6, width);
        for (const auto& [scale, name] : { std::pair<int, const char*> { 0, "k12" }, { 1, "k14" }, { 2, "k20" } })
        {
            rig.set (ParamData::windowKMeterScale, scale);
            out.save (juce::String (name) + "_" + juce::String (width), rig.content, 1.0f);
        }
    }
}

// The dBFS and K-14 pages on the plug-in's own output: a steady 997 Hz sine, -6 dBFS on the left and -14 dBFS on
// the right, played through processBlock in 4096-sample blocks as a host hands them over, with frames at 60 Hz.
// The dBFS needles read -6.0 / -9.0 and -14.0 / -17.0, the K bars 8 and 0 on both sections.
QF_GALLERY_PAGE (steady_sine)
{
    WindowRig rig;
    rig.set (ParamData::windowMeterSourceVu, 2);
    rig.set (ParamData::windowMeterSourceHd, 2);
    rig.set (ParamData::windowKMeterScale, 1);
    const auto tone = [] (int channel, double t)
    {
        const auto amplitude = channel == 0 ? 0.5011872336 : 0.1995262315;
        return (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 997.0 * t + 0.3));
    };

    for (const auto width : { 800, 1600 })
        for (const auto& [type, name] : { std::pair<int, const char*> { 4, "dbfs" }, { 6, "kmeter" } })
        {
            rig.show (type, width);
            QF_DspVisualiser* view = dynamic_cast<QF_VuMeter*> (rig.content.getPage());
            if (auto* k = dynamic_cast<VN2_KMeter*> (rig.content.getPage()))
                view = &k->kMeters;
            if (view == nullptr)
            {
                ++out.failures;
                return;
            }

            // The instance feeds a page's processor while its window is open; this content has no window.
            rig.instance->meterFeedMode.store (type == 4 ? Varnel2PluginInstance::feedRms : Varnel2PluginInstance::feedKMeter);
            ManualClock clock;
            HostDrivenView driven (*view, *rig.instance, clock, { 48000.0, 4096, 60.0 });
            driven.feed.play (1.5, tone);
            out.save (juce::String (name) + "_sine_" + juce::String (width), rig.content, 1.0f);
        }
}

// The loudness page with its worker stopped and the published values set by hand: idle, measuring, paused and
// warning, the momentary scale in its four labellings, and the panel open.
QF_GALLERY_PAGE (lufs_page)
{
    WindowRig rig;
    auto& calculator = rig.instance->lufsCalculator;

    for (const auto width : { 800, 1600 })
    {
        const auto size = "_" + juce::String (width);
        rig.set (ParamData::windowMeterLufsAutoPlay, false);
        rig.show (1, width);
        auto* page = dynamic_cast<VN2_LufsMeter*> (rig.content.getPage());
        if (page == nullptr)
        {
            ++out.failures;
            return;
        }

        calculator.stopThread (1000);
        ManualClock clock;
        auto frameSource = std::make_unique<ManualFrameSource>();
        auto& frames = *frameSource;
        page->face.setFrameSource (std::move (frameSource));
        page->propertySlider.setClock (clock.function());
        out.save ("lufs_idle" + size, rig.content, 1.0f);

        rig.set (ParamData::windowMeterLufsPlay, 1);
        clock.advance (83456.0);
        page->propertySlider.timerCallback (VN2d_LufsPropertySlider::clockTimer);
        // A block after the measurement's reset, so the true peaks read as published.
        juce::AudioBuffer<float> block (2, 64);
        block.clear();
        calculator.updateTruePeak (block);
        calculator.truePeakDb = -3.2;
        calculator.maxTruePeakDb = 0.4;
        calculator.momentaryLufs = -20.4f;
        calculator.maxMomentaryLufs = -16.87f;
        calculator.shortTermLufs = -21.3f;
        calculator.loudnessRange = 6.2f;
        calculator.aboveMaximumCount = 4;
        calculator.belowMinimumCount = 12;
        for (const auto integrated : { -22.4f, -23.6f, -23.1f })
        {
            calculator.integratedLufs = integrated;
            frames.step();
        }

        for (const auto scale : { 0, 1 })
            for (const auto relative : { true, false })
            {
                rig.set (ParamData::windowMeterLufsEbuScale, scale);
                rig.set (ParamData::windowMeterLufsShowRelativeValuesLu, relative);
                frames.step();
                out.save (juce::String ("lufs_measuring_") + (scale == 0 ? "plus9" : "plus18")
                              + (relative ? "_relative" : "_absolute") + size,
                          rig.content, 1.0f);
            }

        rig.set (ParamData::windowMeterLufsPlay, 2);
        frames.step();
        out.save ("lufs_paused" + size, rig.content, 1.0f);

        rig.set (ParamData::windowMeterLufsPlay, 1);
        calculator.integratedLufs = -30.5f;
        frames.step();
        out.save ("lufs_warning" + size, rig.content, 1.0f);

        page->settingsPanel.open();
        out.save ("lufs_panel" + size, rig.content, 1.0f);
        page->settingsPanel.close();

        // A new page for the next size starts idle.
        rig.show (2, width);
    }
}
