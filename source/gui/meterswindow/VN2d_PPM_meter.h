#pragma once

#include "VN2d_RefLevelMeter.h"

#include <gui/meters/VN2_PpmMeterComponent.h>

// The PPM page: two type II peak programme faces, reference level in NA 64.
class VN2d_PPM_meter : public VN2d_RefLevelMeter
{
public:
    VN2d_PPM_meter (Varnel2PluginInstance& instance, Varnel2ParamsManager& registry)
        : VN2d_RefLevelMeter (instance, registry, ParamData::ppmWindowMeterReferenceLevel,
                              std::make_unique<VN2_PpmMeterComponent>(), std::make_unique<VN2_PpmMeterComponent>())
    {
    }
};
