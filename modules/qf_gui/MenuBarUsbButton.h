#pragma once

// The USB indicator: steady in the blink colour while linked, blinking while units wait to be chosen, steady
// in the normal colour when there are none.
class MenuBarUsbButton : public MenuBarShapeButton,
                         public juce::Timer
{
public:
    MenuBarUsbButton() = default;
    ~MenuBarUsbButton() override;

    void setColours (const MainMenuColours& colours) override;
    void setConnected (bool isConnected);
    void setDevicesAvailable (bool areAvailable);

    bool isBlinking() const { return isTimerRunning(); }
    void timerCallback() override;

    bool connected = false, devicesAvailable = false;
    std::array<juce::Colour, 2> blinkColours;
    bool blinkPhase = false;
    int blinkIntervalMs = 500;

private:
    void updateBlinking();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBarUsbButton)
};
