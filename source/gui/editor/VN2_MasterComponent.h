#pragma once

#include <gui/widgets/VN2_Button.h>
#include <gui/widgets/VN2_Component.h>
#include <gui/widgets/VN2_MasterSlider.h>

#include <core/ParamsManager.h>

// The editor's master strip: ENGAGE, M/S and the input-to-output gain link, and the input and output gain bars
// with their captions and read-outs. Every control writes the registry and follows it when something else
// changes a value; the output read-out adds the unit's output-gain offset to the gain it shows.
class VN2_MasterComponent : public VN2_Component,
                            public QfParamsManager::AutomatableParamListener,
                            public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit VN2_MasterComponent (Varnel2ParamsManager& registry);
    ~VN2_MasterComponent() override;

    void resized() override;

    using QfParamsManager::AutomatableParamListener::paramValueChanged;
    void paramValueChanged (int id, float value) override;
    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // A gain as the read-outs show it: a sign before positive values, one decimal, no unit; within a hundredth
    // of a dB of zero it reads "0.0".
    juce::String gainToString (float value) const;

    Varnel2ParamsManager& registry;
    // Pictograms only: the pill draws a component name as text, so their names are their component ids.
    VN2_Button engageButton { VN2_Pictograms::engage, {} };
    VN2_Button msButton { VN2_Pictograms::midSide, {} };
    VN2_Button linkButton { VN2_Pictograms::link, {} };
    VN2_MasterSlider inputSlider { juce::String() };
    VN2_MasterSlider outputSlider { juce::String() };
    Qf_ComponentWithHint<juce::Label> inputCaption, outputCaption, inputReadOut, outputReadOut;

private:
    float outputOffset() const;
    void showOutputGain (float gain);
    void writeSwitch (int id, bool on);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_MasterComponent)
};
