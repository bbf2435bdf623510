#pragma once

#include <core/PluginInstance.h>
#include <hardware/HidManager.h>

// The bar along the top of the editor: sends the editing commands, opens the main menu, toggles the meters
// window and lets the user choose the unit this instance links to. Message thread only.
class MenuBar : public juce::Component,
                public QfParamsManager::NonAutomatableParamListener,
                public Varnel2HidManager::ConnectionListListener,
                public CommandListener
{
public:
    // Main-menu item ids.
    enum MainMenuItem
    {
        recallHardwareSettingsItem = 15,
        loadVarnel1SettingsItem = 16,
        metersWindowItem = 104,
        savePresetItem = 300,
        loadPresetItem = 301,
        setVersionItem = 302
    };

    static constexpr juce::uint32 usbNormalColour = 0xffb3b6bd, usbHighlightColour = 0xff0092ff;
    static constexpr int usbBlinkIntervalMs = 500;

    MenuBar (Varnel2PluginInstance& instance, Varnel2ParamsManager& params);
    ~MenuBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // NA 57: the meters-window button follows it.
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Starts or stops the USB button's blinking when units appear on or vanish from USB.
    void connectionListChanged() override;

    // Takes the device-selector request only.
    bool commandListenerCallback (QfCommand* command) override;

    // The main menu; the hidden preset items come with Shift held.
    juce::PopupMenu buildMainMenu (bool withHiddenItems) const;
    void openMenu();
    void menuClosed (int itemId);

    juce::PopupMenu buildPasteMenu();

    // The list of units as it is now, one row per unit with CONNECT and DISCONNECT; nothing when none is listed.
    void openDeviceSelector();
    void closeDeviceSelector();
    bool isDeviceSelectorShowing() const noexcept { return deviceSelector != nullptr; }
    juce::Component* getDeviceSelector() const noexcept;

    // The device selector's two actions; each closes the selector.
    void connectUnit (juce::int64 serial);
    void disconnectUnit();

    // Opens the meters window through NA 57, or deletes the open one.
    void toggleMetersWindow();

    bool isUsbButtonBlinking() const noexcept;

private:
    class UsbButton;
    class PasteButton;
    class DeviceSelector;

    void send (const juce::Identifier& commandId);

    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& params;
    Varnel2HidManager* linkManager = nullptr;
    bool unitsListed = false;

    juce::TextButton menuButton { "Menu" };
    juce::TextButton undoButton { "Undo" };
    juce::TextButton redoButton { "Redo" };
    juce::TextButton copyButton { "Copy" };
    std::unique_ptr<PasteButton> pasteButton;
    juce::TextButton resetButton { "Reset" };
    juce::TextButton metersWindowButton { "Meters" };
    std::unique_ptr<UsbButton> usbButton;

    juce::PopupMenu mainMenu, pasteMenu;
    std::unique_ptr<DeviceSelector> deviceSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
