#include "Gallery.h"

#include <LinkForTests.h>
#include <ManualTime.h>

#include <core/PluginInstance.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>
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
    const std::pair<int, const char*> pages[] = { { 2, "vu1" }, { 3, "vu2" }, { 4, "dbfs" }, { 5, "ppm" } };

    for (const auto width : { 800, 1600 })
        for (const auto& [type, name] : pages)
        {
            const auto size = juce::String (width);
            rig.show (type, width);
            out.save (juce::String (name) + "_" + size, rig.content, 1.0f);

            rig.set (ParamData::windowMeterShowRemote, false);
            out.save (juce::String (name) + "_" + size + "_overlay_hidden", rig.content, 1.0f);
            rig.set (ParamData::windowMeterShowRemote, true);

            if (auto* dbfs = dynamic_cast<VN2d_dBFS_meter*> (rig.content.getPage()))
            {
                dbfs->settingsPanel.open();
                out.save (juce::String (name) + "_" + size + "_panel", rig.content, 1.0f);
                dbfs->settingsPanel.close();
            }
        }
}
