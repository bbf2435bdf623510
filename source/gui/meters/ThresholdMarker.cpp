#include "ThresholdMarker.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

void ThresholdMarker::resized()
{
    scale = EditorLayout::of (*this).uiScale;
}

float ThresholdMarker::paintBody (juce::Graphics& g) const
{
    const float s = scale;
    const auto area = getLocalBounds().toFloat();

    switch (state)
    {
        case 0:
            g.fillAll (VN2_Colours::Yellow.withAlpha ((juce::uint8) 0xbf));
            g.setColour (VN2_Colours::Background);
            g.drawRect (area, 2.0f * s);
            return 0.0f;

        case 1:
            g.fillAll (VN2_Colours::Yellow);
            g.setColour (VN2_Colours::Background);
            g.drawRect (area.reduced (s), 2.0f * s);
            return s;

        case 2:
            g.setColour (VN2_Colours::Yellow);
            g.fillRect (area.reduced (s / 4.0f));
            g.setColour (VN2_Colours::Background);
            g.drawRect (area.reduced (1.25f * s), 1.75f * s);
            return 1.25f * s;

        default:
            return 0.0f;
    }
}
