#pragma once

#include "VN2_FftSettingsComponent.h"

// The analyser settings window "QF Meters": a small always-on-top desktop window holding the settings panel at
// the editor's scale. Its close button and Escape (without modifiers) run onCloseButtonClick, then delete it.
class VN2_FFT_SettingsWindow : public juce::DocumentWindow
{
public:
    explicit VN2_FFT_SettingsWindow (QfParamsManager& registry);
    ~VN2_FFT_SettingsWindow() override;

    bool keyPressed (const juce::KeyPress& key) override;
    void closeButtonPressed() override;

    std::function<void()> onCloseButtonClick = [] {};
    VN2_FftSettingsComponent content;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_FFT_SettingsWindow)
};
