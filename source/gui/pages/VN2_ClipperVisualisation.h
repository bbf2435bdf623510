#pragma once

#include <qf_meters/include_qf_meters.h>

// The clipper page's round oscilloscope: the kit's view in the page's colours.
class VN2_ClipperVisualisation : public QF_OscVisualisation
{
public:
    explicit VN2_ClipperVisualisation (QF_OSC_Processor& buffer, std::function<double()> millisecondClock = {});
    ~VN2_ClipperVisualisation() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ClipperVisualisation)
};
