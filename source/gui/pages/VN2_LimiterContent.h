#pragma once

#include "PageBinder.h"
#include "PageForms.h"
#include "VN2_ScFilterChart.h"

#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_Component.h>
#include <gui/widgets/VN2_Slider_big_DVB.h>
#include <gui/widgets/VN2_SubButton.h>

class Varnel2PluginInstance;

// The editor's limiter page: input, attack or clipper amount, width, release (in ms, as a tempo the user sets,
// or following the host's tempo), output, the side-chain filter with its chart and the gain-reduction range,
// with lit connector lines between the controls that belong together. Every control follows the registry;
// every write the user makes is one host gesture. While the clipper alone works (amount 100) the side-chain
// section is dimmed and a click shield lies over it.
class VN2_LimiterContent : public VN2_Component,
                           public QfParamsManager::AutomatableParamListener,
                           public QfParamsManager::NonAutomatableParamListener
{
public:
    // Lies over the side-chain section while it is inactive and swallows the mouse there.
    class MaskScPanel : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override {}
    };

    static constexpr int designWidth = 746, designHeight = 345;

    VN2_LimiterContent (Varnel2ParamsManager& registry, Varnel2PluginInstance& instance);
    ~VN2_LimiterContent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // A colour at an opacity: its alpha replaced.
    static juce::Colour atOpacity (juce::Colour colour, float opacity) { return colour.withAlpha (opacity); }

    // The connector vertices of a path 1..13 in design units.
    static std::vector<juce::Point<float>> connectorVertices (int pathNumber);

    // How many times the connector layer was rendered: once per size and per state it shows.
    int connectorRenders = 0;

    Varnel2ParamsManager& registry;
    PageBinder binder;

    VN2_Button_hud engageButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud linkButton { VN2_Pictograms::link, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud clipperButton { VN2_Pictograms::engage, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud msButton { VN2_Pictograms::midSide, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud irelButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud midBoostButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud mf2kButton { VN2_Pictograms::none, VN2_Button_hud::chamferBottomRight };
    VN2_Button_hud mf7kButton { VN2_Pictograms::none, VN2_Button_hud::chamferBottomRight };
    VN2_Button_hud hpfButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeftBottomRight };
    VN2_Button_hud grRangeButton { VN2_Pictograms::none, VN2_Button_hud::chamferTopLeftBottomRight };

    VN2_Slider_big inputSlider { "INPUT" };
    VN2_Slider_big attackSlider { "ATTACK" };
    VN2_Slider_big_DVB clipperSlider { "CLIPPER" };
    VN2_Slider_big widthSlider { "WIDTH" };
    VN2_Slider_big releaseSlider { "RELEASE" };
    VN2_Slider_big_DVB releaseBpmSlider { "RELEASE" };
    VN2_Slider_big outputSlider { "OUTPUT" };
    VN2_Slider_big hpfFreqSlider { {} };
    VN2_Slider_big grRangeSlider { {} };

    VN2_SubButton releaseMsButton { "mS" };
    VN2_SubButton releaseBpmButton { "BPM" };
    VN2_SubButton releaseHostButton { "HOST" };

    VN2_ScFilterChart scFilterChart;
    juce::Label scFilterLabel;
    const juce::NormalisableRange<double> bpmRange = PageForms::Release::bpmRange();

    std::array<juce::Path, 13> paths;
    float scPanelAlpha = 1.0f;
    float releaseAlpha = 1.0f;
    MaskScPanel maskScPanel;

private:
    void bindSliders();
    void bindButtons();
    void bindReleaseSources();
    void registerListeners();

    void releaseEnablementRule();
    void midBoostFrequencyRule (float mfFreq);
    void sidechainPanelRule (bool active);
    void showReleaseSlider (bool milliseconds);

    void onReleaseMsClicked();
    void onReleaseBpmClicked();
    void onReleaseHostClicked();
    void onFrequencyClicked (juce::Button& clicked, float value);

    // The typed tempo, corrected at the ends of the range; the current value when rejected.
    double typedTempo (std::optional<double> bpm);
    float outGainOffset() const;
    float param (int id) const { return registry.getParamValue (id); }
    void writeRelease (float ms);

    // The lit connector lines, rendered once per size and per state shown.
    struct ConnectorState
    {
        std::array<float, 12> values {};
        bool operator== (const ConnectorState& other) const { return values == other.values; }
    };
    ConnectorState currentConnectorState (float pixelScale) const;
    void renderConnectors (juce::Graphics& g) const;
    void glowAndFill (juce::Graphics& g, std::initializer_list<int> pathNumbers, juce::Colour colour, float opacity) const;

    juce::Image connectorImage;
    std::optional<ConnectorState> connectorImageState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LimiterContent)
};
