#pragma once

// The detector of a type II peak programme meter: full-wave rectified, a quasi-peak attack whose 10 ms tone
// burst reads 2 dB below the steady tone, and a return linear in dB of 24 dB in 2.8 s. Calibrated so that a
// steady sine reads its peak level. Message thread; it runs over the samples the page hands its face.
class VN2_PpmDetector
{
public:
    static constexpr double attackSeconds = 0.0028;
    static constexpr double returnDbPerSecond = 24.0 / 2.8;

    VN2_PpmDetector();

    // Coefficients and calibration for a rate; a rate that is not a positive number keeps the previous one.
    void prepare (double sampleRate);
    void reset() noexcept { envelope = 0.0; }

    void process (const float* samples, int numSamples) noexcept;
    // The return over a stretch of silence, given as time.
    void returnFor (double seconds) noexcept;

    // 20 log10 of the calibrated reading, clamped to [1e-9, 1e9].
    float readingDb() const noexcept;
    double getSampleRate() const noexcept { return rate; }

private:
    double rate = 0.0;
    double attack = 0.0;
    double returnPerSample = 1.0;
    double calibration = 1.0;
    double envelope = 0.0;
};
