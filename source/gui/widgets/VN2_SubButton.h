#pragma once

#include <qf_gui/include_qf_gui.h>

// A frameless text toggle: its name in the accent colour when on, in the dark accent when off. The limiter
// page's release-source selector is three of them in one radio group.
class VN2_SubButton : public Qf_ComponentWithHint<juce::Button>
{
public:
    explicit VN2_SubButton (const juce::String& name);

    void enablementChanged() override;
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_SubButton)
};
