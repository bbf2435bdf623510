#include "GainParameterLinker.h"
#include "ParameterTools.h"

GainParameterLinker::GainParameterLinker (QfParamsManager& registryIn)
    : DeferredParamLinker (registryIn)
{
    lastInputGain = registry.getParamValue (ParamData::inputGain);
    registry.addParamListener (this, ParamData::inputGain, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (this, ParamData::linkInOutParam, QfParamsManager::initialCallback);
}

GainParameterLinker::~GainParameterLinker()
{
    registry.removeParamListener (this, ParamData::inputGain);
    registry.removeNonAutomatableParamListener (this, ParamData::linkInOutParam);
}

void GainParameterLinker::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id == ParamData::linkInOutParam)
        linked = (bool) value;
}

void GainParameterLinker::paramValueChanged (AutomatableParamListener* source, int id, float)
{
    if (id != ParamData::inputGain)
        return;

    const auto inputGain = registry.getParamValue (ParamData::inputGain);

    if (linked && source != this && ! isHostSource (source) && ! isHardwareSource (source))
        postValue (ParamData::outputGain, (double) inputGain - (double) lastInputGain);

    // Tracked also while unlinked, so switching the link on never makes OUTPUT GAIN jump.
    lastInputGain = inputGain;
}

void GainParameterLinker::paramGestureChanged (AutomatableParamListener* source, int id, bool starting)
{
    if (id == ParamData::inputGain)
        forwardGesture (id, ParamData::outputGain, starting, linked && source != this && ! isHardwareSource (source));
}

std::optional<float> GainParameterLinker::resolveValue (int targetId, double carried)
{
    if (targetId != ParamData::outputGain || ! linked)
        return std::nullopt;

    return followingOutputGain (registry.getParamValue (ParamData::outputGain), carried);
}

float GainParameterLinker::followingOutputGain (float outputGain, double inputGainChange)
{
    constexpr double start = -10.0, end = 12.0;
    constexpr double step = (double) 0.1f;

    const auto target = (double) outputGain - inputGainChange;
    const auto snapped = start + step * std::floor ((target - start) / step + 0.5);
    return (float) juce::jlimit (start, end, snapped);
}
