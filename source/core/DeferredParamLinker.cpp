#include "DeferredParamLinker.h"

DeferredParamLinker::DeferredParamLinker (QfParamsManager& registryIn)
    : registry (registryIn),
      forwardedStart ((size_t) juce::jmax (0, registryIn.getNumAutomatableParams()), false)
{
}

DeferredParamLinker::~DeferredParamLinker()
{
    cancelPendingUpdate();
}

bool DeferredParamLinker::isHostSource (const AutomatableParamListener* source)
{
    return dynamic_cast<const QfDawParameter*> (source) != nullptr;
}

bool DeferredParamLinker::isHardwareSource (const AutomatableParamListener* source)
{
    return dynamic_cast<const HwParameter*> (source) != nullptr;
}

void DeferredParamLinker::post (const Write& write)
{
    queued.push_back (write);
    triggerAsyncUpdate();
}

void DeferredParamLinker::postValue (int targetId, double carried)
{
    post ({ setValueWrite, targetId, carried, generation });
}

void DeferredParamLinker::postGesture (int targetId, bool starting)
{
    post ({ starting ? beginGestureWrite : endGestureWrite, targetId, 0.0, generation });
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

void DeferredParamLinker::handleAsyncUpdate()
{
    // Writes these queue wait for the next turn, as a write from a call-back always does.
    for (const auto& write : std::exchange (queued, {}))
        apply (write);
}

bool DeferredParamLinker::deliverPendingWrites()
{
    cancelPendingUpdate();
    const auto any = ! queued.empty();

    while (! queued.empty())
        for (const auto& write : std::exchange (queued, {}))
            apply (write);

    cancelPendingUpdate();
    return any;
}

void DeferredParamLinker::apply (const Write& write)
{
    switch (write.kind)
    {
        case setValueWrite:
            if (write.generation != generation)
                return;

            if (const auto value = resolveValue (write.targetId, write.value))
                registry.setParamValue (this, write.targetId, *value);
            break;

        case beginGestureWrite:
            registry.beginParamGesture (this, write.targetId);
            break;

        case endGestureWrite:
            registry.endParamGesture (this, write.targetId);
            break;

        default:
            break;
    }
}
