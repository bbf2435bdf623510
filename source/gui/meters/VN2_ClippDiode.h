#pragma once

#include <qf_gui/include_qf_gui.h>

// The lamp at the end of a level bar: dim when unlit, solid red with a red glow when lit. The glow is the
// raised shading's cached picture, shown only while lit. Owners light and unlight it; a hint id given
// through setHintParamId makes hovering explain it.
class VN2_ClippDiode : public QfNeuMorphComponent<Qf_ComponentWithHint<juce::Component>, NeuMorphVariant::outer>
{
public:
    VN2_ClippDiode();

    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::Path getComponentShape() const override;

    void light (float brightnessWhenLit = 1.0f);
    void unlight();

    bool lit = false;
    float brightness = 0.2f;

    static constexpr float unlitBrightness = 0.2f;

private:
    void prepareUnlitGradient();

    juce::ColourGradient unlitGradient;
    float gradientBrightness = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ClippDiode)
};
