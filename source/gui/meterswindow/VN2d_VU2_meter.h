#pragma once

#include "VN2d_RefLevelMeter.h"

#include <gui/meters/VN2_Vu2MeterComponent.h>

// The VU2 page: two dark backlit VU faces, reference level in NA 63.
class VN2d_VU2_meter : public VN2d_RefLevelMeter
{
public:
    VN2d_VU2_meter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
        : VN2d_RefLevelMeter (instance, registry, ParamData::vu2WindowMeterReferenceLevel,
                              std::make_unique<VN2_Vu2MeterComponent>(), std::make_unique<VN2_Vu2MeterComponent>())
    {
    }
};
