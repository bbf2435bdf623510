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
    auto y = deflection, v = velocity;
    const auto [yy, yv, vy, vv] = perSample;

    for (int i = 0; i < numSamples; ++i)
    {
        // A sample that is not a number would stick the needle: it counts as silence.
        const auto x = std::isfinite (samples[i]) ? calibration * std::abs ((double) samples[i]) : 0.0;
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

    hopSinceFrame = true;

    if (channel < 0 || channel >= window.getNumChannels() || window.hasBeenCleared())
        settleFor ((double) count / rate);
    else
        process (window.getReadPointer (channel, window.getNumSamples() - count), count);
}

void VN2_VuDetector::frame (double ms) noexcept
{
    // A hop taken for this frame brings the audio up to now.
    if (std::exchange (hopSinceFrame, false))
        msSinceHop = 0.0;
    else if (std::isfinite (ms) && ms > 0.0)
    {
        // Only the part of this frame that lies beyond the quiet time moves the needle.
        const auto before = msSinceHop;
        msSinceHop += ms;
        const auto idle = msSinceHop - juce::jmax (quietAfterMs, before);
        if (idle > 0.0)
            settleFor (idle / 1000.0);
    }
}

float VN2_VuDetector::readingDb() const noexcept
{
    const auto v = deflection >= 1.0e-9 ? juce::jmin (deflection, 1.0e9) : 1.0e-9;
    return (float) (20.0 * std::log10 (v));
}
