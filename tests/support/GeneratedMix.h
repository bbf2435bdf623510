#pragma once

#include <juce_core/juce_core.h>

// Programme-like material: a kick fundamental, a bass line, a voice's harmonics, a bright cymbal band and a
// gently falling noise floor, at the levels a mastered mix shows.
struct GeneratedMix
{
    explicit GeneratedMix (double rate) : sampleRate (rate) {}

    float operator() (juce::int64 i)
    {
        const auto t = (double) i / sampleRate;
        const auto twoPi = juce::MathConstants<double>::twoPi;
        double v = 0.35 * std::sin (twoPi * 55.0 * t) + 0.2 * std::sin (twoPi * 110.0 * t);

        for (int h = 1; h <= 8; ++h)
            v += 0.08 / h * std::sin (twoPi * 220.0 * h * t + h);

        v += 0.02 * std::sin (twoPi * 6500.0 * t) + 0.015 * std::sin (twoPi * 9000.0 * t);

        // White noise through a one-pole low-pass: louder lows, a falling top.
        const auto white = random.nextFloat() * 2.0f - 1.0f;
        lowPassed += 0.15f * (white - lowPassed);
        v += 0.05 * lowPassed + 0.004 * white;
        return (float) v;
    }

    double sampleRate;
    juce::Random random { 1234 };
    float lowPassed = 0.0f;
};
