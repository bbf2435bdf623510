#include "Gallery.h"

#include <EditorFixture.h>
#include <ManualTime.h>

#include <gui/editor/VN2_MasterComponent.h>
#include <gui/editor/VN2_MetersComponent.h>

namespace
{
// Part of the editor at a design rectangle, at the rig's UI scale, one pixel per editor pixel. Taken twice:
// the first picture lets the panels choose their shading as they paint.
juce::Image editorArea (EditorRig& rig, juce::Rectangle<float> design)
{
    rig.editor->createComponentSnapshot (rig.scaled (design), true, 1.0f);
    return rig.editor->createComponentSnapshot (rig.scaled (design), true, 1.0f);
}

void setNa (EditorRig& rig, int id, juce::var v) { rig.registry.setNonAutomatableParamValue (nullptr, id, v); }
} // namespace

QF_GALLERY_PAGE (meters_strip)
{
    for (const float scale : { 1.0f, 2.0f })
        for (const int meterType : { 0, 1 })
        {
            EditorRig rig (scale);
            setNa (rig, ParamData::hiResolutionMeters, true);
            setNa (rig, ParamData::showThreshold, true);
            setNa (rig, ParamData::verticalMeterType, meterType);
            rig.registry.setParamValue (nullptr, ParamData::inputGain, 6.0f);
            VN2_MetersComponent strip (rig.registry);
            auto frames = std::make_unique<ManualFrameSource>();
            auto& step = *frames;
            strip.setFrameSource (std::move (frames));
            rig.hold (strip, { 20.0f, 45.0f, 180.0f, 410.0f });

            // Peak levels on the left of each pair, RMS a few dB lower; the left holds clip.
            const std::pair<int, double> values[] = {
                { ParamData::inputPeakLevelCh1, -2.2 },  { ParamData::inputPeakLevelCh2, -5.8 },
                { ParamData::inputRmsLevelCh1, -9.5 },   { ParamData::inputRmsLevelCh2, -12.1 },
                { ParamData::inputPeakHoldCh1, 0.2 },    { ParamData::inputPeakHoldCh2, -3.24 },
                { ParamData::gainReductionCh1, 5.5 },    { ParamData::gainReductionCh2, 3.1 },
                { ParamData::clipperLevel, 0.35 },       { ParamData::outputPeakLevelCh1, -1.2 },
                { ParamData::outputPeakLevelCh2, -1.9 }, { ParamData::outputRmsLevelCh1, -8.4 },
                { ParamData::outputRmsLevelCh2, -9.0 },  { ParamData::outputPeakHoldCh1, 0.0 },
                { ParamData::outputPeakHoldCh2, -60.0 },
            };
            for (const auto& [id, v] : values)
                setNa (rig, id, v);
            setNa (rig, ParamData::auditionId, 6);
            step.step();

            const char* states[] = { "idle", "hovered", "pressed" };
            for (int state = 0; state < 3; ++state)
            {
                strip.thresholdMarker->state = state;
                out.saveImage (juce::String (meterType == 0 ? "peak" : "rms") + "_marker_" + states[state] + "@"
                                   + juce::String ((int) scale) + "x",
                               editorArea (rig, { 10.0f, 35.0f, 200.0f, 430.0f }));
            }
        }
}

QF_GALLERY_PAGE (master_strip)
{
    const std::pair<float, float> gains[] = { { 3.5f, -2.0f }, { 0.0f, 4.5f } };
    for (const float scale : { 1.0f, 2.0f })
        for (size_t i = 0; i < std::size (gains); ++i)
        {
            EditorRig rig (scale);
            rig.registry.setParamValue (nullptr, ParamData::engage, 1.0f);
            rig.registry.setParamValue (nullptr, ParamData::msMatrixEngage, i == 0 ? 0.0f : 1.0f);
            setNa (rig, ParamData::linkInOutParam, i == 0);
            setNa (rig, ParamData::outGainOffset, 0.5);
            VN2_MasterComponent strip (rig.registry);
            rig.hold (strip, { 220.0f, 45.0f, 191.0f, 115.0f });
            rig.registry.setParamValue (nullptr, ParamData::inputGain, gains[i].first);
            rig.registry.setParamValue (nullptr, ParamData::outputGain, gains[i].second);
            out.saveImage ("gains_" + juce::String ((int) i + 1) + "@" + juce::String ((int) scale) + "x",
                           editorArea (rig, { 210.0f, 35.0f, 211.0f, 135.0f }));
        }
}
