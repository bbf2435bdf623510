#pragma once

#include "VN2_GainMonitor.h"

// The meters window's level bar: the far end at the left, 0 dB at the right; the owner sets the
// translator's `dimension` to the bar's width.
class VN2_GainMonitorHorizontal : public VN2_GainMonitor
{
public:
    using VN2_GainMonitor::VN2_GainMonitor;

    void resized() override;
    void paintGainMonitor (juce::Graphics& g) override;
};
