#include "VN2_ScFilterSpectralPlot.h"

#include <cmath>

ScFilterSettings ScFilterSettings::fromParameters (float hpfEnable, float hpfFreq, float mfEnable, float mfFreq)
{
    return { hpfEnable != 0.0f, hpfFreq, mfEnable != 0.0f, mfFreq == 0.0f ? 2000.0f : 7000.0f };
}

int ScFilterCoefficients::highPassResistorStep (float hz)
{
    static constexpr int steps[] = { 200, 134, 95, 74, 58, 48, 40, 34, 28, 24, 21, 18, 16, 13, 11, 10, 8, 7, 6 };
    const auto w = std::isfinite (hz) ? (int) std::round (juce::jlimit (-1.0f, 1000.0f, hz)) : 0;

    if (w < 25)
        return steps[0];
    // 25..34 is the second step, then one step per 10 Hz up to 195 and above.
    return steps[juce::jmin (18, (w - 25) / 10 + 1)];
}

ScFilterCoefficients ScFilterCoefficients::of (const ScFilterSettings& settings)
{
    ScFilterCoefficients c;
    const auto ra = 78.125 * (double) highPassResistorStep (settings.highPassHz);
    c.omega0Squared = 1.0 / ((ra + 470.0) * (ra + 1000.0) * 1.0e-6 * 1.0e-6);
    c.b = 2.0 / ((ra + 1000.0) * 1.0e-6);

    c.omegaC = juce::MathConstants<double>::twoPi * (double) settings.midBoostHz;
    const auto g = 1.99526238;
    c.a0 = g * c.omegaC / 1.6;
    c.a1 = c.omegaC / 3.19241977;
    return c;
}

float scFilterResponseDb (const ScFilterSettings& settings, double omega)
{
    const auto c = ScFilterCoefficients::of (settings);
    auto magnitude = 1.0;

    if (settings.highPassOn)
    {
        const auto w2 = omega * omega;
        const auto re = c.omega0Squared - w2, im = c.b * omega;
        const auto section = w2 / std::sqrt (re * re + im * im);
        magnitude *= section * section * section;
    }

    if (settings.midBoostOn && omega > 0.0)
    {
        const auto x = c.omegaC * c.omegaC / omega - omega;
        const auto k = x * x + c.a1 * c.a1;
        const auto l = (x * x + c.a0 * c.a1) / k, m = (c.a0 - c.a1) * x / k;
        magnitude *= std::sqrt (l * l + m * m);
    }

    const auto db = 20.0 * std::log10 (magnitude);
    return magnitude > 0.0 && std::isfinite (db) ? (float) db : VN2_ScFilterSpectralPlot::floorDb;
}

void ScFilterSharedSettings::store (const ScFilterSettings& s)
{
    highPassOn.store (s.highPassOn);
    highPassHz.store (s.highPassHz);
    midBoostOn.store (s.midBoostOn);
    midBoostHz.store (s.midBoostHz);
}

ScFilterSettings ScFilterSharedSettings::load() const
{
    return { highPassOn.load(), highPassHz.load(), midBoostOn.load(), midBoostHz.load() };
}

//==============================================================================
VN2_ScFilterSpectralPlot::VN2_ScFilterSpectralPlot (std::shared_ptr<const ScFilterSharedSettings> sharedSettings)
    : settings (std::move (sharedSettings))
{
}

double VN2_ScFilterSpectralPlot::binOmega (int bin, double sampleRate, int fftSize)
{
    return juce::MathConstants<double>::twoPi * (double) bin * sampleRate / (double) fftSize;
}

int VN2_ScFilterSpectralPlot::ploterInit (double sampleRate, int fftSize, std::vector<juce::MemoryBlock>& values,
                                          std::vector<juce::MemoryBlock>& omegas)
{
    if (fftSize < 2 || ! std::isfinite (sampleRate) || std::round (sampleRate) < 1.0)
        return bins;

    bins = fftSize / 2;
    omegas.resize (values.size());

    for (size_t channel = 0; channel < values.size(); ++channel)
    {
        values[channel].setSize ((size_t) bins * sizeof (float), true);
        values[channel].fillWith (0);
        omegas[channel].setSize ((size_t) bins * sizeof (float), true);

        auto* w = static_cast<float*> (omegas[channel].getData());
        for (int i = 0; i < bins; ++i)
            w[i] = (float) binOmega (i, sampleRate, fftSize);
    }
    return bins;
}

void VN2_ScFilterSpectralPlot::recalculatePlotGraph (std::vector<juce::MemoryBlock>& values, std::vector<juce::MemoryBlock>& omegas)
{
    const auto now = settings != nullptr ? settings->load() : ScFilterSettings {};

    for (size_t channel = 0; channel < values.size() && channel < omegas.size(); ++channel)
    {
        const auto count = (int) juce::jmin (values[channel].getSize(), omegas[channel].getSize()) / (int) sizeof (float);
        auto* v = static_cast<float*> (values[channel].getData());
        const auto* w = static_cast<const float*> (omegas[channel].getData());

        for (int i = 0; i < juce::jmin (count, bins); ++i)
            v[i] = scFilterResponseDb (now, (double) w[i]);
    }
}
