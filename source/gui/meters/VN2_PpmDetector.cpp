#include "VN2_PpmDetector.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <utility>

VN2_PpmDetector::VN2_PpmDetector()
{
    prepare (48000.0);
}

void VN2_PpmDetector::prepare (double sampleRate)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || sampleRate == rate)
        return;

    rate = sampleRate;
    const auto upsampledRate = rate * VN2_DetectorOversampler::factor;
    attack = 1.0 - std::exp (-1.0 / (attackSeconds * upsampledRate));
    returnPerSample = std::pow (10.0, -returnDbPerSecond / (20.0 * upsampledRate));

    // Between the crests of a steady tone the return takes a little, which the attack wins back only near the
    // crest: the reading sits a fixed fraction below the peak. Measured once on a 1 kHz tone and divided out.
    const auto settle = (int) std::ceil (0.4 * upsampledRate), measure = (int) std::ceil (0.1 * upsampledRate);
    double y = 0.0, sum = 0.0;
    for (int i = 0; i < settle + measure; ++i)
    {
        y = step (y, std::abs (std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / upsampledRate + 0.3)));
        if (i >= settle)
            sum += y;
    }
    calibration = (double) measure / sum;
    reset();
}

void VN2_PpmDetector::process (const float* samples, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    auto y = envelope, top = sampled ? highest : 0.0;
    oversampler.run (samples, numSamples, [&] (const float* upsampled, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            y = step (y, (double) std::abs (upsampled[i]));
            top = juce::jmax (top, y);
        }
    });

    // Subnormals would slow the loop once the meter has returned to rest.
    envelope = y < 1.0e-30 ? 0.0 : y;
    highest = top;
    sampled = true;
}

void VN2_PpmDetector::returnFor (double seconds) noexcept
{
    if (std::isfinite (seconds) && seconds > 0.0)
    {
        envelope *= std::pow (10.0, -returnDbPerSecond * seconds / 20.0);
        // Silence: nothing of the signal before it is left in the filters either.
        oversampler.reset();
    }
}

float VN2_PpmDetector::takeHighestDb() noexcept
{
    const auto shown = std::exchange (sampled, false) ? highest : envelope;
    highest = 0.0;
    return toDb (shown);
}

float VN2_PpmDetector::toDb (double value) const noexcept
{
    const auto v = juce::jlimit (1.0e-9, 1.0e9, value * calibration);
    return (float) (20.0 * std::log10 (v));
}
