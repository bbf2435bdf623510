#include "Gallery.h"

#include <AnalyserRig.h>
#include <GeneratedMix.h>
#include <gui/pages/VN2_FftSettingsComponent.h>

namespace
{
void showState (qf_gallery::Output& out, const juce::String& name, std::function<void (AnalyserRig&)> setUp,
                std::function<void (AnalyserRig&)> after = {}, bool alsoAt2x = false)
{
    AnalyserRig rig;
    setUp (rig);
    rig.start();
    GeneratedMix mix (rig.options.sampleRate);
    rig.play (800.0, std::ref (mix));

    if (after)
        after (rig);

    out.save (name, *rig.view, 1.0f);

    if (alsoAt2x)
        out.save (name, *rig.view, 2.0f);
}
} // namespace

QF_GALLERY_PAGE (analyser_view)
{
    showState (out, "zoom_-90_slope_0", [] (AnalyserRig&) {}, {}, true);
    showState (out, "zoom_-30_slope_0", [] (AnalyserRig& r) { r.set (ParamData::analyserZoom, -30.0); });
    showState (out, "zoom_-90_slope_+3", [] (AnalyserRig& r) { r.set (ParamData::analyserSlope, 3.0); });
    showState (out, "zoom_-30_slope_+3", [] (AnalyserRig& r) {
        r.set (ParamData::analyserZoom, -30.0);
        r.set (ParamData::analyserSlope, 3.0);
    });

    // Frozen after the mix, then quiet: the curve keeps its highest levels.
    showState (out, "frozen", [] (AnalyserRig&) {}, [] (AnalyserRig& r) {
        r.set (ParamData::analyserFreeze, true);
        r.play (800.0, 1000.0, 0.01f);
    });

    showState (out, "cursor_shown", [] (AnalyserRig&) {}, [] (AnalyserRig& r) {
        const auto x = r.xOf (220.0);
        auto& v = *r.view;
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), { x, 60.0f }, {}, 1.0f, 0.0f, 0.0f,
                                  0.0f, 0.0f, &v, &v, juce::Time(), { x, 60.0f }, juce::Time(), 1, false);
        v.mouseEnter (e);
    }, true);

    // The processor is not ready: grid and labels only.
    AnalyserRig idle;
    out.save ("processor_not_ready", *idle.view, 1.0f);
}

QF_GALLERY_PAGE (analyser_settings)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setNonAutomatableParamValue (nullptr, ParamData::analyserOnOff, true);

    for (const auto scale : { 0.5, 1.0, 2.0 })
    {
        registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, scale);
        VN2_FftSettingsComponent panel (registry);
        out.save ("ui_scale_" + juce::String (scale, 1), panel, 1.0f);
    }

    registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, 1.0);
    VN2_FftSettingsComponent panel (registry);
    out.save ("ui_scale_1.0", panel, 2.0f);
}
