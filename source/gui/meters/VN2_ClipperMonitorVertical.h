#pragma once

#include "VN2_ClipperMonitor.h"

// Grows from the bottom, bright at the moving edge.
class VN2_ClipperMonitorVertical : public VN2_ClipperMonitor
{
public:
    VN2_ClipperMonitorVertical();
    void paintClipperMonitor (juce::Graphics& g) override;
};
