#pragma once

#include <qf_core/include_qf_core.h>

// Common ground of the linkers that derive parameters from others. They never write from inside a registry
// call-back: each write is queued and applied on a later turn of the message thread, with the linker as source,
// or at once when the owner settles what a batch of writes set off.
//
// A queued value is resolved when it is delivered, and a replacement of all values (recall, restore, undo ...)
// discards the values still waiting, so a stale copy never overwrites what was just put in place. Gesture
// writes are never discarded, and the end of a gesture is forwarded whenever its start was, so the host
// never sees a gesture that does not end.
class DeferredParamLinker : private juce::AsyncUpdater,
                            public QfParamsManager::AutomatableParamListener
{
public:
    enum WriteKind
    {
        setValueWrite = 1,
        beginGestureWrite = 2,
        endGestureWrite = 3
    };

    explicit DeferredParamLinker (QfParamsManager& registry);
    ~DeferredParamLinker() override;

    // Message thread. Values posted before this call are dropped when they arrive.
    void discardPendingValues() noexcept { ++generation; }

    // Message thread, outside any registry call-back: applies now every write still queued, and those they
    // queue in turn. True when there was any.
    bool deliverPendingWrites();

protected:
    static bool isHostSource (const AutomatableParamListener* source);
    static bool isHardwareSource (const AutomatableParamListener* source);

    void postValue (int targetId, double carried);
    void postGesture (int targetId, bool starting);

    // Forwards the gesture of sourceId to targetId: a start only when mayStart, an end whenever the start of
    // that gesture was forwarded, whatever happened to the link in between.
    void forwardGesture (int sourceId, int targetId, bool starting, bool mayStart);

    // The value to write to targetId now, from what the message carried; nothing skips the write.
    virtual std::optional<float> resolveValue (int targetId, double carried) = 0;

    QfParamsManager& registry;

private:
    struct Write
    {
        WriteKind kind;
        int targetId;
        double value;
        juce::uint32 generation;
    };

    void post (const Write& write);
    void apply (const Write& write);
    void handleAsyncUpdate() override;

    juce::uint32 generation = 0;
    std::vector<bool> forwardedStart;
    std::vector<Write> queued;

    JUCE_DECLARE_NON_COPYABLE (DeferredParamLinker)
};
