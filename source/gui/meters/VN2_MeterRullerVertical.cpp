#include "VN2_MeterRullerVertical.h"

#include "LimiterScaleMarks.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

VN2_MeterRullerVertical::VN2_MeterRullerVertical (DbToDimensionTranslator& translatorToUse)
    : VN2_MeterRuller (translatorToUse)
{
    textComponent = std::make_unique<RullerTextComponentVertical> (scaleType, translator);
}

void VN2_MeterRullerVertical::resized()
{
    scale = EditorLayout::of (*this).uiScale;
    textComponent->textHeight = juce::roundToInt (14.0f * scale);
    textComponent->textWidth = (int) std::floor (30.0f * scale);
    lineLength = (float) getWidth();
    placeText();
}

void VN2_MeterRullerVertical::placeText()
{
    const int textHeight = textComponent->textHeight;
    textComponent->setBounds (getX() + getWidth(), getY() - textHeight / 2, textComponent->textWidth, getHeight() + textHeight);
}

void VN2_MeterRullerVertical::paint (juce::Graphics& g)
{
    g.setColour (VN2_Colours::meterRullerColour);
    const auto& marks = limiterScaleMarks (scaleType);

    for (size_t row = 0; row + 1 < marks.size(); ++row)
    {
        const float y = translator.get_Dimension_from_dB (marks[row].dB);
        drawMark (g, false, y, lineLength, 1.0f);
    }

    const auto h = (float) getHeight();
    drawMark (g, false, h, lineLength, 1.0f);
}

void VN2_MeterRullerVertical::RullerTextComponentVertical::paintRuller (juce::Graphics& g)
{
    g.setFont (fontHeight());
    g.setColour (VN2_Colours::meterRullerTextColour);
    const auto& marks = limiterScaleMarks (*scaleType);
    const int w = getWidth();

    for (size_t row = 0; row + 1 < marks.size(); ++row)
        g.drawFittedText (marks[row].label, 0, juce::roundToInt (translator.get_Dimension_from_dB (marks[row].dB)), w,
                          textHeight, juce::Justification::centredLeft, 1);

    g.drawFittedText (marks.back().label, 0, juce::roundToInt ((float) (getHeight() - textHeight)), w, textHeight,
                      juce::Justification::centredLeft, 1);
}
