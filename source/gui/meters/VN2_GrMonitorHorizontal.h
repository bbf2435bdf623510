#pragma once

#include "VN2_GrMonitor.h"

// Grows leftward from the right end (0 dB).
class VN2_GrMonitorHorizontal : public VN2_GrMonitor
{
public:
    using VN2_GrMonitor::VN2_GrMonitor;
    void paintGrMonitor (juce::Graphics& g) override;
};
