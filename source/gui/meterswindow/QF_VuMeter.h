#pragma once

#include <core/PluginInstance.h>
#include <gui/meters/VN2_AnalogMeterInterface.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_ToolTipWindow_LAF.h>

// The base of the four needle pages: two faces side by side (left = channel 1), fed either by the plug-in's
// own output through the r.m.s. processor or by the unit's input or output levels (NA 55), with the source
// buttons and the eye button along the bottom. A page makes its faces, adds its controls and registers.
class QF_VuMeter : public QF_DspVisualiser,
                   public juce::Timer,
                   public QfParamsManager::NonAutomatableParamListener
{
public:
    static constexpr float restDb = -300.0f;
    static constexpr int resizeSettleMs = 100;
    static constexpr const char* noInputTooltip =
        "In the plugin we have no access to input data. SOFTWARE meters only shows the output of the plugin.";
    static constexpr const char* noHardwareTooltip = "There aren't any HARDWARE connected.";

    QF_VuMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry);
    ~QF_VuMeter() override;

    virtual void showRemoteControls (bool show);
    virtual void updateMeterSource();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent&) override {}

    void processBuffer (juce::AudioBuffer<float>& window) override;
    void prepareToPaint (double) override;
    void resetMeter (int channel) override;
    void timerCallback() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    Varnel2ParamsManager& params;
    std::array<std::unique_ptr<VN2_AnalogMeterInterface>, 2> faces;
    VN2d_EyeButton eyeButton;
    VN2d_ConvexButton externalButton, internalButton, showInputButton, showOutputButton;
    int meterSource = ParamData::software;
    float scale = 1.0f;
    juce::TooltipWindow tooltipWindow;
    VN2d_ToolTipWindow_LAF tooltipLookAndFeel;

protected:
    // Installs the page's two faces as visible children whose releases reach mouseUp.
    void setFaces (std::unique_ptr<VN2_AnalogMeterInterface> left, std::unique_ptr<VN2_AnalogMeterInterface> right);
    // The page's own ids first, then the base's, each with an immediate call.
    void registerListeners (std::initializer_list<int> pageIds);
    // Every id the base may be registered for.
    void unregisterBaseListeners();
    // The layout's r(k) = round(k x scale).
    int r (float k) const { return juce::roundToInt (k * scale); }

    // A source from the unit's input or output pair; any other value than 0, 1 and 2 is none at all.
    bool isHardwareSource() const { return meterSource == ParamData::hardwareInput || meterSource == ParamData::hardwareOutput; }

private:
    void selectSource (int source);
    void setLevelListeners (std::initializer_list<int> ids, bool listen);

    // The rate the faces were last given; the processor's may change with any preparation.
    int facesSampleRate = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QF_VuMeter)
};
