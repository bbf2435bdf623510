#include "K_MeterRullerHorizontal.h"

#include <core/ParameterTools.h>
#include <gui/look/Palettes.h>

K_MeterRullerHorizontal::K_MeterRullerHorizontal (DbToDimensionTranslator& translatorToUse)
    : VN2_MeterRuller (translatorToUse)
{
    textComponent = std::make_unique<RullerTextComponentHorizontal> (scaleType, translator);
}

int K_MeterRullerHorizontal::topOfScale (int kScaleType)
{
    switch (kScaleType)
    {
        case ParamData::k12: return 12;
        case ParamData::k14: return 14;
        case ParamData::k20: return 20;
        default: return 0;
    }
}

juce::Array<int> K_MeterRullerHorizontal::labelledValues (int top)
{
    if (top == 0)
        return {};

    juce::Array<int> values { -24, -20, -16, -12, -8, -4, 0 };
    // Above the reference the labels thicken to every 2 units, up to the top.
    for (int v = 4; v <= top; v += 2)
        values.add (v);
    return values;
}

juce::String K_MeterRullerHorizontal::labelFor (int value)
{
    return value == 0 ? juce::String ("0(85)") : juce::String (value);
}

void K_MeterRullerHorizontal::resized()
{
    scale = 1.0f;
    lineLength = (float) getHeight();
    textBand = { 0, juce::roundToInt ((float) (getHeight() - 30) / 2.0f), getWidth(), 30 };
    textComponent->textHeight = 18;
    textComponent->textWidth = 50;
    placeText();
}

void K_MeterRullerHorizontal::placeText()
{
    textComponent->setBounds (getX() - 25, getY() + juce::roundToInt ((float) (getHeight() - 18) / 2.0f), getWidth() + 50, 18);
}

void K_MeterRullerHorizontal::paint (juce::Graphics& g)
{
    g.setColour (VN2_Colours::meterRullerColour);
    drawMark (g, true, 0.0f, lineLength, 1.0f);

    if (const int top = topOfScale (scaleType); top > 0)
        for (int v = -24; v <= top; v += 2)
        {
            const float x = translator.get_Dimension_from_dB ((float) v);
            drawMark (g, true, x, lineLength, scale);
        }

    g.setColour (VN2d::Colours::background);
    g.fillRect (textBand);
}

void K_MeterRullerHorizontal::RullerTextComponentHorizontal::paintRuller (juce::Graphics& g)
{
    g.setFont (fontHeight());
    g.setColour (VN2d::Colours::white);

    for (const int v : labelledValues (topOfScale (*scaleType)))
        g.drawFittedText (labelFor (v), (int) translator.get_Dimension_from_dB ((float) v), 0, textWidth, textHeight,
                          juce::Justification::centred, 1);
}
