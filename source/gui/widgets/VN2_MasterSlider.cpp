#include "VN2_MasterSlider.h"
#include "EditorLayout.h"
#include <gui/look/Palettes.h>

VN2_MasterSlider::VN2_MasterSlider (const juce::String& componentName)
    : QfSlider (componentName)
{
    setSliderStyle (juce::Slider::LinearHorizontal);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setSliderSnapsToMousePosition (false);
}

void VN2_MasterSlider::resized()
{
    // The framework's own layout is not wanted: there is no text box to place.
    uiScale = EditorLayout::of (*this).uiScale;
    barHeight = (float) getHeight();
    innerHeight = barHeight - 2.0f * uiScale;

    backgroundPath.clear();
    backgroundPath.addRoundedRectangle (0.0f, 0.0f, (float) getWidth(), barHeight, 0.5f * barHeight);
    repaint();
}

juce::Rectangle<float> VN2_MasterSlider::getValuePillBounds() const
{
    const auto lo = (float) getMinimum();
    const auto hi = (float) getMaximum();
    // An empty range draws the pill at its start rather than dividing by nothing.
    const auto proportion = hi > lo ? juce::jlimit (0.0f, 1.0f, ((float) getValue() - lo) / (hi - lo)) : 0.0f;
    const auto freeLength = (float) getWidth() - 2.0f * uiScale - innerHeight;

    return { uiScale, uiScale, freeLength * proportion + innerHeight, innerHeight };
}

void VN2_MasterSlider::paint (juce::Graphics& g)
{
    const auto pill = getValuePillBounds();
    valuePath.clear();
    valuePath.addRoundedRectangle (pill.getX(), pill.getY(), pill.getWidth(), pill.getHeight(), 0.5f * innerHeight);

    g.setColour (VN2_Colours::MasterSliderBackground);
    g.fillPath (backgroundPath);
    g.setColour (VN2_Colours::Main_color);
    g.fillPath (valuePath);
}
