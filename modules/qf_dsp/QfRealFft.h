#pragma once

// Magnitudes of a real frame's transform, computed as one complex transform of half the size by the framework's
// engine: the even and odd samples are its real and imaginary parts, and a split step with precomputed twiddles
// untangles the two half-size spectra. Same results as juce::dsp::FFT::performFrequencyOnlyForwardTransform
// to within rounding, in about half the time.
class QfRealFft
{
public:
    // A transform of 2^order points; order 1 .. 15.
    explicit QfRealFft (int order);

    int getSize() const noexcept { return size; }

    // data holds getSize() samples and room for 2 * getSize() floats. Leaves the magnitudes of bins 0 .. size / 2
    // in data[0 .. size / 2]; the floats after them are scratch. Safe to call from several threads at once.
    void performFrequencyOnlyForwardTransform (float* data) const noexcept;

private:
    int size;
    juce::dsp::FFT halfTransform;
    // Half the twiddle factor of each bin below size / 2, real and imaginary parts apart.
    std::vector<float> halfTwiddleRe, halfTwiddleIm;
};
