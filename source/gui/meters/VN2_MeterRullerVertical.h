#pragma once

#include "VN2_MeterRuller.h"

// The editor strip's ruler: marks across its width, labels to its right centred on each mark.
class VN2_MeterRullerVertical : public VN2_MeterRuller
{
public:
    class RullerTextComponentVertical : public RullerTextComponent
    {
    public:
        using RullerTextComponent::RullerTextComponent;
        void paintRuller (juce::Graphics& g) override;
    };

    explicit VN2_MeterRullerVertical (DbToDimensionTranslator& translatorToUse);

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void placeText() override;
};
