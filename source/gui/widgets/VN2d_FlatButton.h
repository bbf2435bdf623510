#pragma once

#include <qf_gui/include_qf_gui.h>
#include "VN2d_LAF_Methods.h"

// A framed label that fits its name; pressing changes nothing on screen.
class VN2d_FlatButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    VN2d_FlatButton();
    ~VN2d_FlatButton() override;

    void setName (const juce::String& newName) override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    VN2d_LAF_Methods look;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_FlatButton)
};
