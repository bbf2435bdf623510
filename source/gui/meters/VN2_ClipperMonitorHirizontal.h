#pragma once

#include "VN2_ClipperMonitor.h"

// Grows from the left, bright at the moving edge.
class VN2_ClipperMonitorHirizontal : public VN2_ClipperMonitor
{
public:
    VN2_ClipperMonitorHirizontal();
    void paintClipperMonitor (juce::Graphics& g) override;
};
