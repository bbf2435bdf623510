#pragma once

#include "VN2_GainMonitor.h"

// The K-meter's level bar in K units: the low end (-24) at the left, the top (0 dBFS) at the right. With
// standard colours it reads green up to the reference, yellow to +4 and red above.
class KMeter_MonitorHorizontal : public VN2_GainMonitor
{
public:
    using VN2_GainMonitor::VN2_GainMonitor;

    void resized() override;
    void paintGainMonitor (juce::Graphics& g) override;

    juce::ColourGradient redGradient;
    juce::ColourGradient yellowGradient;
    bool useStandardColours = false;

private:
    // The zones end to end: red from x4, yellow from x0 (standard colours only), the level colour below.
    void paintZones (juce::Graphics& g, float opacity, int x0, int x4) const;
};
