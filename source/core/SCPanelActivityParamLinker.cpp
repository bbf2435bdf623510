#include "SCPanelActivityParamLinker.h"
#include "ParameterTools.h"

SCPanelActivityParamLinker::SCPanelActivityParamLinker (QfParamsManager& registryIn)
    : panelActive ((bool) registryIn.getNonAutomatableParamValue (ParamData::scPanelActive)),
      registry (registryIn)
{
    registry.addParamListener (this, ParamData::clipper, QfParamsManager::noInitialCallback);
    registry.addParamListener (this, ParamData::clipperEngage, QfParamsManager::noInitialCallback);
}

SCPanelActivityParamLinker::~SCPanelActivityParamLinker()
{
    cancelPendingUpdate();
    registry.removeParamListener (this, ParamData::clipper);
    registry.removeParamListener (this, ParamData::clipperEngage);
}

bool SCPanelActivityParamLinker::panelIsActive (float clipperEngage, float clipper)
{
    const bool clipperOff = std::nearbyint (clipperEngage) == 0.0f;
    const auto snappedClipper = juce::jlimit (1.0f, 100.0f, std::floor (clipper - 1.0f + 0.5f) + 1.0f);
    return clipperOff || snappedClipper < 100.0f;
}

void SCPanelActivityParamLinker::paramValueChanged (AutomatableParamListener*, int id, float)
{
    if (id != ParamData::clipper && id != ParamData::clipperEngage)
        return;

    const auto active = panelIsActive (registry.getParamValue (ParamData::clipperEngage), registry.getParamValue (ParamData::clipper));

    if (active != panelActive)
    {
        panelActive = active;
        triggerAsyncUpdate();
    }
}

void SCPanelActivityParamLinker::handleAsyncUpdate()
{
    registry.setNonAutomatableParamValue (nullptr, ParamData::scPanelActive, panelActive);
}
