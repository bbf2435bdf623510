#pragma once

#include "VN2_DetectorOversampler.h"

// The detector of a type II peak programme meter: full-wave rectified, a quasi-peak attack whose 10 ms tone
// burst reads 2 dB below the steady tone, and a return linear in dB of 24 dB in 2.8 s. Calibrated so that a
// steady sine reads its peak level. It runs on the signal up-sampled 4x, so a tone's crests between the samples
// count and its reading does not depend on its phase. Message thread; it runs over the samples the page hands
// its face.
class VN2_PpmDetector
{
public:
    static constexpr double attackSeconds = 0.0028;
    static constexpr double returnDbPerSecond = 24.0 / 2.8;

    VN2_PpmDetector();

    // Coefficients and calibration for a rate; a rate that is not a positive number keeps the previous one.
    void prepare (double sampleRate);
    void reset() noexcept
    {
        envelope = highest = 0.0;
        oversampler.reset();
    }

    void process (const float* samples, int numSamples) noexcept;
    // The return over a stretch of silence, given as time.
    void returnFor (double seconds) noexcept;

    // 20 log10 of the calibrated reading, clamped to [1e-9, 1e9].
    float readingDb() const noexcept { return toDb (envelope); }
    // The highest reading since the previous call, or the present one when no sample came between; the next
    // call counts from here. A frame shows this, so no crest falls between two frames.
    float takeHighestDb() noexcept;
    double getSampleRate() const noexcept { return rate; }

private:
    double step (double y, double x) const noexcept { return x > y ? y + attack * (x - y) : y * returnPerSample; }
    float toDb (double value) const noexcept;

    VN2_DetectorOversampler oversampler;
    double rate = 0.0;
    double attack = 0.0;
    double returnPerSample = 1.0;
    double calibration = 1.0;
    double envelope = 0.0;
    double highest = 0.0;
    bool sampled = false;
};
