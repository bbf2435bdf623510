#include "VN2_Button.h"

#include "EditorLayout.h"
#include "PathPlacement.h"
#include <gui/look/Palettes.h>

VN2_Button::VN2_Button (VN2_Pictograms::PictName pictogramName, const juce::String& name)
    : QfNeuMorphComponent (name),
      outline (*this, [this] { return getComponentShape(); }),
      pictName (pictogramName),
      pictogram (VN2_Pictograms::load (pictogramName))
{
    innerNeu->lightShadow.colour = VN2_Colours::NeuInnerLightColourButtonOFF;
    innerNeu->darkShadow.colour = VN2_Colours::NeuInnerDarkColourButtonOFF;

    outline.enabledColour = VN2_Colours::ButtonOnOutline;
    outline.disabledColour = VN2_Colours::ButtonOffOutline;
    outline.setEnabled (false);

    setToggleable (true);
    setClickingTogglesState (true);
    setToggleState (false, juce::dontSendNotification);
}

VN2_Button::~VN2_Button()
{
    pictogram.clear();
}

void VN2_Button::visibilityChanged()
{
    QfNeuMorphComponent::visibilityChanged();
    outline.setVisible (isVisible());
}

void VN2_Button::parentHierarchyChanged()
{
    QfNeuMorphComponent::parentHierarchyChanged();

    if (auto* parent = getParentComponent())
    {
        parent->addChildComponent (outline);
        outline.setInterceptsMouseClicks (false, false);
        outline.setVisible (isVisible());
    }
}

void VN2_Button::resized()
{
    const auto layout = EditorLayout::of (*this);
    scale = layout.uiScale;
    outlineThickness = layout.outlineThickness;

    innerNeu->spread = 0;
    innerNeu->blur = juce::roundToInt (2.0f * scale);
    innerNeu->distance = juce::roundToInt (3.0f * scale);

    if (pictName == VN2_Pictograms::none)
    {
        const auto m = juce::roundToInt (2.5f * scale);
        textArea = { m, m, getWidth() - 2 * m, getHeight() - 2 * m };
        fontHeight = (float) (getHeight() - 2 * m) * 0.7f;
    }
    else
    {
        const auto box = VN2_Pictograms::designBox (pictName);
        const juce::Rectangle<float> target ((box.getX() + 4.0f) * scale, (box.getY() + 4.0f) * scale,
                                             box.getWidth() * scale, box.getHeight() * scale);
        pictogramTransform = PathPlacement::fitCentred (pictogram.getBounds(), target);
        fontHeight = 14.0f * scale;
        textArea = { juce::roundToInt (15.0f * scale), juce::roundToInt (5.0f * scale),
                     getWidth() - juce::roundToInt (15.0f * scale), juce::roundToInt (15.0f * scale) };
    }

    shape = PathPlacement::stretchedOnto (getComponentShape(), getLocalBounds().toFloat().reduced (outlineThickness));
}

juce::Path VN2_Button::getComponentShape() const
{
    juce::Path p;
    p.addRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() / 2.0f);
    return p;
}

void VN2_Button::paintButton (juce::Graphics& g, bool, bool)
{
    const auto alpha = isEnabled() ? 1.0f : 0.5f;
    const auto on = getToggleState();

    if (on != lastToggleState)
    {
        lastToggleState = on;
        outline.setEnabled (on);
    }

    juce::Colour ink;
    if (on)
    {
        innerNeu->setAlpha (alpha);
        g.setColour (VN2_Colours::Main_color.withMultipliedAlpha (alpha));
        g.fillPath (shape);
        ink = VN2_Colours::Background;
    }
    else
    {
        innerNeu->setAlpha (0.1f * alpha);
        g.setColour (VN2_Colours::Background);
        g.fillPath (shape);
        ink = VN2_Colours::Main_color.withMultipliedAlpha (alpha);
    }

    g.setColour (ink);
    if (pictName != VN2_Pictograms::none)
        g.fillPath (pictogram, pictogramTransform);

    if (getName().isNotEmpty())
    {
        g.setFont (juce::Font (fontHeight, juce::Font::bold));
        g.drawFittedText (getName(), textArea, juce::Justification::centred, 1);
    }
}
