#pragma once

// The K-weighting of ITU-R BS.1770 for one channel: a high-shelf pre-filter followed by the RLB high-pass,
// each a biquad run in double precision over single-precision samples, in place.
class Qf_KFilter_DoubleIIR
{
public:
    struct Section
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    Qf_KFilter_DoubleIIR() = default;

    // Sets the coefficients for the rate; the running state is kept.
    void prepareToPlay (double sampleRate);

    // Filters in place; the state runs on from block to block. Even an empty block flushes tiny state.
    void processSamples (float* samples, const int& count);

    const Section& getShelf() const noexcept { return shelf; }
    const Section& getHighPass() const noexcept { return highPass; }

private:
    Section shelf, highPass;
};
