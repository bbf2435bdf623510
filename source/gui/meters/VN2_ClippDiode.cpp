#include "VN2_ClippDiode.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

namespace
{
juce::Colour withAlphaOf (juce::Colour colour, float alpha)
{
    // A brightness below 0 or not a number gives a dark lamp, never a wrapped alpha.
    return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, std::isfinite (alpha) ? juce::roundToInt (alpha) : 0));
}
} // namespace

VN2_ClippDiode::VN2_ClippDiode() : QfNeuMorphComponent ({})
{
    outerNeu->lightShadow.colour = VN2_Colours::clipDiodeColour1;
    outerNeu->darkShadow.colour = VN2_Colours::clipDiodeColour1;
    selectNeuToDisplay (NeuMorphVariant::none);
    setOpaque (false);
}

void VN2_ClippDiode::light (float brightnessWhenLit)
{
    brightness = brightnessWhenLit;
    lit = true;
    selectNeuToDisplay (NeuMorphVariant::outer);
}

void VN2_ClippDiode::unlight()
{
    brightness = unlitBrightness;
    lit = false;
    selectNeuToDisplay (NeuMorphVariant::none);
    if (gradientBrightness != brightness)
        prepareUnlitGradient();
}

void VN2_ClippDiode::resized()
{
    const float s = EditorLayout::of (*this).uiScale;
    outerNeu->spread = 0;
    outerNeu->blur = juce::roundToInt (5.0f * s);
    outerNeu->distance = 0;
    prepareUnlitGradient();
}

void VN2_ClippDiode::prepareUnlitGradient()
{
    const auto c1 = withAlphaOf (VN2_Colours::clipDiodeColour1, 255.0f * brightness);
    const auto c2 = withAlphaOf (VN2_Colours::clipDiodeColour2, 128.0f * brightness);
    unlitGradient = juce::ColourGradient::vertical (c2, 0.0f, c2, (float) getHeight());
    unlitGradient.addColour (0.2, c1);
    unlitGradient.addColour (0.8, c1);
    gradientBrightness = brightness;
}

juce::Path VN2_ClippDiode::getComponentShape() const
{
    juce::Path shape;
    shape.addRectangle (getLocalBounds().toFloat());
    return shape;
}

void VN2_ClippDiode::paint (juce::Graphics& g)
{
    if (lit)
    {
        g.fillAll (withAlphaOf (VN2_Colours::clipDiodeColour1, 255.0f * brightness));
        return;
    }

    // Owners may write brightness directly: only then is the gradient made again here.
    if (brightness != gradientBrightness)
        prepareUnlitGradient();

    g.setGradientFill (unlitGradient);
    g.fillAll();
}
