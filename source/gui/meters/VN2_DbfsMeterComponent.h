#pragma once

#include "VN2_AnalogMeterInterface.h"

#include <qf_core/include_qf_core.h>

// The dBFS page's face: a white sample-peak scale from -40 to +6 dBFS with a red zone above 0 dB, a black peak
// needle, a red RMS needle, a dark grey hold needle and read-outs of the held peak and of the RMS level.
class VN2_DbfsMeterComponent : public VN2_AnalogMeterInterface
{
public:
    VN2_DbfsMeterComponent();

    void triggerReset() override;
    void showRms (bool show) override { showRmsNeedle = show; }
    void showPeakHold (bool show) override { showHoldNeedle = show; }
    void showValues (bool show) override { showValueTexts = show; }
    void setRmsLevel (float db) override;
    void setPeakHold (float db) override;
    void setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples) override;
    void updateMeterWithBalistic (double ms) override;
    void updateMeter() override;
    float getAspectRatio() override { return 0.6f; }
    void setSampleRate (double rate) override;
    void prepareMeterFace() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // "+3.2", "-12.0", "-0.0", "-inf": a sign always, "inf" beyond 170 dB.
    static juce::String readOut (float db);

    // The displayed values, for the page's tests and read-outs.
    float getRmsDb() const noexcept { return rmsDb; }
    float getHoldDb() const noexcept { return holdDb; }
    float getRmsTextDb() const noexcept { return rmsTextDb; }
    float getHoldTextDb() const noexcept { return holdTextDb; }
    float getRmsAngle() const noexcept { return rmsAngle; }
    float getHoldAngle() const noexcept { return holdAngle; }
    juce::Rectangle<int> getRmsValueBox() const noexcept { return rmsValueBox; }
    juce::Rectangle<int> getPeakValueBox() const noexcept { return peakValueBox; }

    // The scale's drawing, in component units: the angle of a level and the two heights of its tick.
    float scaleAngle (float db) const noexcept;
    float innerBaseline (float db) const noexcept;
    float outerLine (float db, float c) const noexcept;

private:
    // Steps of 1/60 s of time: the audio of the hops taken, or the silence the page reports.
    void advance (int steps);
    // One 1/60 s step of every needle and read-out.
    void tick();
    // Shows a needle's or read-out's value: within a frame the highest one of its steps, so a peak that falls
    // again before the frame is drawn still shows at its value.
    void show (float& shown, float value) const noexcept { shown = frameShown ? juce::jmax (shown, value) : value; }
    void fall (float& shown, float& target, float& divisor, float floorDb) const noexcept;

    juce::Path hubPath;
    juce::Rectangle<int> rmsLabelBox, rmsValueBox, peakLabelBox, peakValueBox;
    juce::Font labelFont;
    bool showRmsNeedle = true, showHoldNeedle = true, showValueTexts = true;
    float rmsDb = noValueDb, rmsTargetDb = noValueDb;
    float rmsTextTargetDb = noValueDb, rmsTextDb = noValueDb;
    float holdDb = noValueDb, holdTargetDb = noValueDb;
    float holdTextTargetDb = noValueDb, holdTextDb = noValueDb;
    float holdFrames = 0.0f, holdTextFrames = 0.0f;
    float holdAngle, rmsAngle;
    juce::Path rmsNeedlePath, holdNeedlePath;
    float rmsFallDivisor = 150.0f, rmsTextFallDivisor = 150.0f, holdFallDivisor = 150.0f, holdTextFallDivisor = 150.0f;
    // Whole 60 Hz steps out of the audio and silence the face is given, whatever the host's blocks and the
    // display's rate.
    QfTickAccumulator ticks;
    double sampleRate = 48000.0;
    // A step has already shown values in the frame being prepared.
    bool frameShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_DbfsMeterComponent)
};
