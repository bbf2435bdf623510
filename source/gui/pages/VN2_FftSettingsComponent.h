#pragma once

#include "QfFftDefault_LAF.h"
#include "QfFftSlider.h"
#include <core/ParameterTools.h>
#include <gui/widgets/VN2_Component.h>
#include <gui/widgets/VN2_Fft_Button_hud.h>

// The content of the analyser settings window: the on/off and freeze switches and the resolution, speed, slope
// and zoom knobs, each writing one analyser setting (NA 40 to 45) and following it back without echo. It lays
// itself out at the editor's size (NA 31 "EDITOR SIZE"), and its buttons find that size through it.
class VN2_FftSettingsComponent : public juce::Component,
                                 public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr int designWidth = 720, designHeight = 200;

    explicit VN2_FftSettingsComponent (QfParamsManager& registry);
    ~VN2_FftSettingsComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // The scale the panel and its buttons lay out at: NA 31 as single precision.
    float getScale() const;

    // The knobs' texts and readings of typed text.
    static juce::String resolutionText (double value);
    static juce::String speedText (double value);
    // The value typed text stands for, or `current` when it is not a number.
    static double speedFromText (const juce::String& text, double current);
    static double decibelsFromText (const juce::String& text, double current);

    QfParamsManager& registry;

private:
    QfFftDefault_LAF lookAndFeel;

public:
    VN2_Component panel { juce::String() };
    std::unique_ptr<VN2_Fft_Button_hud> onOffButton;
    std::unique_ptr<QfFftSlider> resolutionKnob;
    std::unique_ptr<QfFftSlider> speedKnob;
    std::unique_ptr<VN2_Fft_Button_hud> freezeButton;
    std::unique_ptr<QfFftSlider> slopeKnob;
    std::unique_ptr<QfFftSlider> zoomKnob;

private:
    std::unique_ptr<VN2_Fft_Button_hud> makeSwitch (const juce::String& name, int id);
    std::unique_ptr<QfFftSlider> makeKnob (const juce::String& name, int id, juce::NormalisableRange<double> range,
                                           double resetValue, bool editable);
    void write (int id, juce::var value);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_FftSettingsComponent)
};
