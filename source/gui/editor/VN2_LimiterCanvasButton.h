#pragma once

#include "SectionPictogram.h"
#include <gui/widgets/VN2_CanvasButton.h>
#include <gui/widgets/VN2_Pictograms.h>

// The limiter section's button: its title and a limiting-curve pictogram. The limiter has no power toggle here,
// so the pictogram is never dimmed.
class VN2_LimiterCanvasButton : public VN2_CanvasButton
{
public:
    static constexpr const char* hintText = "Opens the limiter section. This is where all the fun begins.";

    VN2_LimiterCanvasButton (Varnel2ParamsManager& registry, const juce::String& name);

    void resized() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    Varnel2ParamsManager& params;
    juce::Label titleLabel;
    SectionPictogram pictogram;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_LimiterCanvasButton)
};
