QfRealFft::QfRealFft (int order)
    : size (1 << juce::jlimit (1, 15, order)),
      halfTransform (juce::jlimit (1, 15, order) - 1)
{
    const auto half = size / 2;
    halfTwiddleRe.resize ((size_t) half);
    halfTwiddleIm.resize ((size_t) half);

    for (int k = 0; k < half; ++k)
    {
        const auto angle = juce::MathConstants<double>::twoPi * k / size;
        halfTwiddleRe[(size_t) k] = (float) (0.5 * std::cos (angle));
        halfTwiddleIm[(size_t) k] = (float) (-0.5 * std::sin (angle));
    }
}

void QfRealFft::performFrequencyOnlyForwardTransform (float* data) const noexcept
{
    const auto half = size / 2;
    using Complex = juce::dsp::Complex<float>;

    // Sample pairs read as complex values: even samples the real parts, odd ones the imaginary.
    float* const spectrum = data + size;
    halfTransform.perform (reinterpret_cast<const Complex*> (data), reinterpret_cast<Complex*> (spectrum), false);

    const float* __restrict z = spectrum;
    float* __restrict out = data;
    const float* __restrict twRe = halfTwiddleRe.data();
    const float* __restrict twIm = halfTwiddleIm.data();

    // X[k] = E[k] + W^k O[k], with E and O the transforms of the even and odd samples, taken from Z[k] and
    // the conjugate of Z[half - k].
    for (int k = 1; k < half; ++k)
    {
        const auto ar = z[2 * k], ai = z[2 * k + 1];
        const auto br = z[2 * (half - k)], bi = z[2 * (half - k) + 1];
        const auto sumRe = ar + br, sumIm = ai + bi;
        const auto difRe = br - ar, difIm = ai - bi;
        const auto re = 0.5f * sumRe + twRe[k] * sumIm - twIm[k] * difRe;
        const auto im = 0.5f * difIm + twRe[k] * difRe + twIm[k] * sumIm;
        out[k] = std::sqrt (re * re + im * im);
    }

    const auto dcAndOdd = z[0] + z[1], nyquist = z[0] - z[1];
    out[0] = std::abs (dcAndOdd);
    out[half] = std::abs (nyquist);
}
