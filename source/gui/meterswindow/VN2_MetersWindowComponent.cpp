#include "VN2_MetersWindowComponent.h"

VN2_MetersWindowComponent::VN2_MetersWindowComponent (Varnel2PluginInstance& owner, Varnel2ParamsManager& params)
    : instance (owner),
      registry (params)
{
    setSize (Varnel2PluginInstance::metersWindowWidth, Varnel2PluginInstance::metersWindowHeight);
}

VN2_MetersWindowComponent::~VN2_MetersWindowComponent()
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterOpened, false);
}
