#pragma once

#include "VN2_GrMonitor.h"

// Reads downward from the top (0 dB).
class VN2_GrMonitorVertical : public VN2_GrMonitor
{
public:
    using VN2_GrMonitor::VN2_GrMonitor;
    void paintGrMonitor (juce::Graphics& g) override;
};
