#include "VN2_FFT_SettingsWindow.h"

VN2_FFT_SettingsWindow::VN2_FFT_SettingsWindow (QfParamsManager& registry)
    : juce::DocumentWindow ("QF Meters", juce::Colour (0xff36383d), juce::DocumentWindow::closeButton, true),
      content (registry)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);
    setContentNonOwned (&content, true);
    setAlwaysOnTop (true);
}

VN2_FFT_SettingsWindow::~VN2_FFT_SettingsWindow()
{
    clearContentComponent();
}

bool VN2_FFT_SettingsWindow::keyPressed (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers();

    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! modifiers.isShiftDown() && ! modifiers.isCtrlDown()
        && ! modifiers.isAltDown() && ! modifiers.isCommandDown())
    {
        closeButtonPressed();
        return true;
    }

    return false;
}

void VN2_FFT_SettingsWindow::closeButtonPressed()
{
    if (onCloseButtonClick)
        onCloseButtonClick();

    delete this;
}
