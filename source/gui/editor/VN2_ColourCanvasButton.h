/*
 * Declares the colour section's button. It owns its power toggle and a cached pictogram, and it
 * listens to the registry for the section's power parameter. The .cpp wires clicks to the registry
 * and registry changes back to the toggle.
 */
#pragma once

#include "SectionPictogram.h"
#include <gui/widgets/VN2_Button.h>
#include <gui/widgets/VN2_CanvasButton.h>

// The colour section's button: a harmonics pictogram, dimmed while the section is off, and the section's power
// toggle (P 3).
class VN2_ColourCanvasButton : public VN2_CanvasButton,
                               public QfParamsManager::AutomatableParamListener
{
public:
    static constexpr const char* hintText = "Opens the color section. Use it to nicely enhance desired frequencies.";
    // The pictogram's opacity while the toggle is off; pictogramOpacity() picks between this value
    // and 1.
    static constexpr float dimmedOpacity = 0.4f;

    explicit VN2_ColourCanvasButton (Varnel2ParamsManager& registry);
    ~VN2_ColourCanvasButton() override;

    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;

    // Reads the toggle rather than the registry, so the repaint that follows a click already shows
    // the new state.
    float pictogramOpacity() const { return powerButton.getToggleState() ? 1.0f : dimmedOpacity; }

    // Held by reference: the registry must outlive the button, because the destructor removes the
    // listener from it.
    Varnel2ParamsManager& params;
    VN2_Button powerButton;
    SectionPictogram pictogram;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ColourCanvasButton)
};
