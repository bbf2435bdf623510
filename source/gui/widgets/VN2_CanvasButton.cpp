#include "VN2_CanvasButton.h"

#include "EditorLayout.h"

#include <gui/look/Palettes.h>

VN2_CanvasButton::VN2_CanvasButton (const juce::String& name)
    : QfNeuMorphComponent (name), outline (*this, [this] { return getComponentShape(); })
{
    outline.enabledColour = VN2_Colours::LightOutlineColour;
    outline.disabledColour = VN2_Colours::DarkOutlineColour;
    outline.setEnabled (false);

    for (auto* sibling : { outerNeu.get(), innerNeu.get() })
    {
        sibling->lightShadow.colour = VN2_Colours::NeuLightColour;
        sibling->darkShadow.colour = VN2_Colours::NeuDarkColour;
    }

    setToggleable (true);
    setClickingTogglesState (true);
    setToggleState (false, juce::dontSendNotification);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
}

VN2_CanvasButton::~VN2_CanvasButton()
{
    removeComponentListener (&outline);
}

void VN2_CanvasButton::visibilityChanged()
{
    QfNeuMorphComponent::visibilityChanged();
    outline.setVisible (isVisible());
}

void VN2_CanvasButton::parentHierarchyChanged()
{
    QfNeuMorphComponent::parentHierarchyChanged();
    VN2_Component::placeOutline (*this, outline);
}

void VN2_CanvasButton::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    VN2_Component::scaleShading (*outerNeu, scale);
    VN2_Component::scaleShading (*innerNeu, scale);
}

void VN2_CanvasButton::paintButton (juce::Graphics&, bool, bool)
{
    const bool on = getToggleState();
    selectNeuToDisplay (on ? NeuMorphVariant::both : NeuMorphVariant::outer);
    outline.setEnabled (on);
}

juce::Path VN2_CanvasButton::getComponentShape() const
{
    return VN2_Component::panelShape (*this);
}
