#pragma once

#include "VN2_ScAnalyserView.h"
#include "VN2_ScFilterInteractiveChart.h"

// The limiter page's side-chain filter chart: the side-chain spectrum with the draggable filter curves over it,
// faded into the background at its edges and dimmed to a quarter while it (or the page) is disabled.
class VN2_ScFilterChart : public juce::Component
{
public:
    VN2_ScFilterChart (Varnel2ParamsManager& registry, QfFftProcessor& sideChainEngine);

    void enablementChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    // 1 while the chart and its parents are enabled, 0.25 otherwise.
    float dimming() const { return isEnabled() ? 1.0f : 0.25f; }

    Varnel2ParamsManager& registry;
    VN2_ScAnalyserView view;
    VN2_ScFilterInteractiveChart chart;

private:
    void applyEnablement();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ScFilterChart)
};
