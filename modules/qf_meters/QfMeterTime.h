#pragma once

// The clock of a meter's motion. Hosts hand over whole blocks (up to 8192 samples) at their own pace, so a
// display sees audio in bursts; falls, holds and detectors counted in frames or wall-clock time sag between
// them and a steady tone no longer stands still. So while audio arrives a meter moves only with the audio it
// consumes, and falls on the wall clock only once the host has stopped: after no audio for longer than one host
// block plus two display frames (at least 100 ms), and then only by the time beyond that wait.
//
// How a meter uses it (QF_DspVisualiser keeps one and steps it around each frame):
// - per hop handed to processBuffer: advance every fall, hold and detector by the hop's audio (its samples at
//   the processor's rate), raising levels from the hop as it goes;
// - in prepareToPaint: advance them by silentMs() only, which is 0 while audio arrives, never by the frame's
//   elapsed time. The needle pages pass silentMs() as the ms of updateMeterWithBalistic.
class QfMeterTime
{
public:
    static constexpr double minimumWaitMs = 100.0;
    // A stalled display must not stretch the wait without end.
    static constexpr double longestFrameMs = 100.0;

    // The host's block at its rate: while the host plays, a frame may see no new audio for that long.
    void prepare (double sampleRate, int hostBlockSize) noexcept;

    // One display frame, elapsedMs after the previous one, which consumed audio or not. Returns the time the
    // meter falls as if fed silence: 0 while audio arrives, the part of this frame beyond the wait once it
    // stopped.
    double frame (double elapsedMs, bool consumedAudio) noexcept;

    // The wait before the wall clock takes over.
    double waitMs() const noexcept;
    // What the last frame returned.
    double silentMs() const noexcept { return lastSilentMs; }
    double getQuietMs() const noexcept { return quietMs; }

private:
    double blockMs = 0.0;
    double frameMs = 0.0;
    double quietMs = 0.0;
    double lastSilentMs = 0.0;
};
