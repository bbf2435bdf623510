#include "EditorSheet.h"

#include <ColourPageRig.h>
#include <GeneratedMix.h>

namespace
{
using namespace ParamData;

// The colour page over a mix it has listened to for a while, at 1x and 2x, where the editor places its pages and
// over the editor's background.
void showPage (qf_gallery::Output& out, const juce::String& name, const std::function<void (ColourPageRig&)>& setUp)
{
    EditorRig editor;
    ColourPageRig rig (true);
    editor.hold (*rig.page, qf_gallery::editorPageArea);
    setUp (rig);
    stepTimer (rig.page->feed.startup);
    GeneratedMix mix (rig.sampleRate);
    rig.play (800.0, std::ref (mix), *rig.frames);

    qf_gallery::saveEditorSheet (out, name, editor, qf_gallery::editorPageArea);
}

// Both generators of channel 1 at one setting.
void setGenerators (ColourPageRig& rig, float drive, float freqIndex, float mix)
{
    for (int id : { firstColorDriveCh1, secondColorDriveCh1 })
        rig.setParam (id, drive);
    for (int id : { firstColorFreqCh1, secondColorFreqCh1 })
        rig.setParam (id, freqIndex);
    for (int id : { firstColorMixCh1, secondColorMixCh1 })
        rig.setParam (id, mix);
}
} // namespace

QF_GALLERY_PAGE (colour_page)
{
    showPage (out, "ms_off", [] (ColourPageRig& r) { r.select (false, false, 0); });
    showPage (out, "ms_on_linked", [] (ColourPageRig& r) { r.select (true, true, 0); });
    showPage (out, "ms_on_unlinked_side", [] (ColourPageRig& r) {
        r.select (true, false, 1);
        r.setParam (secondColorModeCh2, 1.0f);
        r.setParam (firstColorDriveCh2, 70.0f);
        r.setParam (firstColorMixCh2, 80.0f);
    });

    for (const auto level : { 0.0f, 50.0f, 100.0f })
        showPage (out, "drive_mix_" + juce::String ((int) level), [level] (ColourPageRig& r) { setGenerators (r, level, 8.0f, level); });

    for (const auto& [index, label] : { std::pair { 0.0f, "20Hz" }, std::pair { 8.0f, "125Hz" }, std::pair { 28.0f, "12kHz" } })
        showPage (out, juce::String ("freq_") + label, [index = index] (ColourPageRig& r) { setGenerators (r, 100.0f, index, 100.0f); });
}
