#pragma once

#include "SpectrumViewStartup.h"
#include <qf_gui/include_qf_gui.h>

// The editor's spectrum analyser strip: the live spectrum of the instance's analyser engine as a translucent
// filled curve over a logarithmic grid from 10 Hz to 30 kHz and the zoom floor up to 0 dB, with a read-out of
// the frequency and level under the mouse. Its settings are NA 40 to 45, edited in the analyser settings window.
class VN2_FftAnalyserView : public juce::Component,
                            public QfParamsManager::NonAutomatableParamListener
{
public:
    // The ranges the settings window offers; stored settings from elsewhere are held to them.
    static constexpr double minSpeed = 0.0, maxSpeed = 1.0;
    static constexpr double minSlope = -6.0, maxSlope = 6.0;
    static constexpr double minZoom = -120.0, maxZoom = -30.0;

    VN2_FftAnalyserView (QfParamsManager& registry, QfFftProcessor& engine);
    ~VN2_FftAnalyserView() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    void updateVBlankAttachment (bool on) { startup.updateVBlankAttachment (on); }

    // The transform size a resolution setting asks for: 2^(value + 3); outside 0..13 the default.
    static int fftSizeForResolution (const juce::var& resolution);

    // A stored setting as a number within a range; empty when it is not a finite number.
    static std::optional<double> settingWithin (const juce::var& value, double low, double high);

    // The frequency and level texts the read-out shows for the present cursor.
    juce::String getCursorFrequencyText() const;
    juce::String getCursorLevelText() const;

    QfParamsManager& registry;
    QfFftProcessor& engine;
    QfFftChartBuilder builder;
    QfFftRuller ruller;
    QfGradientMask mask;
    float curveStrokeWidth = 1.0f;
    SpectrumViewStartup startup;

private:
    float getScale() const;
    void applyLevelRange();
    void renderCursorBackgrounds (float fontHeight);

    double speed = 0.75, slope = 0.0, zoom = -90.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_FftAnalyserView)
};
