#pragma once

#include "QF_VuMeter.h"

#include <gui/widgets/VN2d_FlatSlider.h>

// The VU1, VU2 and PPM pages: one design that differs in its face and in the parameter that keeps its
// reference level R (whole dB, -20 .. 30), which offsets both needles by -R whatever the source.
class VN2d_RefLevelMeter : public QF_VuMeter
{
public:
    static constexpr int minRefDb = -20, maxRefDb = 30;

    VN2d_RefLevelMeter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry, int refParamId,
                        std::unique_ptr<VN2_AnalogMeterInterface> left, std::unique_ptr<VN2_AnalogMeterInterface> right);
    ~VN2d_RefLevelMeter() override;

    void resized() override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void showRemoteControls (bool show) override;

    const int refParamId;
    VN2d_FlatSlider refLevelSlider { juce::String() };
    juce::Label refLevelLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_RefLevelMeter)
};
