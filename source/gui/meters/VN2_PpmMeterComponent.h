#pragma once

#include "VN2_AnalogMeterInterface.h"
#include "VN2_PpmDetector.h"

// The PPM page's face: a dark type II peak programme meter, a white needle over the marks "1" to "7" ("4" at
// the reference level, 4 dB between marks), seen through a bevelled black frame drawn over the needle.
class VN2_PpmMeterComponent : public VN2_AnalogMeterInterface
{
public:
    VN2_PpmMeterComponent();

    void setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples) override;
    void updateMeterWithBalistic (double ms) override;
    void updateMeter() override;
    float getAspectRatio() override { return 0.6075f; }
    void prepareMeterFace() override;
    void useFaceSnapshot (bool on) override;
    void setSampleRate (double sampleRate) override { detector.prepare (sampleRate); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The needle's angle for a level relative to the reference: the numerals' standard levels onto their drawn
    // angles, piecewise linear, the dial's slope beyond "1" and "7" up to the end marks.
    static float angleForLevel (float dbReRef) noexcept;
    // The drawn dial's linear law (the marks' positions).
    static float dialAngle (float drawnDb) noexcept;

    struct Mark
    {
        float drawnDb;
        const char* numeral;
        float top; // x H
        float length; // x s
    };
    static const std::array<Mark, 9> marks;

    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }

private:
    juce::Image overlayImage, overlaySnapshot;
    HalfSizeCache overlayAtOneX;
    VN2_PpmDetector detector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_PpmMeterComponent)
};
