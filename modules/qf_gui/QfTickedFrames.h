#pragma once

// Display frames turned into whole 60 Hz ticks for a component's frame-counted motion: while attached, each
// frame asks the clock how many ticks are due and hands them on (none: no call). Frames come from the display
// by default; tests give a source and a clock they step by hand.
class QfTickedFrames
{
public:
    QfTickedFrames();
    ~QfTickedFrames();

    // Starts the frames on the component, counting ticks from now; already attached: nothing changes.
    void attach (juce::Component& component, std::function<void (int ticks)> onTicks);
    // No call after this returns.
    void detach();
    bool isAttached() const { return source->isAttached(); }

    // Swaps the source, carrying an attachment over to the new one.
    void setFrameSource (std::unique_ptr<QfFrameSource> newSource);
    void setClock (std::function<double()> millisecondClock);

private:
    void frame();

    std::unique_ptr<QfFrameSource> source;
    QfTickAccumulator ticks;
    juce::Component* attachedTo = nullptr;
    std::function<void (int)> handler;

    JUCE_DECLARE_NON_COPYABLE (QfTickedFrames)
};
