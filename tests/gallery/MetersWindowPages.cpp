#include "Gallery.h"

#include <LinkForTests.h>
#include <ManualTime.h>

#include <core/PluginInstance.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>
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
    const std::pair<int, const char*> pages[] = { { 2, "vu1" }, { 3, "vu2" }, { 4, "dbfs" }, { 5, "ppm" }, { 8, "vscope" } };

    for (const auto width : { 800, 1600 })
        for (const auto& [type, name] : pages)
        {
            const auto size = juce::String (width);
            rig.show (type, width);
            out.save (juce::String (name) + "_" + size, rig.content, 1.0f);

            rig.set (ParamData::windowMeterShowRemote, false);
            out.save (juce::String (name) + "_" + size + "_overlay_hidden", rig.content, 1.0f);
            rig.set (ParamData::windowMeterShowRemote, true);

            VN2_SettingsPanel* panel = nullptr;
            if (auto* dbfs = dynamic_cast<VN2d_dBFS_meter*> (rig.content.getPage()))
                panel = &dbfs->settingsPanel;
            if (auto* scope = dynamic_cast<VN2_VScope*> (rig.content.getPage()))
                panel = &scope->settingsPanel;
            if (panel != nullptr)
            {
                panel->open();
                out.save (juce::String (name) + "_" + size + "_panel", rig.content, 1.0f);
                panel->close();
            }
        }
}
