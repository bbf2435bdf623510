/*
 * Keeps the colour section's button in step with P 3 (colorEngage) in both directions. A click on
 * the power toggle writes the section power and repaints. A registry listener, registered with an
 * initial call, moves the toggle when the value changes elsewhere. The harmonics outline is
 * rendered once after each resize, on the next paint, and then drawn on every paint at an opacity
 * taken from the toggle.
 */
#include "VN2_ColourCanvasButton.h"

#include <gui/look/Palettes.h>

using namespace ParamData;

VN2_ColourCanvasButton::VN2_ColourCanvasButton (Varnel2ParamsManager& registry)
    : VN2_CanvasButton ({}), params (registry), powerButton (VN2_Pictograms::engage, "COLOR")
{
    powerButton.setHintParamId (params, automatableParamId, colorEngage);
    addAndMakeVisible (powerButton);
    powerButton.onClick = [this]
    {
        writeSectionPower (params, *this, colorEngage, powerButton.getToggleState());
        repaint();
    };

    setSectionHint (*this, params, hintText);
    // With initialCallback, paramValueChanged runs straight away, so the toggle starts from the
    // stored value instead of off.
    params.addParamListener (this, colorEngage, QfParamsManager::initialCallback);
}

VN2_ColourCanvasButton::~VN2_ColourCanvasButton()
{
    params.removeParamListener (this, colorEngage);
}

void VN2_ColourCanvasButton::resized()
{
    VN2_CanvasButton::resized();
    powerButton.setBounds (SectionPictogram::childBounds (scale));
    pictogram.stale = true;
    repaint();
}

void VN2_ColourCanvasButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    VN2_CanvasButton::paintButton (g, highlighted, down);

    // Rendering waits for the first paint after resized() sets the flag, so a run of resizes costs
    // one render.
    if (pictogram.stale)
    {
        pictogram.stale = false;
        powerButton.setBounds (SectionPictogram::childBounds (scale));
        pictogram.renderOutline (VN2_Pictograms::oddColorPictogramPathData(), VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x33), scale);
    }

    pictogram.draw (g, pictogramOpacity());
}

void VN2_ColourCanvasButton::paramValueChanged (int id, float value)
{
    if (id != colorEngage)
        return;

    // Any stored value above 0.5 lights the toggle. dontSendNotification keeps this update from
    // running onClick and writing the value back.
    powerButton.setToggleState (value > 0.5f, juce::dontSendNotification);
    repaint();
}
