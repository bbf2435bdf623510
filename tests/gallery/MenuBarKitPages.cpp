#include "Gallery.h"

#include <RegistryFixture.h>
#include <qf_gui/include_qf_gui.h>

// The menu-bar kit, the popup look, the snapshots bar and the hint bar.

namespace
{
// The bar as the editor shows it: under the editor's look-and-feel.
struct MenuBarSheet
{
    explicit MenuBarSheet (int height)
    {
        holder.setLookAndFeel (&look);
        holder.setSize (985, height);
        holder.addAndMakeVisible (bar);
        bar.setBounds (holder.getLocalBounds());
    }

    ~MenuBarSheet() { holder.setLookAndFeel (nullptr); }

    QfLookAndFeel look;
    juce::Component holder;
    QfMainMenu bar;
};

// Rows of a popup menu drawn by the look, one under the other, over its background.
struct PopupRows : juce::Component
{
    struct Row
    {
        juce::String text;
        int height = 24;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false, header = false;
        juce::String shortcut;
    };

    PopupRows()
    {
        rows = {
            { "Section", 30, false, true, false, false, false, true },
            { "Normal item", 24 },
            { "Highlighted item", 24, false, true, true },
            { "Inactive item", 24, false, false },
            { "Inactive, highlighted", 24, false, false, true },
            { "Ticked item", 24, false, true, false, true },
            { "Submenu", 24, false, true, false, false, true },
            { {}, 10, true },
            { "With shortcut", 24, false, true, false, false, false, false, "Ctrl+Z" },
        };

        int h = 0;
        for (auto& r : rows)
            h += r.height;
        setSize (220, h + 2);
    }

    void paint (juce::Graphics& g) override
    {
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        int y = 1;
        for (auto& r : rows)
        {
            const juce::Rectangle<int> area (1, y, getWidth() - 2, r.height);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (area.getPosition());
            if (r.header)
                look.drawPopupMenuSectionHeader (g, area.withZeroOrigin(), r.text);
            else
                look.drawPopupMenuItem (g, area.withZeroOrigin(), r.separator, r.active, r.highlighted, r.ticked,
                                        r.subMenu, r.text, r.shortcut, nullptr, nullptr);
            y += r.height;
        }
    }

    PopupMenu_LAF look;
    std::vector<Row> rows;
};

// An editor at a UI scale, with the plug-in's first two editor params.
struct ScaledEditor : QfPluginEditor
{
    ScaledEditor (juce::AudioProcessor& processor, double uiScale) : QfPluginEditor (processor)
    {
        addEditorParam (false);
        addEditorParam (uiScale);
        scaleParamIndex = 1;
        setSize (juce::roundToInt (985.0 * uiScale), juce::roundToInt (100.0 * uiScale));
    }
};
} // namespace

QF_GALLERY_PAGE (menubar)
{
    for (int height : { 25, 40 })
    {
        const auto h = juce::String (height);

        MenuBarSheet none (height);
        none.bar.setSnapNo (0);
        out.save ("h" + h + "_snapshot1_no_units", none.bar, 1.0f);
        out.save ("h" + h + "_snapshot1_no_units", none.bar, 2.0f);

        MenuBarSheet connected (height);
        connected.bar.setSnapNo (16);
        connected.bar.getUsbButton().setConnected (true);
        out.save ("h" + h + "_snapshot17_connected", connected.bar, 1.0f);
        out.save ("h" + h + "_snapshot17_connected", connected.bar, 2.0f);

        MenuBarSheet blinking (height);
        blinking.bar.setSnapNo (31);
        blinking.bar.getUsbButton().setDevicesAvailable (true);
        out.save ("h" + h + "_snapshot32_units_blink_a", blinking.bar, 1.0f);
        blinking.bar.getUsbButton().timerCallback();
        out.save ("h" + h + "_snapshot32_units_blink_b", blinking.bar, 1.0f);
        out.save ("h" + h + "_snapshot32_units_blink_b", blinking.bar, 2.0f);
        blinking.bar.getUsbButton().setDevicesAvailable (false);
    }

    // Undo pressed, redo and "Paste" disabled, the analyser-style toggle on.
    MenuBarSheet states (40);
    states.bar.setSnapNo (4);
    states.bar.buttons[QfMainMenu::undoButton]->setState (juce::Button::buttonDown);
    states.bar.buttons[QfMainMenu::copyButton]->setState (juce::Button::buttonDown);
    states.bar.buttons[QfMainMenu::redoButton]->setEnabled (false);
    states.bar.buttons[QfMainMenu::pasteButton]->setEnabled (false);
    states.bar.buttons[QfMainMenu::resetButton]->setToggleable (true);
    states.bar.buttons[QfMainMenu::resetButton]->setToggleState (true, juce::dontSendNotification);
    out.save ("h40_undo_copy_pressed_redo_paste_disabled_reset_on", states.bar, 1.0f);
    out.save ("h40_undo_copy_pressed_redo_paste_disabled_reset_on", states.bar, 2.0f);

    // The icons close up: the left end, the undo group and the USB end at 4x.
    MenuBarSheet icons (40);
    icons.bar.setSnapNo (8);
    const auto undoX = icons.bar.buttons[QfMainMenu::undoButton]->getX();
    const auto nextRight = icons.bar.nextArrow.getRight();
    out.saveImage ("h40_icons_left@4x", icons.bar.createComponentSnapshot ({ 0, 0, 48, 40 }, true, 4.0f));
    out.saveImage ("h40_icons_undo_to_next@4x",
                   icons.bar.createComponentSnapshot ({ undoX, 0, nextRight - undoX, 40 }, true, 4.0f));
    out.saveImage ("h40_icons_usb@4x", icons.bar.createComponentSnapshot ({ 985 - 56, 0, 56, 40 }, true, 4.0f));
}

QF_GALLERY_PAGE (popupmenu)
{
    PopupRows rows;
    out.save ("rows", rows, 1.0f);
    out.save ("rows", rows, 2.0f);
}

QF_GALLERY_PAGE (snapshots)
{
    for (int height : { 100, 50 })
    {
        QfSnapshotsAnimated container;
        container.setBounds (0, 0, 970, height);
        container.snapshots.getButton (0).setToggleState (true, juce::dontSendNotification);
        out.save ("970x" + juce::String (height) + "_key1_lit", container, 1.0f);
        out.save ("970x" + juce::String (height) + "_key1_lit", container, 2.0f);
    }

    QfSnapshotsAnimated container;
    container.setBounds (0, 0, 970, 100);
    container.snapshots.getButton (16).setToggleState (true, juce::dontSendNotification);
    out.save ("970x100_key17_lit", container, 1.0f);
}

QF_GALLERY_PAGE (hintbar)
{
    TestRegistryInstance instance;
    instance.registry().setNonAutomatableParamValue (
        nullptr, 2, "<b>Input gain</b> sets the level going into the limiter");

    for (double scale : { 0.5, 1.0, 1.5 })
    {
        ScaledEditor editor (instance, scale);
        qf_hint_bar bar (instance.registry(), 2);
        editor.addAndMakeVisible (bar);
        bar.setBounds (0, 0, editor.getWidth(), juce::roundToInt (25.0 * scale));
        out.save ("scale" + juce::String (scale, 1), bar, 1.0f);
        out.save ("scale" + juce::String (scale, 1), bar, 2.0f);
    }
}
