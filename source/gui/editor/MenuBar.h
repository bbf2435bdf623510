#pragma once

#include <core/PluginInstance.h>
#include <core/PluginVersion.h>
#include <gui/pages/VN2_FFT_SettingsWindow.h>
#include <hardware/HidManager.h>
#include <qf_gui/include_qf_gui.h>

class Varnel2AudioProcessorEditor;

// The bar along the top of the editor: the kit's buttons bound to the editing commands and the snapshot, the
// preset selector, the meters-window, analyser and analyser-settings toggles, the main menu and the device
// selector. Message thread only.
class MenuBar : public QfMainMenu,
                public QfParamsManager::AutomatableParamListener,
                public QfParamsManager::NonAutomatableParamListener,
                public Varnel2HidManager::ConnectionListListener,
                public CommandListener
{
public:
    enum MainMenuItem
    {
        recallHardwareSettingsItem = 15,
        loadVarnel1SettingsItem = 16,
        pluginVersionItem = 100,
        analyserSettingsItem = 102,
        analyserOnOffItem = 103,
        metersWindowItem = 104,
        hintsItem = 105,
        savePresetItem = 300,
        loadPresetItem = 301,
        setVersionItem = 302
    };

    enum ToggleIcon
    {
        spectrumIcon = 0,
        gearIcon,
        needleDialIcon
    };

    static constexpr const char* usbHint = "Here you can choose which one of your limiters hardware you want to connect to.";
    static constexpr juce::uint32 defaultNormalColour = 0xffb3b6bd, defaultOnColour = 0xffd63232,
                                  defaultDisabledColour = 0xff51565f, currentUnitColour = 0xff0092ff;

    // One unit of the device selector: its connection id and, for a unit this instance may act on, CONNECT
    // or DISCONNECT. A click on the row beside the button does nothing.
    class DeviceComponent : public juce::PopupMenu::CustomComponent
    {
    public:
        static constexpr int idealWidth = 400, idealHeight = 25, buttonWidth = 78;

        DeviceComponent (MenuBar& bar, juce::int64 serial, bool linked, bool actionable);

        void paint (juce::Graphics&) override;
        void resized() override;
        void getIdealSize (int& width, int& height) override;

        juce::String getText() const;
        juce::Colour getTextColour() const;

        const juce::int64 serial;
        bool current = false;
        juce::TextButton button;
    };

    MenuBar (Varnel2AudioProcessorEditor& editor, Varnel2PluginInstance& instance, Varnel2ParamsManager& params);
    ~MenuBar() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void openMenu() override;
    void menuClosed (int itemId) override;
    void openDeviceSelector() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void connectionListChanged() override;
    bool commandListenerCallback (QfCommand* command) override;

    // The main menu as it opens, with or without the items that Shift adds.
    juce::PopupMenu buildMainMenu (bool withShift) const;
    juce::PopupMenu buildPasteMenu();
    void openPasteMenu();

    // Preset selector.
    void openPresetMenu();
    juce::PopupMenu buildPresetMenu();
    void rescanPresetFiles();
    void addPresetFiles (juce::PopupMenu* menu, const juce::File& folder);
    void loadPresetFromFile (const juce::File& file);
    void previousPreset();
    void nextPreset();
    const juce::Array<juce::File>& getPresetFiles() const noexcept { return presetFiles; }
    int getCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    juce::String getPresetNameShown() const { return presetNameButton.text; }

    // Device selector: its rows as last built, whether it is on screen, and the rows' two actions.
    std::vector<DeviceComponent*> getDeviceRows() const;
    juce::PopupMenu* getDeviceSelectorMenu() const noexcept { return deviceSelectorMenu.get(); }
    bool isDeviceSelectorShowing() const;
    void connectUnit (juce::int64 serial);
    void disconnectUnit();

    // Analyser settings window.
    void openFftSettingsWindow (bool open);
    VN2_FFT_SettingsWindow* getFftSettingsWindow() const { return fftSettingsWindow.getComponent(); }

    bool isUsbButtonBlinking() { return getUsbButton().isBlinking(); }

    static juce::Path getButtonShapePath (int icon);

    // Shows the preset folder in the desktop's file browser. Tests replace it.
    std::function<void (const juce::File& folder)> showFolder = openFolderWithDesktop;
    static void openFolderWithDesktop (const juce::File& folder);

    Varnel2AudioProcessorEditor& editor;
    Varnel2PluginInstance& instance;
    Varnel2ParamsManager& params;

private:
    void send (const juce::Identifier& commandId);
    void setMetersWindowOpen (bool open);
    void showPresetName (const juce::String& name);
    void presetSelectionChanged (const juce::String& selection);
    void closeDeviceSelectorMenu();
    static void retireMenu (std::unique_ptr<juce::PopupMenu>& menu);

    std::unique_ptr<juce::PopupMenu> deviceSelectorMenu;
    juce::LookAndFeel_V4 deviceSelectorLookAndFeel;
    std::unique_ptr<juce::PopupMenu> mainMenu, presetMenu, pasteMenu;
    PopupMenu_LAF popupLookAndFeel;
    juce::Component::SafePointer<MenuBar> selfReference;
    juce::Component::SafePointer<VN2_FFT_SettingsWindow> fftSettingsWindow;
    juce::Component::SafePointer<juce::Component>& metersWindow;
    Varnel2HidManager* linkManager = nullptr;

public:
    MenuBarShapeButton presetPrevButton;
    MenuBarTextButton presetNameButton;
    MenuBarShapeButton presetNextButton;
    Qf_ComponentWithHint<MenuBarShapeButton> metersWindowButton;
    Qf_ComponentWithHint<MenuBarShapeButton> analyserButton;
    Qf_ComponentWithHint<MenuBarShapeButton> fftSettingsButton;

private:
    juce::Array<juce::File> presetFiles;
    int currentPresetIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
