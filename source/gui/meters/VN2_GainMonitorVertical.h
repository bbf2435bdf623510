#pragma once

#include "VN2_GainMonitor.h"

// The editor strip's level bar: 0 dB at the top, the translator's `dimension` is the bar's height.
class VN2_GainMonitorVertical : public VN2_GainMonitor
{
public:
    using VN2_GainMonitor::VN2_GainMonitor;

    void resized() override;
    void paintGainMonitor (juce::Graphics& g) override;
};
