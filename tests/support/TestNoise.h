#pragma once

#include <array>
#include <random>

// Gaussian noise with a fixed seed, white or pink. Pink comes from Paul Kellet's refined filter (-3 dB per octave,
// within 0.05 dB above 10 Hz at 44.1 kHz), scaled to about the white noise's level in the midrange.
class TestNoise
{
public:
    TestNoise (bool pinkNoise, float whiteRms, unsigned seed) : pink (pinkNoise), normal (0.0f, whiteRms), random (seed) {}

    float next()
    {
        const auto white = normal (random);
        if (! pink)
            return white;

        b[0] = 0.99886f * b[0] + white * 0.0555179f;
        b[1] = 0.99332f * b[1] + white * 0.0750759f;
        b[2] = 0.96900f * b[2] + white * 0.1538520f;
        b[3] = 0.86650f * b[3] + white * 0.3104856f;
        b[4] = 0.55000f * b[4] + white * 0.5329522f;
        b[5] = -0.7616f * b[5] - white * 0.0168980f;
        const auto out = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f;
        b[6] = white * 0.115926f;
        return out * 0.11f;
    }

private:
    const bool pink;
    std::normal_distribution<float> normal;
    std::mt19937 random;
    std::array<float, 7> b {};
};
