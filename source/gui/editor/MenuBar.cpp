#include "MenuBar.h"
#include <core/CommandIds.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/HidConnection.h>

using namespace ParamData;

// The link icon: steady while no unit is listed, blinking while units wait on USB.
class MenuBar::UsbButton : public juce::Button,
                           private juce::Timer
{
public:
    UsbButton() : juce::Button ("USB") {}

    void setBlinking (bool shouldBlink)
    {
        stopTimer();
        highlighted = false;

        if (shouldBlink)
            startTimer (usbBlinkIntervalMs);

        repaint();
    }

    bool isBlinking() const noexcept { return isTimerRunning(); }

    void paintButton (juce::Graphics& g, bool isOver, bool isDown) override
    {
        auto colour = juce::Colour (highlighted ? usbHighlightColour : usbNormalColour);
        if (isOver || isDown)
            colour = colour.brighter (0.2f);

        g.setColour (colour);
        g.setFont ((float) getHeight() * 0.5f);
        g.drawText (getName(), getLocalBounds(), juce::Justification::centred);
    }

private:
    void timerCallback() override
    {
        highlighted = ! highlighted;
        repaint();
    }

    bool highlighted = false;
};

// A left click pastes; a right click offers the paste into every snapshot.
class MenuBar::PasteButton : public juce::TextButton
{
public:
    PasteButton() : juce::TextButton ("Paste") {}

    std::function<void()> onPaste, onPasteMenu;

private:
    using juce::TextButton::clicked;

    void clicked (const juce::ModifierKeys& modifiers) override
    {
        const auto& action = modifiers.isPopupMenu() ? onPasteMenu : onPaste;
        if (action)
            action();
    }
};

// The units on USB as they were when it opened, one row each. CONNECT is offered for a closed unit, DISCONNECT
// for the unit this instance holds.
class MenuBar::DeviceSelector : public juce::Component
{
public:
    static constexpr int rowWidth = 400, rowHeight = 25, buttonWidth = 78;

    DeviceSelector (MenuBar& bar, const std::vector<Varnel2HidManager::ConnectionStatus>& units, const HidDevice::Listener* ownLink)
    {
        for (const auto& unit : units)
        {
            auto& row = *rows.emplace_back (std::make_unique<Row>());
            row.serial = unit.serialNumber;
            row.current = ownLink != nullptr && unit.listener == ownLink;

            // The serial names the row's buttons, for whoever looks for a unit's row.
            row.connect.setComponentID (juce::String (row.serial));
            row.disconnect.setComponentID (juce::String (row.serial));
            row.connect.setEnabled (unit.status == Varnel2HidManager::statusFree);
            row.connect.onClick = [&bar, serial = row.serial] { bar.connectUnit (serial); };
            row.disconnect.setEnabled (row.current);
            row.disconnect.onClick = [&bar] { bar.disconnectUnit(); };

            addAndMakeVisible (row.connect);
            addAndMakeVisible (row.disconnect);
        }

        setSize (rowWidth, rowHeight * (int) rows.size());
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff303030));
        g.setFont (15.0f);

        for (size_t i = 0; i < rows.size(); ++i)
        {
            g.setColour (juce::Colour (rows[i]->current ? usbHighlightColour : usbNormalColour));
            g.drawFittedText ("QF Varnel 2.0, connection ID: " + juce::String (rows[i]->serial),
                              10, (int) i * rowHeight, getWidth() - 2 * buttonWidth - 20, rowHeight,
                              juce::Justification::centredLeft, 1);
        }
    }

    void resized() override
    {
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto y = (int) i * rowHeight + 2;
            rows[i]->disconnect.setBounds (getWidth() - buttonWidth - 2, y, buttonWidth, rowHeight - 4);
            rows[i]->connect.setBounds (getWidth() - 2 * buttonWidth - 4, y, buttonWidth, rowHeight - 4);
        }
    }

private:
    struct Row
    {
        juce::int64 serial = -1;
        bool current = false;
        juce::TextButton connect { "CONNECT" }, disconnect { "DISCONNECT" };
    };

    std::vector<std::unique_ptr<Row>> rows;
};

MenuBar::MenuBar (Varnel2PluginInstance& owner, Varnel2ParamsManager& registry)
    : instance (owner),
      params (registry),
      pasteButton (std::make_unique<PasteButton>()),
      usbButton (std::make_unique<UsbButton>())
{
    menuButton.onClick = [this] { openMenu(); };
    undoButton.onClick = [this] { send (Ids::qfVarnel2::undo); };
    redoButton.onClick = [this] { send (Ids::qfVarnel2::redo); };
    copyButton.onClick = [this] { send (Ids::qfVarnel2::copy); };
    pasteButton->onPaste = [this] { send (Ids::qfVarnel2::paste); };
    pasteButton->onPasteMenu = [this]
    {
        pasteMenu = buildPasteMenu();
        pasteMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (pasteButton.get()));
    };
    resetButton.onClick = [this] { send (Ids::qfVarnel2::resetPreset); };
    metersWindowButton.onClick = [this] { toggleMetersWindow(); };
    usbButton->onClick = [this]
    {
        if (isDeviceSelectorShowing())
            closeDeviceSelector();
        else
            openDeviceSelector();
    };

    for (auto* button : std::initializer_list<juce::Component*> { &menuButton, &undoButton, &redoButton, &copyButton, pasteButton.get(),
                                                                  &resetButton, &metersWindowButton, usbButton.get() })
        addAndMakeVisible (button);

    params.addNonAutomatableParamListener (this, windowMeterOpened, QfParamsManager::initialCallback);
    instance.addCommandListener (this);

    // The instance holds a reference on the link for as long as this bar can exist.
    if (auto* connection = Varnel2HidConnection::get())
        linkManager = connection->manager.get();

    if (linkManager != nullptr)
        linkManager->addConnectionListListener (this);

    connectionListChanged();
    setSize (100, 25);
}

MenuBar::~MenuBar()
{
    closeDeviceSelector();

    if (linkManager != nullptr)
        linkManager->removeConnectionListListener (this);

    instance.removeCommandListener (this);
    params.removeNonAutomatableParamListener (this, windowMeterOpened);
}

void MenuBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e1e1e));
}

void MenuBar::resized()
{
    auto area = getLocalBounds();
    const auto h = getHeight();

    menuButton.setBounds (area.removeFromLeft (2 * h));
    usbButton->setBounds (area.removeFromRight (2 * h));
    metersWindowButton.setBounds (area.removeFromRight (3 * h));

    area.removeFromLeft (h);
    for (auto* button : std::initializer_list<juce::Component*> { &undoButton, &redoButton, &copyButton, pasteButton.get(), &resetButton })
        button->setBounds (area.removeFromLeft (2 * h));
}

void MenuBar::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == windowMeterOpened)
        metersWindowButton.setToggleState ((bool) value, juce::dontSendNotification);
}

void MenuBar::connectionListChanged()
{
    const auto listed = linkManager != nullptr && ! linkManager->getConnectionList()->empty();

    if (listed == unitsListed)
        return;

    unitsListed = listed;
    usbButton->setBlinking (listed);
}

bool MenuBar::isUsbButtonBlinking() const noexcept
{
    return usbButton->isBlinking();
}

bool MenuBar::commandListenerCallback (QfCommand* command)
{
    if (command == nullptr || command->id != Ids::qfVarnel2::showDeviceSelector)
        return false;

    if (! isDeviceSelectorShowing())
        openDeviceSelector();

    return true;
}

juce::PopupMenu MenuBar::buildMainMenu (bool withHiddenItems) const
{
    juce::PopupMenu menu;
    menu.addItem (recallHardwareSettingsItem, "Recall hardware settings");
    menu.addItem (loadVarnel1SettingsItem, "Load Varnel 1.0 settings");

    if (withHiddenItems)
    {
        menu.addSeparator();
        menu.addItem (savePresetItem, "Save preset to file...");
        menu.addItem (loadPresetItem, "Load preset from file...");
        menu.addItem (setVersionItem, "Set version string to 1.0.0");
    }

    menu.addSeparator();
    menu.addItem (metersWindowItem, (bool) params.getNonAutomatableParamValue (windowMeterOpened) ? "Close Meters Window"
                                                                                                  : "Open Meters Window");
    return menu;
}

void MenuBar::openMenu()
{
    mainMenu = buildMainMenu (juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown());
    mainMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&menuButton),
                            [bar = juce::Component::SafePointer<MenuBar> (this)] (int result)
                            {
                                if (bar != nullptr)
                                    bar->menuClosed (result);
                            });
}

void MenuBar::menuClosed (int itemId)
{
    switch (itemId)
    {
        case recallHardwareSettingsItem: send (Ids::qfVarnel2::revertHardwareSettings); break;
        case loadVarnel1SettingsItem:    send (Ids::qfVarnel2::loadVarnel1Preset); break;
        case savePresetItem:             send (Ids::qfVarnel2::saveHiddenPreset); break;
        case loadPresetItem:             send (Ids::qfVarnel2::loadHiddenPreset); break;
        case setVersionItem:             send (Ids::qfVarnel2::setVersionToInitial); break;
        case metersWindowItem:           toggleMetersWindow(); break;
        default: break;
    }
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

void MenuBar::openDeviceSelector()
{
    closeDeviceSelector();

    if (linkManager == nullptr)
        return;

    const auto units = linkManager->getConnectionList();
    if (units->empty())
        return;

    deviceSelector = std::make_unique<DeviceSelector> (*this, *units, instance.hidBridgeWrapper.get());

    // Below the bar, at its right edge, where the USB button is; inside the bar when it stands alone.
    auto* host = getParentComponent() != nullptr ? getParentComponent() : this;
    const auto anchor = host == this ? getLocalBounds() : getBounds();
    deviceSelector->setTopLeftPosition (juce::jmax (0, anchor.getRight() - deviceSelector->getWidth()), anchor.getBottom());
    deviceSelector->setAlwaysOnTop (true);
    host->addAndMakeVisible (*deviceSelector);
}

juce::Component* MenuBar::getDeviceSelector() const noexcept
{
    return deviceSelector.get();
}

void MenuBar::closeDeviceSelector()
{
    deviceSelector.reset();
}

void MenuBar::connectUnit (juce::int64 serial)
{
    params.setNonAutomatableParamValue (nullptr, shouldBeConnected, true);
    params.setNonAutomatableParamValue (nullptr, connectedDevSn, serial);

    if ((bool) params.getNonAutomatableParamValue (isConnected))
        instance.disconnectHardware();

    instance.timerCallback();
    closeDeviceSelector();
}

void MenuBar::disconnectUnit()
{
    params.setNonAutomatableParamValue (nullptr, shouldBeConnected, false);
    instance.disconnectHardware();
    closeDeviceSelector();
}

void MenuBar::toggleMetersWindow()
{
    const auto wasOpen = (bool) params.getNonAutomatableParamValue (windowMeterOpened);
    params.setNonAutomatableParamValue (this, windowMeterOpened, ! wasOpen);
    metersWindowButton.setToggleState (! wasOpen, juce::dontSendNotification);

    // The window's content writes NA 57 false as it goes.
    if (wasOpen)
        delete instance.metersWindow.getComponent();
}

void MenuBar::send (const juce::Identifier& commandId)
{
    instance.sendCommand (std::make_unique<QfCommand> (commandId));
}
