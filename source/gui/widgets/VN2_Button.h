#pragma once

#include <qf_gui/include_qf_gui.h>

#include "VN2_OutlineComponent.h"
#include "VN2_Pictograms.h"

// The editor's small pill-shaped toggle, pressed into its panel: a pictogram or a one-line label (its component
// name) on a face whose colours swap between on and off. Its inner shading and outline live in its parent. The
// owner listens to it and writes the registry.
class VN2_Button : public QfNeuMorphComponent<Qf_ComponentWithHint<juce::Button>, NeuMorphVariant::inner>
{
public:
    VN2_Button (VN2_Pictograms::PictName pictogramName, const juce::String& name);
    ~VN2_Button() override;

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    juce::Path getComponentShape() const override;

    float scale = 1.0f;
    float outlineThickness = 1.0f;
    float fontHeight = 14.0f;
    VN2_OutlineComponent outline;
    juce::Path shape;
    const VN2_Pictograms::PictName pictName;
    juce::Path pictogram;
    juce::AffineTransform pictogramTransform;
    juce::Rectangle<int> textArea;
    bool lastToggleState = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Button)
};
