#pragma once

#include "HdSourceButtons.h"
#include "VN2_SettingsPanel.h"

#include <core/PluginInstance.h>
#include <gui/meters/VN2_KMetersComp.h>
#include <gui/meters/VN2_MeterWithWidgetComponent.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_SettingsButton.h>

#include <array>

// The K-METER page: the K-System meter of both channels from the unit or from the plug-in's own output (NA 56),
// a yellow mark at the scale's -20 dBFS point, the side widget, the eye, the three scale buttons (NA 80), the
// source buttons and a gear for the seven K-meter settings.
class VN2_KMeter : public VN2_MeterWithWidgetComponent
{
public:
    // The -20 dBFS point of the scale: its K-scale reading on a yellow tag.
    class Mark20dB : public juce::Component
    {
    public:
        Mark20dB() = default;
        ~Mark20dB() override = default;

        void paint (juce::Graphics& g) override;
        void resized() override;
        void setKScale (const ParamData::K_MeterScale& kScale);

        juce::String caption { "77" };
        float sizeFactor = 1.0f;
    };

    class KMeter_SettingsPanel : public VN2_SettingsPanel
    {
    public:
        explicit KMeter_SettingsPanel (VN2_KMeter& page);
    };

    static constexpr int markWidth = 30, markHeight = 20;

    VN2_KMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~VN2_KMeter() override;

    void paint (juce::Graphics& g) override;
    void resizedImpl() override;
    void nonAutomatableParamValueChangedImpl (int id, juce::var value) override;

    // The mark's centre in design units for a scale, from the panel's translator as it stands.
    juce::Point<int> markCentreFor (int kScale) const;
    // The nine controls the eye hides.
    std::array<juce::Component*, 9> overlayControls();

    int meterSource = ParamData::software;
    VN2_KMetersComp kMeters;
    VN2d_SettingsButton settingsButton;
    VN2d_EyeButton eyeButton;
    VN2d_ConvexButton k12Button, k14Button, k20Button;
    HdSourceButtons sources;
    Mark20dB mark;
    KMeter_SettingsPanel settingsPanel { *this };
    bool layoutDone = false;

private:
    void chooseScale (VN2d_ConvexButton& button, int kScale);
    void placeMark (int kScale);
    void showOverlay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_KMeter)
};
