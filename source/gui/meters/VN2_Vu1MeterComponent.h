#pragma once

#include "VN2_AnalogMeterInterface.h"
#include "VN2_VuDetector.h"

// The VU1 page's face: a classic moving-coil VU meter, a white dial from -20 to +3 with a red zone above 0, a
// black needle behind a black frame and dome, the movement seen through an arched cut-out.
class VN2_Vu1MeterComponent : public VN2_AnalogMeterInterface
{
public:
    VN2_Vu1MeterComponent();
    ~VN2_Vu1MeterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void setVuLevel (juce::AudioBuffer<float>& window, const int& channel, const int& numSamples) override;
    void updateMeterWithBalistic (double ms) override;
    void updateMeter() override;
    float getAspectRatio() override { return 0.6f; }
    void prepareMeterFace() override;
    void setSampleRate (double sampleRate) override { detector.prepare (sampleRate); }

    // The needle's angle for a level in VU (the offset applied), clamped to -22 .. +3.2.
    static float angleForLevel (float vu) noexcept;
    // The law without the clamp, for the scale's marks.
    static float lawAngle (float vu) noexcept;

    const juce::Path& getHubPath() const noexcept { return hubPath; }

private:
    juce::Path hubPath;
    VN2_VuDetector detector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_Vu1MeterComponent)
};
