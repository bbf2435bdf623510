#pragma once

#include "ThresholdMarker.h"

// The editor strip's marker: notches at mid-height on the left and right edges.
class ThresholdMarkerVertical : public ThresholdMarker
{
public:
    void paintThreshold (juce::Graphics& g) override;
};
