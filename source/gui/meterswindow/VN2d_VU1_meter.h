#pragma once

#include "VN2d_RefLevelMeter.h"

#include <gui/meters/VN2_Vu1MeterComponent.h>

// The VU1 page: two light VU faces, reference level in NA 62.
class VN2d_VU1_meter : public VN2d_RefLevelMeter
{
public:
    VN2d_VU1_meter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
        : VN2d_RefLevelMeter (instance, registry, ParamData::vu1WindowMeterReferenceLevel,
                              std::make_unique<VN2_Vu1MeterComponent>(), std::make_unique<VN2_Vu1MeterComponent>())
    {
    }
};
