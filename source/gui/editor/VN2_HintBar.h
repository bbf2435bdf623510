#pragma once

#include <core/ParamsManager.h>
#include <qf_gui/include_qf_gui.h>

// The editor's hint bar: turns the id of the control under the mouse (NA 51 for automatable parameters, NA 52
// for the others) into its explanation, writes it to NA 50 and shows whatever NA 50 holds.
class VN2_HintBar : public qf_hint_bar
{
public:
    explicit VN2_HintBar (Varnel2ParamsManager& registry);
    ~VN2_HintBar() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;
    void hintBarResized() override {}

    // The explanation of automatable parameter id; the link note depends on whether M/S is engaged.
    static juce::String textForAutomatable (int id, bool msEngaged);
    static juce::String textForNonAutomatable (int id);

private:
    Varnel2ParamsManager& varnelParams;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_HintBar)
};
