#pragma once

// Turns display frames, which come at whatever rate the screen has, into whole 60 Hz ticks, so frame-counted
// motion runs at one speed on every display. The time comes from an injected millisecond clock.
class QfTickAccumulator
{
public:
    static constexpr double ticksPerSecond = 60.0;
    static constexpr double msPerTick = 1000.0 / ticksPerSecond;
    // A stalled display or a suspended process must not make motion race to catch up.
    static constexpr int maxTicksPerFrame = 60;

    QfTickAccumulator();

    // The monotonic clock in milliseconds; the default is the high-resolution millisecond counter.
    void setClock (std::function<double()> millisecondClock);

    // Takes the clock's present time as the start: the next frame counts from here, nothing is carried over.
    void restart();

    // One display frame: the ticks due since the previous frame (or restart), read from the clock.
    int ticksForFrame();

    // The arithmetic behind ticksForFrame: whole ticks out of an elapsed time, the rest kept for the next call.
    // A negative or non-finite time gives none and keeps the rest; more than a second's worth is cut to one
    // second and the rest dropped.
    int addElapsed (double elapsedMs);

    double getRemainderMs() const noexcept { return remainderTicks * msPerTick; }

private:
    std::function<double()> clock;
    double lastMs = 0.0;
    bool started = false;
    double remainderTicks = 0.0;
};
