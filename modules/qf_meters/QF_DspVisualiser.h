#pragma once

// The screen side of a meter processor: while visible, pulls the processor on every display frame, hands each
// completed window to the subclass, tells it how much time has passed and repaints. It draws nothing itself.
// Meters move with the audio they consume (see QfMeterTime): per hop in processBuffer, and in prepareToPaint
// by silentMs() alone.
class QF_DspVisualiser : public juce::Component
{
public:
    // Binds to the processor (which outlives every visualiser) and joins the visualisers it forwards
    // prepareToPlay to.
    explicit QF_DspVisualiser (QF_DspProcessor& processor);
    ~QF_DspVisualiser() override;

    void visibilityChanged() override;

    // Forwarded from the processor's preparation, on the host's preparation thread; the frame step does not run
    // meanwhile.
    virtual void prepareToPlay (double sampleRate, int blockSize, int channelCount);
    // Called once per hop taken from the processor, with its output window.
    virtual void processBuffer (juce::AudioBuffer<float>& buffer) = 0;
    // Called once per display frame with the milliseconds since the previous one.
    virtual void prepareToPaint (double elapsedMilliseconds) = 0;
    // In prepareToPaint: the time a meter falls on the wall clock this frame (0 while audio arrives).
    double silentMs() const noexcept { return meterTime.silentMs(); }
    // In processBuffer: the audio one hop carries.
    double hopSeconds() const noexcept;
    virtual void resetMeter (int);
    virtual void enableVisualisation (bool);

    // For tests and unusual hosts: where display frames come from and the monotonic clock in milliseconds.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void setClock (std::function<double()> millisecondClock);
    // The clock the frames are timed by, for subclasses that keep time of their own between frames.
    double nowMs() const { return clock(); }

    QF_DspProcessor& processor;
    double lastFrameMs = 0.0;

protected:
    // Stops the frames and the forwarded preparations; waits for a preparation under way. The destructor does
    // it too, but only after the subclass's members are gone: a subclass whose prepareToPlay uses its own
    // members calls this first in its destructor.
    void detachFromProcessor();
    // Calls prepareToPlay with the processor's present timing, read while no preparation can change it: a
    // subclass built while the host prepares on its own thread calls this last in its constructor.
    void prepareFromProcessor();

private:
    void attachFrames();
    void frameStep();

    std::unique_ptr<QfFrameSource> frameSource;
    std::function<double()> clock;
    QfMeterTime meterTime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QF_DspVisualiser)
};
