#include "VN2_ScFilterChart.h"

#include <gui/look/Palettes.h>

VN2_ScFilterChart::VN2_ScFilterChart (Varnel2ParamsManager& registryToUse, QfFftProcessor& sideChainEngine)
    : registry (registryToUse), view (registryToUse, sideChainEngine), chart (registryToUse)
{
    addAndMakeVisible (view);
    addAndMakeVisible (chart);
    view.setInterceptsMouseClicks (false, false);
    chart.setInterceptsMouseClicks (true, true);
    setOpaque (true);
    // The framework reports enablement only when it changes: the spectrum takes its colour now.
    applyEnablement();
}

void VN2_ScFilterChart::applyEnablement()
{
    view.setDimming (dimming());
    chart.repaint();
}

void VN2_ScFilterChart::enablementChanged()
{
    applyEnablement();
}

void VN2_ScFilterChart::parentHierarchyChanged()
{
    // Joining a disabled page is no enablement change either.
    applyEnablement();
}

void VN2_ScFilterChart::resized()
{
    view.setBounds (getLocalBounds());
    chart.setBounds (getLocalBounds());
}

void VN2_ScFilterChart::paint (juce::Graphics& g)
{
    g.fillAll (VN2_Colours::Background);
}

void VN2_ScFilterChart::paintOverChildren (juce::Graphics& g)
{
    view.mask.maskChartsEdgesWithGradient (g, VN2_Colours::Background);
}
