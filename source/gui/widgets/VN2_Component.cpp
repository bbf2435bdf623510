#include "VN2_Component.h"

#include "EditorLayout.h"

#include <gui/look/Palettes.h>

VN2_Component::VN2_Component (const juce::String& name)
    : QfNeuMorphComponent (name), outline (*this, [this] { return getComponentShape(); })
{
    outline.enabledColour = VN2_Colours::LightOutlineColour;
    outline.disabledColour = VN2_Colours::DarkOutlineColour;
    outline.setEnabled (false);

    outerNeu->lightShadow.colour = VN2_Colours::NeuLightColour;
    outerNeu->darkShadow.colour = VN2_Colours::NeuDarkColour;
}

VN2_Component::~VN2_Component()
{
    removeComponentListener (&outline);
}

void VN2_Component::visibilityChanged()
{
    QfNeuMorphComponent::visibilityChanged();
    outline.setVisible (isVisible());
}

void VN2_Component::parentHierarchyChanged()
{
    QfNeuMorphComponent::parentHierarchyChanged();
    placeOutline (*this, outline);
}

void VN2_Component::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    scaleShading (*outerNeu, scale);
}

juce::Path VN2_Component::getComponentShape() const
{
    return panelShape (*this);
}

juce::Path VN2_Component::panelShape (const juce::Component& component)
{
    juce::Path shape;
    shape.addRoundedRectangle (component.getLocalBounds().toFloat(),
                               juce::jmax (0.0f, EditorLayout::of (component).cornerRadius));
    return shape;
}

void VN2_Component::placeOutline (juce::Component& control, VN2_OutlineComponent& overlay)
{
    if (auto* parent = control.getParentComponent())
    {
        parent->addChildComponent (overlay);
        overlay.setInterceptsMouseClicks (false, false);
    }
}
