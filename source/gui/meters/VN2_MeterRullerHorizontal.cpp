#include "VN2_MeterRullerHorizontal.h"

#include "LimiterScaleMarks.h"

#include <gui/look/Palettes.h>

VN2_MeterRullerHorizontal::VN2_MeterRullerHorizontal (DbToDimensionTranslator& translatorToUse)
    : VN2_MeterRuller (translatorToUse)
{
    textComponent = std::make_unique<RullerTextCompHorizontal> (scaleType, translator);
}

void VN2_MeterRullerHorizontal::resized()
{
    scale = 1.0f;
    textComponent->textHeight = 14;
    textComponent->textWidth = 30;
    lineLength = (float) getHeight();
    placeText();
}

void VN2_MeterRullerHorizontal::placeText()
{
    textComponent->setBounds (getX() - 15, getY() + getHeight(), getWidth() + 30, 14);
}

void VN2_MeterRullerHorizontal::paint (juce::Graphics& g)
{
    g.setColour (VN2_Colours::meterRullerColour);
    drawMark (g, true, 0.0f, lineLength, 1.0f);

    const auto& marks = limiterScaleMarks (scaleType);
    const float length = translator.dimension;
    for (size_t row = 0; row + 1 < marks.size(); ++row)
    {
        const float x = length - translator.get_Dimension_from_dB (marks[row].dB);
        drawMark (g, true, x, lineLength, 1.0f);
    }
}

void VN2_MeterRullerHorizontal::RullerTextCompHorizontal::paintRuller (juce::Graphics& g)
{
    g.setFont (fontHeight());
    g.setColour (VN2_Colours::meterRullerTextColour);
    const float length = translator.dimension;

    for (const auto& mark : limiterScaleMarks (*scaleType))
        g.drawFittedText (mark.label, juce::roundToInt (length - translator.get_Dimension_from_dB (mark.dB)), 0, textWidth,
                          textHeight, juce::Justification::centredLeft, 1);
}
