#pragma once

#include <qf_gui/include_qf_gui.h>

// The rotary knob of the analyser settings window. When its value jumps, the drawn needle follows it with a
// fading trail, closing a tenth of the remaining angle per 60 Hz tick, so it settles in the same time at every
// display rate; a paint only draws the stored state. Its frames run only while the needle is on its way.
class QfFftSlider : public QfSlider
{
public:
    // The needle has arrived once a tick would move it by no more than this (radians).
    static constexpr float arrivalStep = 0.001f;

    explicit QfFftSlider (const juce::String& componentName);
    ~QfFftSlider() override;

    // A click never shows a trail: the needle stands at the value at once.
    void mouseDown (const juce::MouseEvent& event) override;
    void valueChanged() override;

    // The angle of the present value on the knob's arc.
    float getTargetAngle();

    // Sets the needle going towards the present value (the first call places it there without motion).
    void followValue();

    // One 60 Hz tick of the needle; false once it has arrived.
    bool stepNeedle();

    bool isNeedleMoving() const { return frames.isAttached(); }

    // For tests and unusual hosts.
    void setFrameSource (std::unique_ptr<QfFrameSource> source);
    void setClock (std::function<double()> millisecondClock);

    // What the look draws: the needle, and a trail from trailStart in trailStep increments (none when 0).
    float needleAngle = 0.0f;
    float trailStart = 0.0f;
    float trailStep = 0.0f;
    bool needleAngleUninitialised = true;

private:
    void advance (int ticks);

    QfTickedFrames frames;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFftSlider)
};
