#pragma once

#include "VN2_MeterRuller.h"

// The meters window's limiter ruler: marks across its height, the far end at the left and 0 dB at the right
// (the owner sets the translator's `dimension` to the ruler's width); labels in a strip below it.
class VN2_MeterRullerHorizontal : public VN2_MeterRuller
{
public:
    class RullerTextCompHorizontal : public RullerTextComponent
    {
    public:
        using RullerTextComponent::RullerTextComponent;
        void paintRuller (juce::Graphics& g) override;
    };

    explicit VN2_MeterRullerHorizontal (DbToDimensionTranslator& translatorToUse);

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void placeText() override;
};
