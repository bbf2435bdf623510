#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// The meters window's corner button naming the meter type; the window scales it with a transform.
class VN2d_MeterTypeButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    VN2d_MeterTypeButton();
    ~VN2d_MeterTypeButton() override;

    void setName (const juce::String& newName) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    VN2d_LAF_Methods look;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_MeterTypeButton)
};
