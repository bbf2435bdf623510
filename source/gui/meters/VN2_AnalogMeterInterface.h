#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The common base of the needle faces of the meters window. A face is a plain component: its page feeds it
// measurement windows or the unit's values and steps it once per display frame; the face keeps no listener,
// timer or processor of its own. Static drawing is rendered once into faceImage at twice the size.
class VN2_AnalogMeterInterface : public juce::Component
{
public:
    // No value yet: below anything a measurement gives (the clamps stop at -180 dB).
    static constexpr float noValueDb = -181.0f;
    static constexpr float msPerFrame = 16.666666f;

    VN2_AnalogMeterInterface (juce::Font font, float minDbIn, float maxDbIn, float startAngleIn, float endAngleIn);
    ~VN2_AnalogMeterInterface() override;

    virtual void triggerReset();
    virtual void showRms (bool) {}
    virtual void showPeakHold (bool) {}
    virtual void showValues (bool) {}
    virtual void setRmsLevel (float) {}
    virtual void setPeakHold (float) {}
    // One channel of a software measurement window, of which the newest numSamples samples are new. Those
    // samples are also the time that passes: falls, holds and detectors advance by their audio here.
    virtual void setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples) = 0;
    // One display frame. ms is the time to advance as if fed silence: the page passes 0 while audio arrives (the
    // hops carry the time) and, once the host has stopped, the wall-clock time beyond the wait (QfMeterTime).
    virtual void updateMeterWithBalistic (double ms) = 0;
    // Angles from the displayed levels, no ballistics (the unit's values carry their own).
    virtual void updateMeter() = 0;
    virtual float getAspectRatio() = 0;
    virtual void prepareMeterFace() = 0;
    virtual void useFaceSnapshot (bool on);
    // Message thread; the rate of the windows that setVuLevel will be given.
    virtual void setSampleRate (double) {}

    // Written directly by the pages.
    float refOffsetDb = 0.0f;
    float levelDb = noValueDb;

    float getNeedleAngle() const noexcept { return needleAngle; }
    juce::Point<float> getPivot() const noexcept { return pivot; }
    float getScale() const noexcept { return scale; }
    const juce::Image& getFaceImage() const noexcept { return faceImage; }

    // 20 log10 of the magnitude clamped to [1e-9, 1e9].
    static float amplitudeToDb (float amplitude) noexcept;
    // The largest magnitude among the last numSamples samples of a channel: 0 for a channel the window lacks
    // or a window flagged clear; more samples than the window holds read the whole window.
    static float peakOfNewest (const juce::AudioBuffer<float>& window, int channel, int numSamples) noexcept;
    // A level a page wrote that is not a number shows as no value.
    static float finiteOrNoValue (float db) noexcept { return std::isfinite (db) ? db : noValueDb; }

    // One step of the frame-counted fall: the displayed value jumps to the target, the target falls by its
    // distance to the floor over the divisor (snapping within 0.001 dB) and the divisor shrinks while >= 11.
    static void fallStep (float& shown, float& target, float& divisor, float floorDb) noexcept;

protected:
    // The meters window's scale s from the nearest meters-window content above; 1 without one.
    float findWindowScale() const;
    // A 2x layer as a display of one physical pixel per unit needs it: halved once, with care, so a frame is a
    // plain copy rather than a resampling of four times the pixels.
    struct HalfSizeCache
    {
        juce::Image source, half;
        const juce::Image& of (const juce::Image& image);
    };

    // The cached face (or the snapshot while a resize is in progress).
    void paintFaceImage (juce::Graphics& g, const juce::Image& image, const juce::Image& snapshot, HalfSizeCache& cache) const;
    float linearAngle (float db) const noexcept;

    juce::Image faceSnapshot;
    juce::Image faceImage;
    HalfSizeCache faceAtOneX;
    bool useSnapshot = false;
    float minDb, maxDb, dbRange;
    float startAngle, endAngle, angleRange;
    juce::Font faceFont;
    float needleAngle;
    juce::Point<float> pivot;
    juce::Path maskPath, needlePath, windowPath;
    float valueFontHeight = 20.0f;
    float faceWidth = 0.0f, faceHeight = 0.0f;
    float scale = 1.0f;
    float minAmplitude = 1.0e-9f;
    float maxAmplitude = 1.0e9f;
    float targetDb = noValueDb;
    float fallDivisor = 150.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_AnalogMeterInterface)
};
