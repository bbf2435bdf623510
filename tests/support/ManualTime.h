#pragma once

#include <qf_core/include_qf_core.h>

// Time that tests step by hand: nothing here waits on the wall clock.

// A monotonic millisecond clock.
struct ManualClock
{
    double nowMs = 1000.0;
    std::function<double()> function() { return [this] { return nowMs; }; }
    void advance (double ms) { nowMs += ms; }
};

// Display frames on demand: the test decides when a frame happens.
class ManualFrameSource final : public QfFrameSource
{
public:
    void attach (juce::Component&, std::function<void()> onFrameIn) override { onFrame = std::move (onFrameIn); }
    void detach() override { onFrame = nullptr; }
    bool isAttached() const override { return onFrame != nullptr; }

    void step()
    {
        if (onFrame)
            onFrame();
    }

private:
    std::function<void()> onFrame;
};

// Frame sources for views that a component builds later: each view gets its own, the newest is kept.
struct ManualFrameSupply
{
    ManualFrameSource* latest = nullptr;

    std::function<std::unique_ptr<QfFrameSource>()> factory()
    {
        return [this]
        {
            auto source = std::make_unique<ManualFrameSource>();
            latest = source.get();
            return source;
        };
    }
};

// One turn of a running timer, as the message thread would give it; true when it ran.
inline bool stepTimer (juce::Timer& timer)
{
    if (! timer.isTimerRunning())
        return false;

    timer.timerCallback();
    return true;
}
