#include "VN2_PpmDetector.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

VN2_PpmDetector::VN2_PpmDetector()
{
    prepare (48000.0);
}

void VN2_PpmDetector::prepare (double sampleRate)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || sampleRate == rate)
        return;

    rate = sampleRate;
    attack = 1.0 - std::exp (-1.0 / (attackSeconds * rate));
    returnPerSample = std::pow (10.0, -returnDbPerSecond / (20.0 * rate));

    // Between the crests of a steady tone the return takes a little, which the attack wins back only near the
    // crest: the reading sits a fixed fraction below the peak. Measured once on a 1 kHz tone and divided out.
    calibration = 1.0;
    envelope = 0.0;
    const auto settle = (int) std::ceil (0.4 * rate), measure = (int) std::ceil (0.1 * rate);
    std::vector<float> tone ((size_t) (settle + measure));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / rate + 0.3);

    process (tone.data(), settle);
    double sum = 0.0;
    for (int i = 0; i < measure; ++i)
    {
        process (tone.data() + settle + i, 1);
        sum += envelope;
    }
    calibration = (double) measure / sum;
    envelope = 0.0;
}

void VN2_PpmDetector::process (const float* samples, int numSamples) noexcept
{
    auto y = envelope;

    for (int i = 0; i < numSamples; ++i)
    {
        // A sample that is not a number would stick the meter at full scale: it counts as silence.
        const auto x = std::isfinite (samples[i]) ? (double) std::abs (samples[i]) : 0.0;
        if (x > y)
            y += attack * (x - y);
        else
            y *= returnPerSample;
    }

    envelope = y;
}

void VN2_PpmDetector::returnFor (double seconds) noexcept
{
    if (std::isfinite (seconds) && seconds > 0.0)
        envelope *= std::pow (10.0, -returnDbPerSecond * seconds / 20.0);
}

float VN2_PpmDetector::readingDb() const noexcept
{
    const auto v = juce::jlimit (1.0e-9, 1.0e9, envelope * calibration);
    return (float) (20.0 * std::log10 (v));
}
