#pragma once

#include "VN2_Component.h"

// The large rounded toggle panel of the editor's section buttons: raised when off, raised and pressed when
// on, with the outline lit while on. It draws nothing itself; subclasses call paintButton first, then draw.
// A click toggles it; the owner decides what that means.
class VN2_CanvasButton : public QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::both>
{
public:
    explicit VN2_CanvasButton (const juce::String& name);
    ~VN2_CanvasButton() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Path getComponentShape() const override;

    float scale = 1.0f;
    VN2_OutlineComponent outline;
};
