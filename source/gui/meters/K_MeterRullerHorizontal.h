#pragma once

#include "VN2_MeterRuller.h"

// The K-meter's ruler behind its bars: a mark every 2 K units from -24 to the scale's top, labels in a
// cleared band across the middle. `scaleType` is a ParamData::K_MeterScale; other values draw no marks.
class K_MeterRullerHorizontal : public VN2_MeterRuller
{
public:
    class RullerTextComponentHorizontal : public RullerTextComponent
    {
    public:
        using RullerTextComponent::RullerTextComponent;
        void paintRuller (juce::Graphics& g) override;
    };

    explicit K_MeterRullerHorizontal (DbToDimensionTranslator& translatorToUse);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Rectangle<int> textBand;

    // The scale's top in K units, or 0 for a scaleType that has no marks.
    static int topOfScale (int kScaleType);
    // The values that carry a label on a scale with this top.
    static juce::Array<int> labelledValues (int top);
    static juce::String labelFor (int value);

protected:
    void placeText() override;
};
