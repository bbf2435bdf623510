#include "Gallery.h"

#include <ComponentRender.h>
#include <LinkForTests.h>
#include <MessagePump.h>
#include <TemporaryHome.h>

#include <gui/editor/PluginEditor.h>

namespace
{
// A real instance with its editor open, as a host has it, in a home folder of its own.
struct OpenEditor
{
    OpenEditor()
    {
        holder.reset (instance->createEditorIfNeeded());
        editor = dynamic_cast<Varnel2AudioProcessorEditor*> (holder.get());
    }

    ~OpenEditor()
    {
        instance->editorBeingDeleted (holder.get());
        holder.reset();
        instance.reset();
        pumpMessages (2);
    }

    void set (int id, const juce::var& value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    TemporaryHome home;
    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    std::unique_ptr<juce::AudioProcessorEditor> holder;
    Varnel2AudioProcessorEditor* editor = nullptr;
};

// Twice: the first picture lets the raised panels choose their shading as they paint.
void saveEditor (qf_gallery::Output& out, const juce::String& name, juce::Component& editor, float scale)
{
    qf_test::renderComponent (editor, scale);
    out.save (name, editor, scale);
}
} // namespace

QF_GALLERY_PAGE (editor_pages)
{
    OpenEditor open;
    const char* names[] = { "colour", "limiter", "clipper" };

    for (int page = 0; page < 3; ++page)
    {
        open.set (ParamData::contentView, page);
        for (auto scale : { 1.0f, 2.0f })
            saveEditor (out, names[page], *open.editor, scale);
    }
}

QF_GALLERY_PAGE (editor_bands)
{
    OpenEditor open;
    open.registry.setParamValue (nullptr, ParamData::clipperEngage, 1.0f);

    for (int bands = 0; bands < 8; ++bands)
    {
        const bool hints = (bands & 1) != 0, snapshots = (bands & 2) != 0, analyser = (bands & 4) != 0;
        open.set (ParamData::hintsVisible, hints);
        open.set (ParamData::snapshotVisible, snapshots);
        open.set (ParamData::analyserOnOff, analyser);
        open.set (ParamData::automatableParamId, ParamData::clipperEngage);

        const auto name = juce::String (hints ? "hints_" : "") + (snapshots ? "snapshots_" : "") + (analyser ? "analyser_" : "") + "bands";
        for (auto scale : { 1.0f, 2.0f })
            saveEditor (out, name, *open.editor, scale);
    }

    open.set (ParamData::hintsVisible, false);
}

QF_GALLERY_PAGE (section_buttons)
{
    OpenEditor open;
    auto& e = *open.editor;
    auto& registry = open.registry;
    const auto area = e.colourButton.getBounds().getUnion (e.clipperButton.getBounds()).expanded (20);

    for (const bool power : { true, false })
    {
        registry.setParamValue (nullptr, ParamData::colorEngage, power ? 1.0f : 0.0f);
        registry.setParamValue (nullptr, ParamData::clipperEngage, power ? 1.0f : 0.0f);
        for (auto scale : { 1.0f, 2.0f })
        {
            e.createComponentSnapshot (area, true, scale);
            out.saveImage (juce::String (power ? "power_on" : "power_off") + "@" + juce::String (scale, 0) + "x",
                           e.createComponentSnapshot (area, true, scale));
        }
    }

    // The clipper picture in its four modes, trim at 0 dB.
    registry.setParamValue (nullptr, ParamData::clipperEngage, 1.0f);
    registry.setParamValue (nullptr, ParamData::clipperTrim, 0.0f);
    struct Mode
    {
        const char* name;
        float soft, hard;
    };
    for (const auto& m : { Mode { "plain", 0, 0 }, Mode { "soft", 1, 0 }, Mode { "hard", 0, 1 }, Mode { "soft_hard", 1, 1 } })
    {
        registry.setParamValue (nullptr, ParamData::softClipEnable, m.soft);
        registry.setParamValue (nullptr, ParamData::hardClipEnable, m.hard);
        for (auto scale : { 1.0f, 2.0f })
        {
            const auto around = e.clipperButton.getBounds().expanded (20);
            e.createComponentSnapshot (around, true, scale);
            out.saveImage (juce::String ("clipper_") + m.name + "@" + juce::String (scale, 0) + "x", e.createComponentSnapshot (around, true, scale));
        }
    }
}

// The product's bar in its states, and the device selector's rows for each kind of unit.
QF_GALLERY_PAGE (menu_bar)
{
    OpenEditor open;
    auto& bar = open.editor->menuBar;

    struct State
    {
        const char* name;
        bool analyser, meters, connected, canUndo;
    };
    for (const auto& s : { State { "menu_bar_idle", false, false, false, false }, State { "menu_bar_toggles_on", true, true, false, true },
                           State { "menu_bar_linked", false, false, true, true } })
    {
        open.set (ParamData::analyserOnOff, s.analyser);
        bar.metersWindowButton.setToggleState (s.meters, juce::dontSendNotification);
        open.set (ParamData::isConnected, s.connected);
        open.set (ParamData::canUndo, s.canUndo);
        for (auto scale : { 1.0f, 2.0f })
            out.save (s.name, bar, scale);
    }

    struct Row
    {
        const char* name;
        juce::int64 serial;
        bool linked, actionable;
    };
    for (const auto& r : { Row { "device_row_free", 1234567, false, true }, Row { "device_row_linked_here", 42, true, true },
                           Row { "device_row_linked_elsewhere", 43, true, false }, Row { "device_row_busy", -1, false, false } })
    {
        juce::Component sheet;
        juce::LookAndFeel_V4 look;
        look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff303030));
        look.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e1e1e));
        sheet.setLookAndFeel (&look);
        MenuBar::DeviceComponent row (bar, r.serial, r.linked, r.actionable);
        sheet.setSize (400, 25);
        sheet.addAndMakeVisible (row);
        row.setBounds (sheet.getLocalBounds());
        for (auto scale : { 1.0f, 2.0f })
            out.save (r.name, sheet, scale);
        sheet.setLookAndFeel (nullptr);
    }
}
