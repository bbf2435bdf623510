#pragma once

// The editor's top bar: the main-menu icon, undo and redo, the snapshot selector, "Copy", "Paste", "Reset"
// and the USB indicator. It lays them out and steps the snapshot number; the owner gives the rest their
// actions and states.
class QfMainMenu : public juce::Component
{
public:
    enum ButtonIndex
    {
        mainMenuButton = 0,
        undoButton,
        redoButton,
        copyButton,
        pasteButton,
        resetButton,
        usbButton
    };

    static constexpr int numSnapshots = 32;

    QfMainMenu();
    ~QfMainMenu() override;

    virtual void openMenu() {}
    virtual void menuClosed (int) {}
    virtual void openDeviceSelector() {}

    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows a snapshot index, clamped to 0..31, without reporting it.
    void setSnapNo (int index);
    int getSnapNo() const { return snapNo; }

    MenuBarUsbButton& getUsbButton() { return static_cast<MenuBarUsbButton&> (*buttons[usbButton]); }

    // The defaults, also the values a QfLookAndFeel starts with.
    static MainMenuColours defaultColours();

    std::function<void (int)> onSnapshotChange;
    std::function<void()> onSnapshotLabelClick;
    juce::Colour backgroundTopColour, backgroundBottomColour;

    juce::OwnedArray<MenuBarButton> buttons;
    Qf_ComponentWithHint<MenuBarTextButton> snapshotLabel;
    Qf_ComponentWithHint<MenuBarShapeButton> previousArrow;
    Qf_ComponentWithHint<MenuBarTextButton> snapshotNumber;
    Qf_ComponentWithHint<MenuBarShapeButton> nextArrow;

private:
    void stepSnapshot (int delta);
    void showSnapNo();

    int snapNo = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfMainMenu)
};
