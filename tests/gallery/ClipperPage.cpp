#include "Gallery.h"

#include <EditorFixture.h>
#include <ManualTime.h>

#include <gui/pages/VN2_ClipperContent.h>

namespace
{
// The clipper page inside a real editor at UI scale 1, its oscilloscope stepped by hand.
struct ClipperRig
{
    ClipperRig()
    {
        page = std::make_unique<VN2_ClipperContent> (rig.instance->oscProcessor, registry);
        page->oscilloscopeClock = clock.function();
        page->oscilloscopeFrames = frames.factory();
        rig.hold (*page, area);
    }

    ~ClipperRig() { page.reset(); }

    void set (int id, float value) { registry.setParamValue (nullptr, id, value); }

    void save (qf_gallery::Output& out, const juce::String& name)
    {
        pumpMessages (2);
        const auto around = rig.scaled (area.expanded (20.0f));
        for (const auto scale : { 1.0f, 2.0f })
        {
            // Twice: the first picture lets the controls choose their shading as they paint.
            rig.editor->createComponentSnapshot (around, true, scale);
            out.saveImage (name + "@" + juce::String ((int) scale) + "x", rig.editor->createComponentSnapshot (around, true, scale));
        }
    }

    const juce::Rectangle<float> area { 220.0f, 60.0f, 746.0f, 345.0f };
    EditorRig rig;
    Varnel2ParamsManager& registry = rig.registry;
    ManualClock clock;
    ManualFrameSupply frames;
    std::unique_ptr<VN2_ClipperContent> page;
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
    rig.registry.setNonAutomatableParamValue (nullptr, ParamData::contentView, 2);
    rig.set (ParamData::engage, 1.0f);
    rig.set (ParamData::clipperEngage, 1.0f);
    rig.set (ParamData::clipperTrim, 0.0f);
    rig.registry.setNonAutomatableParamValue (nullptr, ParamData::processorReadyToPlay, true);
    stepTimer (*rig.page);

    auto* scope = rig.page->getOscilloscope();
    if (scope == nullptr || rig.frames.latest == nullptr)
    {
        ++out.failures;
        return;
    }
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
