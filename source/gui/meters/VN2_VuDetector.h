#pragma once

#include "VN2_DetectorOversampler.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The standard volume indicator: the full-wave rectified signal through a damped second-order movement, so a
// tone switched on reaches 99 % of its deflection in 300 ms and overshoots it by about 1.3 %, and falls the
// same way when switched off. Calibrated so a steady sine reads its peak level. The signal is rectified 4x
// up-sampled, so a tone reads the same at any phase up to a third of the rate; the movement steps once per
// sample in double precision on the mean of each sample's four rectified values. Message thread.
class VN2_VuDetector
{
public:
    static constexpr double damping = 0.81;
    static constexpr double naturalHz = 2.13;

    VN2_VuDetector();

    // Coefficients for a rate; a rate that is not a positive number keeps the previous one.
    void prepare (double sampleRate);
    void reset() noexcept
    {
        deflection = velocity = 0.0;
        oversampler.reset();
    }

    void process (const float* samples, int numSamples) noexcept;
    // The movement over a stretch of silence, given as time (a stopped host's frames).
    void settleFor (double seconds) noexcept;

    // The newest numSamples samples of one channel of a page's window; a channel the window lacks, or a window
    // flagged clear, is silence of that length.
    void takeHop (const juce::AudioBuffer<float>& window, int channel, int numSamples) noexcept;

    // The deflection as a level: 20 log10 clamped to [1e-9, 1e9], so a swing below zero rests at the left end.
    float readingDb() const noexcept;
    double getDeflection() const noexcept { return deflection; }
    double getSampleRate() const noexcept { return rate; }

private:
    struct Step
    {
        double yy, yv, vy, vv;
    };
    // The movement's free response over t seconds.
    static Step freeResponse (double seconds) noexcept;

    // The movement over up-sampled, rectified samples, one step per factor of them.
    void move (const float* upsampled, int count) noexcept;

    VN2_DetectorOversampler oversampler;
    double rate = 0.0;
    Step perSample {};
    double deflection = 0.0, velocity = 0.0;
};
