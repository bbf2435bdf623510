#pragma once

#include <atomic>

// The hand-shake between the plug-in and the frame layer of the hardware link. The instance owns it; the frame
// layer of a linked unit reads it on the link thread. While suspended is set the unit's frames are dropped;
// a cleared firstFrameDone makes the next frame push the plug-in's whole state to the unit.
struct HidBridgeFlags
{
    std::atomic<bool> suspended { false };
    std::atomic<bool> firstFrameDone { false };

    // Around a replacement of the values as a whole: hold the link off, then ask for a full push.
    void suspend() noexcept { suspended.store (true); }

    void resumeWithFullPush() noexcept
    {
        firstFrameDone.store (false);
        suspended.store (false);
    }
};
