#include "EditorSheet.h"

#include <ManualTime.h>

namespace
{
// The editor's own clipper page, shown as a click on its section button shows it, at UI scale 1; its oscilloscope,
// once built, is stepped by hand.
struct ClipperRig
{
    ClipperRig()
    {
        page.oscilloscopeClock = clock.function();
        page.oscilloscopeFrames = frames.factory();
        registry.setNonAutomatableParamValue (nullptr, ParamData::contentView,
                                              Varnel2AudioProcessorEditor::clipperPageIndex);
    }

    void set (int id, float value) { registry.setParamValue (nullptr, id, value); }

    void save (qf_gallery::Output& out, const juce::String& name)
    {
        qf_gallery::saveEditorSheet (out, name, rig, area);
    }

    const juce::Rectangle<float> area = qf_gallery::editorPageArea;
    ManualClock clock;
    ManualFrameSupply frames;
    EditorRig rig;
    Varnel2ParamsManager& registry = rig.registry;
    VN2_ClipperContent& page = rig.editor->clipperPage;
};
} // namespace

QF_GALLERY_PAGE (clipper_page)
{
    ClipperRig rig;

    struct State { const char* name; float engage, saturation, hard, trim; };
    for (const auto s : { State { "off", 0, 0, 0, 0 }, State { "on", 1, 0, 0, 0 }, State { "saturation", 1, 1, 0, 0 },
                          State { "hard_clip", 1, 0, 1, 0 }, State { "trim_minus8", 1, 1, 1, -8 }, State { "trim_0", 1, 1, 1, 0 },
                          State { "trim_plus8", 1, 1, 1, 8 } })
    {
        rig.set (ParamData::clipperEngage, s.engage);
        rig.set (ParamData::softClipEnable, s.saturation);
        rig.set (ParamData::hardClipEnable, s.hard);
        rig.set (ParamData::clipperTrim, s.trim);
        rig.save (out, s.name);
    }
}

// A generated 1 kHz sine cut at 0.5, with the sparks of a few frames.
QF_GALLERY_PAGE (clipper_oscilloscope)
{
    ClipperRig rig;
    auto& buffer = rig.rig.instance->oscProcessor;
    buffer.prepareToPlay (48000.0);
    rig.set (ParamData::engage, 1.0f);
    rig.set (ParamData::clipperEngage, 1.0f);
    rig.set (ParamData::clipperTrim, 0.0f);
    rig.registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
    stepTimer (rig.page);

    auto* scope = rig.page.getOscilloscope();
    if (! out.check (scope != nullptr && rig.frames.latest != nullptr, "the oscilloscope is built on its frames"))
        return;
    scope->sparkler->generator.seed (2026);

    juce::AudioBuffer<float> block (1, 800);
    for (int frame = 0; frame < 6; ++frame)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (frame * 800 + i) / 48000.0));
        buffer.addBuffer (block);
        rig.clock.advance (1000.0 / 60.0);
        rig.frames.latest->step();
    }

    rig.save (out, "sine_cut_at_half");
    scope->sparkler->generator.seed (2026);
    out.save ("alone", *scope, 1.0f);
    out.save ("alone", *scope, 2.0f);
}
