#pragma once

#include "SpectrumViewStartup.h"
#include "VN2_ScAnalyserRuler.h"
#include "VN2_ScFilterSpectralPlot.h"

// The side-chain spectrum under the filter chart: bars of the side-chain engine's spectrum with the filter's
// response added by the engine, and four frequency marks. It runs while the limiter page is shown (NA 30 = 1)
// and the processor is ready, installing a filter plot in its engine while it runs and a no-op plot when it
// stops. The filter settings reach the plots through one shared settings object the view keeps current.
class VN2_ScAnalyserView : public juce::Component,
                           public QfParamsManager::NonAutomatableParamListener,
                           private QfParamsManager::AutomatableParamListener
{
public:
    static constexpr int limiterPage = 1;
    static constexpr int fftSize = 1024;

    VN2_ScAnalyserView (QfParamsManager& registry, QfFftProcessor& engine);
    ~VN2_ScAnalyserView() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void updateVBlankAttachment (bool on) { startup.updateVBlankAttachment (on); }

    // Opacity of the spectrum and the marks: the chart's enablement (1 or 0.25).
    void setDimming (float alpha);

    bool hasFilterPlotInstalled() const noexcept { return plotInstalled; }

    QfParamsManager& registry;
    QfFftProcessor& engine;
    QfFftChartBuilder builder;
    VN2_ScAnalyserRuler ruler;
    QfGradientMask mask;
    juce::Colour fillColour { 0xff98cfc9 };
    std::shared_ptr<ScFilterSharedSettings> filterSettings = std::make_shared<ScFilterSharedSettings>();
    SpectrumViewStartup startup;

private:
    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void configure();
    void installPlot (bool filter);
    ScFilterSettings settingsFromRegistry() const;

    bool plotInstalled = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ScAnalyserView)
};
