#pragma once

#include <qf_gui/include_qf_gui.h>

#include "VN2_OutlineComponent.h"

// The editor's large raised panel: outer neumorphic shading and a thin outline, no face of its own (the
// derived panels paint their content). Derived panels call resized() first and then lay out with scale.
class VN2_Component : public QfNeuMorphComponent<Qf_ComponentWithHint<juce::Component>, NeuMorphVariant::outer>
{
public:
    explicit VN2_Component (const juce::String& name);
    ~VN2_Component() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;
    juce::Path getComponentShape() const override;

    // The editor's rounded panel outline over a component's local bounds.
    static juce::Path panelShape (const juce::Component& component);

    // A shading sibling's blur and distance at the editor's UI scale.
    template <typename Sibling>
    static void scaleShading (Sibling& sibling, float uiScale)
    {
        sibling.spread = 0;
        sibling.blur = juce::roundToInt (12.0f * uiScale);
        sibling.distance = juce::roundToInt (6.0f * uiScale);
    }

    // Puts the outline overlay in front of the control, in the control's parent.
    static void placeOutline (juce::Component& control, VN2_OutlineComponent& overlay);

    float scale = 1.0f;
    VN2_OutlineComponent outline;
};
