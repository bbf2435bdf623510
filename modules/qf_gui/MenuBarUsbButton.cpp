MenuBarUsbButton::~MenuBarUsbButton()
{
    stopTimer();
}

void MenuBarUsbButton::setColours (const MainMenuColours& colours)
{
    MenuBarShapeButton::setColours (colours);
    blinkColours = { colours.normalColour, colours.blinkColour };
    normalColour = blinkPhase ? colours.blinkColour : colours.normalColour;
    repaint();
}

void MenuBarUsbButton::setConnected (bool isConnected)
{
    if (isConnected == connected)
        return;

    connected = isConnected;
    updateBlinking();
}

void MenuBarUsbButton::setDevicesAvailable (bool areAvailable)
{
    if (areAvailable == devicesAvailable)
        return;

    devicesAvailable = areAvailable;
    updateBlinking();
}

void MenuBarUsbButton::updateBlinking()
{
    stopTimer();
    blinkPhase = connected;

    if (connected)
    {
        normalColour = blinkColours[1];
    }
    else if (devicesAvailable)
    {
        startTimer (juce::jmax (1, blinkIntervalMs));
        normalColour = blinkColours[blinkPhase ? 1 : 0];
    }
    else
    {
        normalColour = blinkColours[0];
    }

    repaint();
}

void MenuBarUsbButton::timerCallback()
{
    blinkPhase = ! blinkPhase;
    normalColour = blinkColours[blinkPhase ? 1 : 0];
    repaint();
}
