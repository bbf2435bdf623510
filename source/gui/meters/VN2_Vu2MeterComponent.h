#pragma once

#include "VN2_AnalogMeterInterface.h"
#include "VN2_VuDetector.h"

// The VU2 page's face: a backlit amber VU meter, glowing from its lower centre, with a red needle under a dark
// bezel drawn over it; upright labels, ticks and a row of dots turning red above 0 VU, ending in a red wedge.
class VN2_Vu2MeterComponent : public VN2_AnalogMeterInterface
{
public:
    // The face's share of the meters window's scale: its layout was drawn for a 380-pixel face in 413 units.
    static constexpr float faceScale = 80.0f / 87.0f;

    VN2_Vu2MeterComponent();
    ~VN2_Vu2MeterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples) override;
    void updateMeterWithBalistic (double ms) override;
    void updateMeter() override;
    float getAspectRatio() override { return 0.5525f; }
    void prepareMeterFace() override;
    void useFaceSnapshot (bool on) override;
    void setSampleRate (double sampleRate) override { detector.prepare (sampleRate); }

    // The needle's angle for a level in VU (the offset applied), clamped to -22 .. +3.2.
    static float angleForLevel (float vu) noexcept;
    // The law without the clamp, for the scale's marks.
    static float lawAngle (float vu) noexcept;

    const juce::Image& getOverlayImage() const noexcept { return overlayImage; }

    // Label boxes in the face image's pixels (twice the component's), for a face scale S of the image.
    struct Label
    {
        const char* text;
        float x, y, w, h;
        bool red;
    };
    static const std::array<Label, 11> labels;

private:
    juce::Image overlayImage, overlaySnapshot;
    juce::Font legendFont;
    HalfSizeCache overlayAtOneX;
    VN2_VuDetector detector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Vu2MeterComponent)
};
