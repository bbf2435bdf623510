#include "DeferredParamLinker.h"

DeferredParamLinker::DeferredParamLinker (QfParamsManager& registryIn)
    : registry (registryIn),
      forwardedStart ((size_t) juce::jmax (0, registryIn.getNumAutomatableParams()), false)
{
    addActionListener (this);
}

DeferredParamLinker::~DeferredParamLinker()
{
    removeActionListener (this);
}

juce::String DeferredParamLinker::makeMessage (int kind, int targetId, double value, juce::uint32 generationIn)
{
    return juce::String (kind) + "|" + juce::String (targetId) + "|" + juce::String (value) + "|"
           + juce::String ((juce::int64) generationIn);
}

bool DeferredParamLinker::isHostSource (const AutomatableParamListener* source)
{
    return dynamic_cast<const QfDawParameter*> (source) != nullptr;
}

bool DeferredParamLinker::isHardwareSource (const AutomatableParamListener* source)
{
    return dynamic_cast<const HwParameter*> (source) != nullptr;
}

void DeferredParamLinker::postValue (int targetId, double carried)
{
    sendActionMessage (makeMessage (setValueMessage, targetId, carried, generation));
}

void DeferredParamLinker::postGesture (int targetId, bool starting)
{
    sendActionMessage (makeMessage (starting ? beginGestureMessage : endGestureMessage, targetId, 0.0, generation));
}

void DeferredParamLinker::forwardGesture (int sourceId, int targetId, bool starting, bool mayStart)
{
    if (! juce::isPositiveAndBelow (sourceId, (int) forwardedStart.size()))
        return;

    auto forwarded = forwardedStart[(size_t) sourceId];

    if (starting && mayStart && ! forwarded)
    {
        forwardedStart[(size_t) sourceId] = true;
        postGesture (targetId, true);
    }
    else if (! starting && forwarded)
    {
        forwardedStart[(size_t) sourceId] = false;
        postGesture (targetId, false);
    }
}

void DeferredParamLinker::actionListenerCallback (const juce::String& message)
{
    juce::StringArray fields;
    fields.addTokens (message, "|", "\"");

    if (fields.size() < 3)
        return;

    const auto kind = fields[0].getIntValue();
    const auto targetId = fields[1].getIntValue();

    switch (kind)
    {
        case setValueMessage:
        {
            if (fields.size() < 4 || (juce::uint32) fields[3].getLargeIntValue() != generation)
                return;

            if (const auto value = resolveValue (targetId, fields[2].getDoubleValue()))
                registry.setParamValue (this, targetId, *value);
            break;
        }

        case beginGestureMessage:
            registry.beginParamGesture (this, targetId);
            break;

        case endGestureMessage:
            registry.endParamGesture (this, targetId);
            break;

        default:
            break;
    }
}
