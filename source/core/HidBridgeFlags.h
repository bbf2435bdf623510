#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

// The hand-shake between the plug-in and the frame layer of the hardware link. The instance owns it; the frame
// layer of a linked unit reads it on the link thread. While suspended is set the unit's frames are dropped;
// a cleared firstFrameDone makes the next frame push the plug-in's whole state to the unit.
struct HidBridgeFlags
{
    std::atomic<bool> suspended { false };
    std::atomic<bool> firstFrameDone { false };
    // Set by the instance's command, carried by exactly one reply.
    std::atomic<bool> resetKMeterClipsRequest { false };
    // Link thread: set around the work on one frame, so a replacement can wait for a frame already begun.
    std::atomic<bool> frameInProgress { false };

    // Message thread: what each living frame layer has queued for the registry, dropped or handed over at once.
    // A frame layer built for a link attempt that fails lives beside the linked one for a moment: each adds and
    // removes only its own entry.
    struct QueuedValueHooks
    {
        const void* owner = nullptr;
        std::function<void()> cancel, deliver;
    };
    std::vector<QueuedValueHooks> queuedValueHooks;

    void addQueuedValueHooks (QueuedValueHooks hooks) { queuedValueHooks.push_back (std::move (hooks)); }

    void removeQueuedValueHooks (const void* owner)
    {
        queuedValueHooks.erase (std::remove_if (queuedValueHooks.begin(), queuedValueHooks.end(),
                                                [owner] (const auto& h) { return h.owner == owner; }),
                                queuedValueHooks.end());
    }

    // Message thread, around a replacement of the values as a whole: hold the link off. Returns once no frame is
    // being worked on and nothing the unit reported before can reach the registry any more. The link thread
    // never waits for the message thread, so the wait is a few microseconds at most.
    void suspend() noexcept
    {
        holdLink();
        for (auto& hooks : queuedValueHooks)
            hooks.cancel();
    }

    // Message thread, before the live snapshot changes: hold the link off and let what the unit reported so far
    // land in the snapshot it was meant for.
    void suspendDelivering()
    {
        holdLink();
        for (auto& hooks : queuedValueHooks)
            hooks.deliver();
    }

    void resumeWithFullPush() noexcept
    {
        firstFrameDone.store (false);
        suspended.store (false);
    }

private:
    void holdLink() noexcept
    {
        suspended.store (true);
        while (frameInProgress.load())
            std::this_thread::yield();
    }

public:

    // Link thread: marks one frame's work; false from begin() means the frame is to be dropped.
    struct FrameScope
    {
        explicit FrameScope (HidBridgeFlags& f) noexcept : flags (f) { flags.frameInProgress.store (true); }
        ~FrameScope() { flags.frameInProgress.store (false); }

        // Read after the in-progress mark, so a replacement that starts now either sees the mark or is seen here.
        bool mayProceed() const noexcept { return ! flags.suspended.load(); }

        HidBridgeFlags& flags;
    };
};
