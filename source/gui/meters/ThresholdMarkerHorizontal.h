#pragma once

#include "ThresholdMarker.h"

// The meters window's marker: notches at mid-width on the top and bottom edges.
class ThresholdMarkerHorizontal : public ThresholdMarker
{
public:
    void paintThreshold (juce::Graphics& g) override;
};
