#include "VN2_VuDetector.h"

#include <cmath>

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;
// A steady sine's rectified mean is 2/pi of its peak.
constexpr double calibration = juce::MathConstants<double>::pi / 2.0;
} // namespace

VN2_VuDetector::VN2_VuDetector()
{
    prepare (48000.0);
}

VN2_VuDetector::Step VN2_VuDetector::freeResponse (double t) noexcept
{
    const auto w = twoPi * naturalHz, sigma = damping * w, wd = w * std::sqrt (1.0 - damping * damping);
    const auto e = std::exp (-sigma * t), c = std::cos (wd * t), s = std::sin (wd * t);
    return { e * (c + sigma / wd * s), e * s / wd, -w * w / wd * e * s, e * (c - sigma / wd * s) };
}

void VN2_VuDetector::prepare (double sampleRate)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || sampleRate == rate)
        return;

    rate = sampleRate;
    perSample = freeResponse (1.0 / rate);
}

void VN2_VuDetector::process (const float* samples, int numSamples) noexcept
{
    oversampler.run (samples, numSamples, [this] (const float* upsampled, int count) { move (upsampled, count); });
}

void VN2_VuDetector::move (const float* upsampled, int count) noexcept
{
    constexpr auto factor = VN2_DetectorOversampler::factor;
    auto y = deflection, v = velocity;
    const auto [yy, yv, vy, vv] = perSample;

    for (int i = 0; i + factor <= count; i += factor)
    {
        // The rectified mean over the sample: the movement, far slower than a sample, sees no more of it.
        auto sum = 0.0f;
        for (int k = 0; k < factor; ++k)
            sum += std::abs (upsampled[i + k]);
        const auto x = calibration / factor * (double) sum;

        // Exact for an input held over the sample: the free response about the input's resting point.
        const auto dy = y - x;
        y = x + yy * dy + yv * v;
        v = vy * dy + vv * v;
    }

    // Subnormals would slow the loop once the movement has come to rest.
    deflection = std::abs (y) < 1.0e-30 ? 0.0 : y;
    velocity = std::abs (v) < 1.0e-30 ? 0.0 : v;
}

void VN2_VuDetector::settleFor (double seconds) noexcept
{
    if (! std::isfinite (seconds) || seconds <= 0.0)
        return;

    // Silence: nothing of the signal before it is left in the filters either.
    oversampler.reset();
    const auto [yy, yv, vy, vv] = freeResponse (seconds);
    const auto y = deflection, v = velocity;
    deflection = yy * y + yv * v;
    velocity = vy * y + vv * v;
}

void VN2_VuDetector::takeHop (const juce::AudioBuffer<float>& window, int channel, int numSamples) noexcept
{
    const auto count = juce::jmin (numSamples, window.getNumSamples());
    if (count <= 0)
        return;

    if (channel < 0 || channel >= window.getNumChannels() || window.hasBeenCleared())
        settleFor ((double) count / rate);
    else
        process (window.getReadPointer (channel, window.getNumSamples() - count), count);
}

float VN2_VuDetector::readingDb() const noexcept
{
    const auto v = deflection >= 1.0e-9 ? juce::jmin (deflection, 1.0e9) : 1.0e-9;
    return (float) (20.0 * std::log10 (v));
}
