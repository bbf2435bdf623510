#pragma once

#include <atomic>
#include <functional>
#include <thread>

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

    // Message thread: set by the frame layer while it lives; drops the unit values it has queued for the registry.
    std::function<void()> cancelQueuedUnitValues;

    // Message thread, around a replacement of the values as a whole: hold the link off. Returns once no frame is
    // being worked on and nothing the unit reported before can reach the registry any more. The link thread
    // never waits for the message thread, so the wait is a few microseconds at most.
    void suspend() noexcept
    {
        suspended.store (true);

        while (frameInProgress.load())
            std::this_thread::yield();

        if (cancelQueuedUnitValues != nullptr)
            cancelQueuedUnitValues();
    }

    void resumeWithFullPush() noexcept
    {
        firstFrameDone.store (false);
        suspended.store (false);
    }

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
