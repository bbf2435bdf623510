/*
 * Builds the editor's top bar on the kit's main-menu base: it draws the three toggle icons as
 * paths, wires the kit's buttons and its own preset and toggle buttons to commands and registry
 * values, and mirrors registry changes back into those buttons through listeners. The main, paste,
 * preset and device-selector menus are held in unique_ptrs and shown asynchronously, and their
 * callbacks reach the bar through SafePointers, so a result that arrives after the bar is gone is
 * dropped. The preset list is a folder scan, redone before each preset menu; currentPresetIndex
 * indexes it, with -1 for Default. The destructor unhooks the listeners and retires each menu.
 */
#include "MenuBar.h"
#include "PluginEditor.h"
#include <core/CommandIds.h>
#include <core/PresetManager.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/HidConnection.h>

using namespace ParamData;

namespace
{
juce::Path outlineOf (const juce::Path& centreLine, float thickness)
{
    juce::Path outline;
    // Strokes the centre line into a filled outline, so the frame, arc and needle can be merged
    // into one path of filled shapes.
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (outline, centreLine);
    return outline;
}

// The rounded frame the spectrum and needle-dial icons share, 24 x 18 units.
juce::Path iconFrame()
{
    juce::Path frame;
    // Inset by 1 so the 1.6-unit stroke, 0.8 each side, spans 0.2 to 23.8 across and 0.2 to 17.8
    // down, inside the 24 x 18 box.
    frame.addRoundedRectangle (1.0f, 1.0f, 22.0f, 16.0f, 3.0f);
    return outlineOf (frame, 1.6f);
}

juce::Path drawSpectrumIcon()
{
    auto icon = iconFrame();
    const float heights[] = { 5.0f, 9.0f, 12.0f, 7.0f, 10.0f, 4.0f };
    for (int i = 0; i < 6; ++i)
        icon.addRectangle (4.5f + 2.7f * (float) i, 15.0f - heights[i], 1.8f, heights[i]);
    return icon;
}

juce::Path drawGearIcon()
{
    juce::Path icon;
    constexpr int teeth = 8;
    constexpr float outer = 11.0f, inner = 8.2f, centre = 12.0f;

    // Four points per tooth, 32 in all, 11.25 degrees apart; points 1 and 2 of each group lie on
    // the outer radius and 0 and 3 on the inner, giving flat-topped teeth.
    for (int i = 0; i < teeth * 4; ++i)
    {
        // The half-step offset puts the first tooth's tip from 5.625 to 16.875 degrees; x from sin
        // and y from minus cos make the angles run clockwise from straight up on screen.
        const auto angle = juce::MathConstants<float>::twoPi * ((float) i - 0.5f) / (float) (teeth * 4);
        const auto radius = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
        const juce::Point<float> p { centre + radius * std::sin (angle), centre - radius * std::cos (angle) };
        if (i == 0)
            icon.startNewSubPath (p);
        else
            icon.lineTo (p);
    }
    icon.closeSubPath();

    icon.addEllipse (centre - 3.5f, centre - 3.5f, 7.0f, 7.0f);
    // Even-odd filling turns the centre circle, radius 3.5, into a hole through the gear.
    icon.setUsingNonZeroWinding (false);
    return icon;
}

juce::Path drawNeedleDialIcon()
{
    auto icon = iconFrame();
    juce::Path scale;
    // JUCE arc angles run clockwise from 12 o'clock, so -1.1 to 1.1 rad draws the scale over the
    // pivot at (12, 16), with its top at y 7.5.
    scale.addCentredArc (12.0f, 16.0f, 8.5f, 8.5f, 0.0f, -1.1f, 1.1f, true);
    icon.addPath (outlineOf (scale, 1.4f));

    juce::Path needle;
    needle.startNewSubPath (12.0f, 15.0f);
    needle.lineTo (16.5f, 6.0f);
    icon.addPath (outlineOf (needle, 1.4f));
    // The hub, radius 1.2, is centred on the needle's start at (12, 15).
    icon.addEllipse (10.8f, 13.8f, 2.4f, 2.4f);
    return icon;
}

int roundedPixels (float value)
{
    return juce::roundToInt (value);
}
} // namespace

//==============================================================================
MenuBar::DeviceComponent::DeviceComponent (MenuBar& bar, juce::int64 unitSerial, bool linked, bool actionable)
    : juce::PopupMenu::CustomComponent (false),
      serial (unitSerial)
{
    // A row this instance may not act on gets a disabled button that is never added, so it shows
    // text only.
    button.setButtonText (linked ? "DISCONNECT" : "CONNECT");
    button.setEnabled (actionable);
    if (actionable)
        addAndMakeVisible (button);

    // The action clears the menu that owns this row: it runs once the click has been handled.
    const juce::Component::SafePointer<MenuBar> safeBar (&bar);
    if (linked)
    {
        // Only a linked unit that this instance may act on counts as current and is drawn in
        // currentUnitColour.
        current = actionable;
        button.onClick = [safeBar]
        {
            juce::MessageManager::callAsync ([safeBar]
            {
                // The bar may be gone by the time the queued call runs; the SafePointer is then
                // null and nothing happens.
                if (safeBar != nullptr)
                    safeBar->disconnectUnit();
            });
        };
    }
    else
    {
        // The queued call carries its own copy of the serial rather than reading it from the row
        // later.
        button.onClick = [safeBar, s = serial]
        {
            juce::MessageManager::callAsync ([safeBar, s]
            {
                if (safeBar != nullptr)
                    safeBar->connectUnit (s);
            });
        };
    }
}

void MenuBar::DeviceComponent::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

void MenuBar::DeviceComponent::resized()
{
    // The button's left edge is 80 px in from the right and it is 78 wide, leaving a 2 px inset at
    // right, top and bottom; at the ideal 400 x 25 it covers x 320 to 398 and y 2 to 23.
    button.setBounds (getWidth() - 80, 2, buttonWidth, getHeight() - 4);
}

juce::String MenuBar::DeviceComponent::getText() const
{
    return "QF Varnel 2.0, connection ID: " + juce::String (serial);
}

juce::Colour MenuBar::DeviceComponent::getTextColour() const
{
    return juce::Colour (current ? currentUnitColour : defaultNormalColour);
}

void MenuBar::DeviceComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();

    if (isItemHighlighted())
    {
        // The highlight band keeps the same 2 px top and bottom inset as the button.
        juce::ColourGradient gradient (juce::Colour (0xff414141), 0.0f, 0.0f, juce::Colour (0xff1e1e1e), 0.0f, (float) h, false);
        gradient.addColour (0.5, juce::Colour (0xff282828));
        g.setGradientFill (gradient);
        g.fillRect (0, 2, w, h - 4);
    }

    g.setFont (15.0f);
    g.setColour (getTextColour());
    g.drawText (getText(), 10, 0, w - 10, h, juce::Justification::centredLeft, true);
}

//==============================================================================
MenuBar::MenuBar (Varnel2AudioProcessorEditor& ownerEditor, Varnel2PluginInstance& owner, Varnel2ParamsManager& registry)
    : editor (ownerEditor),
      instance (owner),
      params (registry),
      metersWindow (owner.metersWindow)
{
    presetPrevButton.setShape (MenuBarIcons::previousArrow());
    presetNextButton.setShape (MenuBarIcons::nextArrow());
    presetNameButton.setText ("Default");
    for (auto* button : std::initializer_list<juce::Component*> { &presetPrevButton, &presetNameButton, &presetNextButton })
        addAndMakeVisible (button);

    // Each toggle flips its own state before its action runs, so the actions below read the new
    // state; the hint id ties the button to a registry entry.
    const auto setUpToggle = [this] (Qf_ComponentWithHint<MenuBarShapeButton>& toggle, int icon, int hintId, std::function<void()> action)
    {
        toggle.setShape (getButtonShapePath (icon));
        toggle.setClickingTogglesState (true);
        toggle.onClick = std::move (action);
        toggle.setHintParamId (params, nonAutomatableParamId, hintId);
        addAndMakeVisible (toggle);
    };
    setUpToggle (analyserButton, spectrumIcon, analyserOnOff, [this]
    {
        params.setNonAutomatableParamValue (this, analyserOnOff, analyserButton.getToggleState());
    });
    setUpToggle (fftSettingsButton, gearIcon, fftSettingsWindowOpen, [this]
    {
        const auto open = fftSettingsButton.getToggleState();
        params.setNonAutomatableParamValue (this, fftSettingsWindowOpen, open);
        openFftSettingsWindow (open);
    });
    setUpToggle (metersWindowButton, needleDialIcon, windowMeterOpened, [this]
    {
        // Opening only writes the flag; closing deletes the window directly and leaves the flag to
        // the window's content, as setMetersWindowOpen also does.
        if (metersWindowButton.getToggleState())
            params.setNonAutomatableParamValue (this, windowMeterOpened, true);
        else
            delete metersWindow.getComponent();
    });

    presetPrevButton.onClick = [this] { previousPreset(); };
    presetNextButton.onClick = [this] { nextPreset(); };
    presetNameButton.onClick = [this] { openPresetMenu(); };
    rescanPresetFiles();

    buttons[undoButton]->onClick = [this] { send (Ids::qfVarnel2::undo); };
    buttons[redoButton]->onClick = [this] { send (Ids::qfVarnel2::redo); };
    buttons[copyButton]->onClick = [this] { send (Ids::qfVarnel2::copy); };
    buttons[pasteButton]->onClick = [this]
    {
        // A right click on paste opens the paste menu instead of pasting.
        if (buttons[pasteButton]->isRightClick)
            openPasteMenu();
        else
            send (Ids::qfVarnel2::paste);
    };
    buttons[resetButton]->onClick = [this] { send (Ids::qfVarnel2::resetPreset); };
    auto& usb = getUsbButton();
    // Hovering the USB button writes its hint text into the registry's hint entry, and leaving
    // writes a blank string over it.
    usb.onMouseEnterFunc = [this] { params.setNonAutomatableParamValue (nullptr, hintDescription, juce::String (usbHint)); };
    usb.onMouseExitFunc = [this] { params.setNonAutomatableParamValue (nullptr, hintDescription, juce::String()); };
    onSnapshotLabelClick = [this]
    {
        params.setNonAutomatableParamValue (this, snapshotVisible, ! (bool) params.getNonAutomatableParamValue (snapshotVisible));
    };
    onSnapshotChange = [this] (int index)
    {
        // Begin, set and end bracket the change as one gesture for the host.
        params.beginParamGesture (this, snapshot);
        params.setParamValue (this, snapshot, (float) index);
        params.endParamGesture (this, snapshot);
    };

    // These listeners fire once at registration, so the snapshot, USB state, undo/redo/paste
    // enables and preset name are shown at once.
    params.addParamListener (this, snapshot, QfParamsManager::initialCallback);
    for (auto id : { isConnected, canUndo, canRedo, canPaste, selectedPreset })
        params.addNonAutomatableParamListener (this, id, QfParamsManager::initialCallback);
    // No initial callback here: an initial fftSettingsWindowOpen would run openFftSettingsWindow
    // during construction, and two of the buttons are set silently just below instead.
    for (auto id : { fftSettingsWindowOpen, analyserOnOff, windowMeterOpened })
        params.addNonAutomatableParamListener (this, id, QfParamsManager::noInitialCallback);

    // A reopened editor shows what is on; a stored settings window stays closed.
    analyserButton.setToggleState ((bool) params.getNonAutomatableParamValue (analyserOnOff), juce::dontSendNotification);
    metersWindowButton.setToggleState ((bool) params.getNonAutomatableParamValue (windowMeterOpened), juce::dontSendNotification);

    instance.addCommandListener (this);

    // linkManager stays null without a HID connection, and every use below checks it.
    if (auto* connection = Varnel2HidConnection::get())
        linkManager = connection->manager.get();
    if (linkManager != nullptr)
        linkManager->addConnectionListListener (this);

    // Run once directly so the USB button and the colours are right before any change arrives.
    connectionListChanged();
    lookAndFeelChanged();
    setSize (100, 25);
}

MenuBar::~MenuBar()
{
    // Written before the listeners are removed, so the registry does not keep the settings window
    // marked open after the bar is gone.
    params.setNonAutomatableParamValue (nullptr, fftSettingsWindowOpen, false);

    retireMenu (mainMenu);

    params.removeParamListener (this, snapshot);
    for (auto id : { isConnected, canUndo, canRedo, canPaste, selectedPreset, fftSettingsWindowOpen, analyserOnOff, windowMeterOpened })
        params.removeNonAutomatableParamListener (this, id);
    instance.removeCommandListener (this);
    if (linkManager != nullptr)
        linkManager->removeConnectionListListener (this);

    retireMenu (deviceSelectorMenu);
    retireMenu (presetMenu);
    retireMenu (pasteMenu);
}

void MenuBar::retireMenu (std::unique_ptr<juce::PopupMenu>& menu)
{
    if (menu == nullptr)
        return;

    // popupLookAndFeel is declared after the menus and so is destroyed before them, which is why
    // the destructor retires each menu itself.
    menu->setLookAndFeel (nullptr);
    // This closes every open popup, not only this menu's.
    juce::PopupMenu::dismissAllActiveMenus();
    menu.reset();
}

void MenuBar::send (const juce::Identifier& commandId)
{
    instance.sendCommand (std::make_unique<QfCommand> (commandId));
}

//==============================================================================
juce::Path MenuBar::getButtonShapePath (int icon)
{
    switch (icon)
    {
        case spectrumIcon: return drawSpectrumIcon();
        case gearIcon: return drawGearIcon();
        case needleDialIcon: return drawNeedleDialIcon();
        // An unknown icon gives an empty path.
        default: return {};
    }
}

void MenuBar::lookAndFeelChanged()
{
    const auto* look = dynamic_cast<QfLookAndFeel*> (&getLookAndFeel());
    // Without the kit's look-and-feel the kit defaults are used, with three colours replaced by
    // this file's constants.
    auto colours = look != nullptr ? look->mainMenuColours : QfMainMenu::defaultColours();
    if (look == nullptr)
    {
        colours.normalColour = juce::Colour (defaultNormalColour);
        colours.onColour = juce::Colour (defaultOnColour);
        colours.disabledColour = juce::Colour (defaultDisabledColour);
    }

    for (MenuBarButton* button : std::initializer_list<MenuBarButton*> { &presetPrevButton, &presetNameButton, &presetNextButton,
                                                                          &metersWindowButton, &analyserButton, &fftSettingsButton })
        button->setColours (colours);

    repaint();
    QfMainMenu::lookAndFeelChanged();
}

void MenuBar::resized()
{
    // The base class lays out the kit's buttons first; the positions below are read from them.
    QfMainMenu::resized();

    const auto h = getHeight();
    const auto hf = (float) h, wf = (float) getWidth();
    const auto place = [h] (MenuBarButton& button, int x, int width, float contentHeight)
    {
        button.setBounds (x, 0, width, h);
        button.setContentHeight (contentHeight);
    };

    const auto& menuButton = *buttons[mainMenuButton];
    const auto nameWidth = (int) (0.17f * wf);
    // The name button is centred in the gap between the main-menu button and undo: at width 1000
    // it is 170 wide, and a gap from 100 to 500 puts it at about 100 + (400 - 170) / 2 = 215, as
    // the cast truncates.
    const auto nameX = (int) ((float) menuButton.getRight() + ((float) (buttons[undoButton]->getX() - menuButton.getRight()) - 0.17f * wf) / 2.0f);
    place (presetNameButton, nameX, nameWidth, 0.6f * hf);
    // Square h x h arrows sit directly either side of the name.
    place (presetPrevButton, nameX - h, h, 0.4f * hf);
    place (presetNextButton, presetNameButton.getRight(), h, 0.4f * hf);

    const auto resetRight = buttons[resetButton]->getRight();
    // The settings button's left edge is the midpoint between reset and USB; the analyser ends
    // where it starts and the meters toggle sits a 0.6h gap further left. At h 30 and settingsX
    // 600 the widths are 24 and 39, the analyser is at 561, and meters at 561 - 18 - 39 = 504.
    const auto settingsX = resetRight + (buttons[usbButton]->getX() - resetRight) / 2;
    place (fftSettingsButton, settingsX, roundedPixels (0.8f * hf), 0.7f * hf);
    const auto toggleWidth = roundedPixels (1.3f * hf);
    place (analyserButton, settingsX - toggleWidth, toggleWidth, 0.65f * hf);
    place (metersWindowButton, analyserButton.getX() - roundedPixels (0.6f * hf) - toggleWidth, toggleWidth, 0.7f * hf);
}

//==============================================================================
void MenuBar::paramValueChanged (int id, float value)
{
    // The snapshot value is truncated to an int index.
    if (id == snapshot)
        setSnapNo ((int) value);
}

void MenuBar::nonAutomatableParamValueChanged (int id, juce::var value)
{
    // Registry changes reach the buttons without notification, so their click actions do not run
    // again and write back.
    switch (id)
    {
        case isConnected: getUsbButton().setConnected ((bool) value); break;
        case canUndo: buttons[undoButton]->setEnabled ((bool) value); break;
        case canRedo: buttons[redoButton]->setEnabled ((bool) value); break;
        case canPaste: buttons[pasteButton]->setEnabled ((bool) value); break;
        case selectedPreset: presetSelectionChanged (value.toString()); break;
        case analyserOnOff: analyserButton.setToggleState ((bool) value, juce::dontSendNotification); break;
        case windowMeterOpened: metersWindowButton.setToggleState ((bool) value, juce::dontSendNotification); break;
        case fftSettingsWindowOpen:
            // Re-creates or closes the window, then mirrors the button.
            openFftSettingsWindow ((bool) value);
            fftSettingsButton.setToggleState ((bool) value, juce::dontSendNotification);
            break;
        default: break;
    }
}

void MenuBar::connectionListChanged()
{
    // Devices count as available only with a manager and a non-empty list.
    const auto present = linkManager != nullptr && ! linkManager->getConnectionList()->empty();
    getUsbButton().setDevicesAvailable (present);
}

bool MenuBar::commandListenerCallback (QfCommand* command)
{
    // Only showDeviceSelector returns true; null and other commands return false.
    if (command == nullptr || command->id != Ids::qfVarnel2::showDeviceSelector)
        return false;

    if (deviceSelectorMenu == nullptr)
        openDeviceSelector();

    return true;
}

//==============================================================================
juce::PopupMenu MenuBar::buildMainMenu (bool withShift) const
{
    const auto isOn = [this] (int id) { return (bool) params.getNonAutomatableParamValue (id); };

    juce::PopupMenu menu;
    menu.addItem (recallHardwareSettingsItem, "Recall hardware settings");
    menu.addItem (loadVarnel1SettingsItem, "Load Varnel 1.0 settings");

    if (withShift)
    {
        menu.addSeparator();
        menu.addItem (savePresetItem, "Save preset to file...");
        menu.addItem (loadPresetItem, "Load preset from file...");
        menu.addItem (setVersionItem, "Set version string to 1.0.0");
    }

    menu.addSeparator();
    // Each label names what picking it would do, read from the registry when the menu is built.
    menu.addItem (analyserOnOffItem, isOn (analyserOnOff) ? "Analyser Off" : "Analyser On");
    menu.addItem (analyserSettingsItem, "Analyser settings");
    menu.addSeparator();
    menu.addItem (metersWindowItem, isOn (windowMeterOpened) ? "Close Meters Window" : "Open Meters Window");
    menu.addSeparator();
    menu.addItem (hintsItem, isOn (hintsVisible) ? "Hide hints" : "Show hints");
    menu.addSeparator();
    // Passing false shows the version as a disabled line that cannot be picked.
    menu.addItem (pluginVersionItem, juce::String ("Plugin version: ") + pluginVersion, false);
    return menu;
}

void MenuBar::openMenu()
{
    // Shift is read when the menu opens, not from the last event.
    const auto withShift = juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown();
    mainMenu = std::make_unique<juce::PopupMenu> (buildMainMenu (withShift));
    // The callback holds a SafePointer copy, so a result that arrives after the bar is gone is
    // dropped.
    selfReference = this;
    mainMenu->setLookAndFeel (&popupLookAndFeel);
    mainMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (buttons[mainMenuButton]),
                             [bar = selfReference] (int result)
                             {
                                 if (bar != nullptr)
                                     bar->menuClosed (result);
                             });
}

void MenuBar::menuClosed (int itemId)
{
    // Flips a stored bool with no source component.
    const auto invert = [this] (int id) { params.setNonAutomatableParamValue (nullptr, id, ! (bool) params.getNonAutomatableParamValue (id)); };

    switch (itemId)
    {
        case recallHardwareSettingsItem: send (Ids::qfVarnel2::revertHardwareSettings); break;
        case loadVarnel1SettingsItem: send (Ids::qfVarnel2::loadVarnel1Preset); break;
        case savePresetItem: send (Ids::qfVarnel2::saveHiddenPreset); break;
        case loadPresetItem: send (Ids::qfVarnel2::loadHiddenPreset); break;
        case setVersionItem: send (Ids::qfVarnel2::setVersionToInitial); break;
        // This item only opens the window; it never closes it.
        case analyserSettingsItem: params.setNonAutomatableParamValue (nullptr, fftSettingsWindowOpen, true); break;
        case analyserOnOffItem: invert (analyserOnOff); break;
        case hintsItem: invert (hintsVisible); break;
        case metersWindowItem: setMetersWindowOpen (! (bool) params.getNonAutomatableParamValue (windowMeterOpened)); break;
        default: break;
    }
}

void MenuBar::setMetersWindowOpen (bool open)
{
    params.setNonAutomatableParamValue (this, windowMeterOpened, open);
    // The button is set silently so that its own click action does not run.
    metersWindowButton.setToggleState (open, juce::dontSendNotification);

    // The window's content writes NA 57 false as it goes.
    if (! open)
        delete metersWindow.getComponent();
}

juce::PopupMenu MenuBar::buildPasteMenu()
{
    juce::PopupMenu menu;
    menu.addItem ("Paste to all snapshots", [bar = juce::Component::SafePointer<MenuBar> (this)]
    {
        if (bar != nullptr)
            bar->send (Ids::qfVarnel2::pasteToAll);
    });
    return menu;
}

void MenuBar::openPasteMenu()
{
    // The old menu's look-and-feel is dropped and open popups are dismissed before the assignment
    // below frees it.
    if (pasteMenu != nullptr)
        pasteMenu->setLookAndFeel (nullptr);
    juce::PopupMenu::dismissAllActiveMenus();
    pasteMenu = std::make_unique<juce::PopupMenu> (buildPasteMenu());
    pasteMenu->setLookAndFeel (&popupLookAndFeel);
    pasteMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (buttons[pasteButton]));
}

//==============================================================================
void MenuBar::rescanPresetFiles()
{
    // The scan's order becomes the order of the menu and of previous/next stepping.
    presetFiles.clear();
    Varnel2PluginInstance::addPresetFilesFromDirectory (PresetManager::getPresetFolder(), presetFiles);
}

void MenuBar::addPresetFiles (juce::PopupMenu* menu, const juce::File& folder)
{
    // Built from the scan, which is already in menu order and safe from link loops: the sub-folders that hold
    // presets at any depth, then the folder's own files.
    juce::Array<juce::File> subFolders;
    for (const auto& file : presetFiles)
    {
        // Files outside folder and files directly in it are skipped. For folder/A/B/x the walk
        // climbs from B to A, the child of folder, so A is listed once however many files it
        // holds.
        if (! file.isAChildOf (folder) || file.getParentDirectory() == folder)
            continue;

        auto child = file.getParentDirectory();
        while (child.getParentDirectory() != folder)
            child = child.getParentDirectory();
        subFolders.addIfNotAlreadyThere (child);
    }

    for (const auto& sub : subFolders)
    {
        juce::PopupMenu subMenu;
        // Each sub-menu is built the same way one level down.
        addPresetFiles (&subMenu, sub);
        menu->addSubMenu (sub.getFileName(), subMenu);
    }

    // Files directly in the folder follow the sub-folders, in scan order.
    for (const auto& file : presetFiles)
        if (file.getParentDirectory() == folder)
            menu->addItem (file.getFileNameWithoutExtension(), [bar = juce::Component::SafePointer<MenuBar> (this), file]
            {
                if (bar != nullptr)
                    bar->loadPresetFromFile (file);
            });
}

juce::PopupMenu MenuBar::buildPresetMenu()
{
    // Read once while building, so the item shows, and later writes the opposite of, the value as
    // it was when the menu opened.
    const auto recallLevels = (bool) params.getNonAutomatableParamValue (recallLevelsFromPreset);
    // Rescanned on every open so that files added or removed since the last menu appear.
    rescanPresetFiles();

    juce::PopupMenu menu;
    addPresetFiles (&menu, PresetManager::getPresetFolder());

    const juce::Component::SafePointer<MenuBar> bar (this);
    menu.addSeparator();
    menu.addItem ("Load levels from preset", true, recallLevels, [bar, recallLevels]
    {
        if (bar != nullptr)
            bar->params.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, ! recallLevels);
    });
    menu.addSeparator();
    menu.addItem ("Save as...", [bar]
    {
        if (bar != nullptr)
            bar->send (Ids::qfVarnel2::saveHiddenPreset);
    });
    menu.addItem ("Open preset from file...", [bar]
    {
        if (bar != nullptr)
            bar->send (Ids::qfVarnel2::loadHiddenPreset);
    });
    menu.addItem ("Show preset folder...", [bar]
    {
        if (bar == nullptr)
            return;

        const auto folder = PresetManager::getPresetFolder();
        // The folder is created if missing; showFolder runs only when that succeeds and a handler
        // is set.
        if (folder.createDirectory().wasOk() && bar->showFolder)
            bar->showFolder (folder);
    });
    return menu;
}

void MenuBar::openPresetMenu()
{
    // Assigning frees any previous preset menu object.
    presetMenu = std::make_unique<juce::PopupMenu> (buildPresetMenu());
    presetMenu->setLookAndFeel (&popupLookAndFeel);
    presetMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetNameButton));
}

void MenuBar::openFolderWithDesktop (const juce::File& folder)
{
    // Started with an argument list, so no shell ever reads the path.
    juce::ChildProcess opener;
    // Stream flags of 0 leave the child's output unread, and start does not wait for the process
    // to end.
    opener.start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
}

void MenuBar::showPresetName (const juce::String& name)
{
    presetNameButton.setText (name);
    presetNameButton.repaint();
}

void MenuBar::presetSelectionChanged (const juce::String& selection)
{
    // The stored text comes from any project: it is only ever compared with the files scanned here.
    if (selection != "Default")
    {
        for (int i = 0; i < presetFiles.size(); ++i)
        {
            if (presetFiles.getReference (i).getFullPathName() == selection)
            {
                currentPresetIndex = i;
                showPresetName (presetFiles.getReference (i).getFileNameWithoutExtension());
                return;
            }
        }
    }

    // Reached for Default or any path not in the current scan.
    currentPresetIndex = -1;
    showPresetName ("Default");
}

void MenuBar::loadPresetFromFile (const juce::File& file)
{
    // A file outside the scan gives -1 and leaves the index as it is.
    const auto index = presetFiles.indexOf (file);
    if (index >= 0)
        currentPresetIndex = index;

    // A file that did not apply leaves the selection as it was, so nothing claims a preset that is not in force.
    if (! instance.loadPresetFromFile (file))
        return;

    // The preset's settings would reach the registry on a later turn, its stored selection with them: they go
    // in now, so this file's selection is the one that stays.
    params.deliverPendingSettings();

    // Only scanned files are stored as the selection; any other file still shows its name but
    // leaves the stored selection unchanged.
    if (index >= 0)
    {
        // Set again because delivering the settings can bring a stored selection through
        // presetSelectionChanged, which rewrites the index.
        currentPresetIndex = index;
        params.setNonAutomatableParamValue (this, selectedPreset, file.getFullPathName());
    }

    showPresetName (file.getFileNameWithoutExtension());
}

void MenuBar::previousPreset()
{
    const auto count = presetFiles.size();
    if (count == 0)
        return;

    const auto c = currentPresetIndex;
    // With c at -1 or 0 the target is 0, so at 0 nothing loads and from Default the first file
    // loads; an index past the end is pulled to the last, e.g. 5 with 3 files gives 2.
    const auto next = juce::jmin (juce::jmax (c, 1) - 1, count - 1);
    if (next == c)
        return;

    currentPresetIndex = next;
    loadPresetFromFile (presetFiles[next]);
}

void MenuBar::nextPreset()
{
    const auto count = presetFiles.size();
    if (count == 0 || currentPresetIndex == count - 1)
        return;

    // From -1 this gives 0; an index past the end gives the last, e.g. 5 with 3 files loads index
    // 2.
    const auto next = currentPresetIndex < count - 1 ? currentPresetIndex + 1 : count - 1;
    currentPresetIndex = next;
    loadPresetFromFile (presetFiles[next]);
}

//==============================================================================
void MenuBar::openDeviceSelector()
{
    // With no manager an empty list is used, so no rows are added and nothing is shown.
    const auto units = linkManager != nullptr ? linkManager->getConnectionList() : std::make_unique<std::vector<Varnel2HidManager::ConnectionStatus>>();

    // A menu that already exists is dismissed and emptied and keeps its look-and-feel; only the
    // first one gets the selector colours.
    if (deviceSelectorMenu != nullptr)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deviceSelectorMenu->clear();
    }
    else
    {
        deviceSelectorMenu = std::make_unique<juce::PopupMenu>();
        deviceSelectorLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff303030));
        deviceSelectorLookAndFeel.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e1e1e));
        deviceSelectorMenu->setLookAndFeel (&deviceSelectorLookAndFeel);
    }

    // The instance's own HID bridge, taken as a listener pointer, tells a unit linked to this
    // instance apart from one linked elsewhere.
    const auto* ownLink = static_cast<const HidDevice::Listener*> (instance.hidBridgeWrapper.get());
    int row = 0;

    for (const auto& unit : *units)
    {
        const auto linked = unit.status == Varnel2HidManager::statusOpen;
        // Free units can be connected and this instance's open unit disconnected; a unit open
        // elsewhere gets text only.
        const auto actionable = unit.status == Varnel2HidManager::statusFree
                                || (linked && ownLink != nullptr && unit.listener == ownLink);

        // Serials can be 0 or repeat (-1 while unread): the row's place makes the id.
        deviceSelectorMenu->addCustomItem (++row, std::make_unique<DeviceComponent> (*this, unit.serialNumber, linked, actionable),
                                           nullptr, juce::String());
    }

    // With no units the cleared menu is left unshown.
    if (row > 0)
        deviceSelectorMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&getUsbButton()));
}

std::vector<MenuBar::DeviceComponent*> MenuBar::getDeviceRows() const
{
    std::vector<DeviceComponent*> rows;
    if (deviceSelectorMenu == nullptr)
        return rows;

    // Only custom items that are device rows are collected, in menu order.
    for (juce::PopupMenu::MenuItemIterator it (*deviceSelectorMenu); it.next();)
        if (auto* row = dynamic_cast<DeviceComponent*> (it.getItem().customComponent.get()))
            rows.push_back (row);
    return rows;
}

bool MenuBar::isDeviceSelectorShowing() const
{
    const auto rows = getDeviceRows();
    return std::any_of (rows.begin(), rows.end(), [] (const DeviceComponent* row) { return row->isShowing(); });
}

void MenuBar::closeDeviceSelectorMenu()
{
    if (deviceSelectorMenu == nullptr)
        return;

    // The menu object is kept and only emptied, so getDeviceSelectorMenu still returns it.
    juce::PopupMenu::dismissAllActiveMenus();
    deviceSelectorMenu->clear();
}

void MenuBar::connectUnit (juce::int64 serial)
{
    // The wish to connect and the chosen serial are stored first; any current link is then
    // dropped, and the instance's timer step runs at once instead of on its next tick.
    params.setNonAutomatableParamValue (nullptr, shouldBeConnected, true);
    params.setNonAutomatableParamValue (nullptr, connectedDevSn, serial);

    if ((bool) params.getNonAutomatableParamValue (isConnected))
        instance.disconnectHardware();

    instance.timerCallback();
    closeDeviceSelectorMenu();
}

void MenuBar::disconnectUnit()
{
    // shouldBeConnected is cleared before the disconnect.
    params.setNonAutomatableParamValue (nullptr, shouldBeConnected, false);
    instance.disconnectHardware();
    closeDeviceSelectorMenu();
}

//==============================================================================
void MenuBar::openFftSettingsWindow (bool open)
{
    // Any existing window is deleted first, so opening twice re-creates it and closing with none
    // open does nothing.
    if (auto* window = fftSettingsWindow.getComponent())
        delete window;

    if (! open)
        return;

    const auto scale = (double) editor.getEditorParamValue (Varnel2AudioProcessorEditor::uiScaleParam);
    auto* window = new VN2_FFT_SettingsWindow (params);
    window->onCloseButtonClick = [bar = juce::Component::SafePointer<MenuBar> (this)]
    {
        if (bar == nullptr)
            return;

        // The flag is cleared with the bar as its source, and the button is unset silently.
        bar->params.setNonAutomatableParamValue (bar.getComponent(), fftSettingsWindowOpen, false);
        bar->fftSettingsButton.setToggleState (false, juce::dontSendNotification);
    };
    fftSettingsWindow = window;

    // The design size times the editor's UI scale, rounded; e.g. scale 1.5 makes each dimension
    // 1.5 times its design value.
    const auto width = juce::roundToInt (VN2_FftSettingsComponent::designWidth * scale);
    const auto height = juce::roundToInt (VN2_FftSettingsComponent::designHeight * scale);
    window->content.setSize (width, height);
    // The window and its content share that size, centred on the editor's on-screen centre.
    window->setBounds (juce::Rectangle<int> (width, height).withCentre (editor.getScreenBounds().getCentre()));

    // A later change may re-create the native window: the flag is in place before it first shows.
    window->setAlwaysOnTop (true);
    window->setVisible (true);
    window->setAlwaysOnTop (true);
}
