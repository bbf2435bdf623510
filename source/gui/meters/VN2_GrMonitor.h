#pragma once

#include "VN2_MeterDbToDimensionTranslator.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A passive gain-reduction bar hanging from the 0 dB end. `gainReduction` is a level at or below 0 dB.
class VN2_GrMonitor : public juce::Component
{
public:
    explicit VN2_GrMonitor (VN2_MeterDbToDimensionTranslator& translatorToUse) : translator (translatorToUse) {}

    void paint (juce::Graphics& g) final { paintGrMonitor (g); }
    virtual void paintGrMonitor (juce::Graphics& g) = 0;

    VN2_MeterDbToDimensionTranslator& translator;
    float gainReduction = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_GrMonitor)
};
