#pragma once

#include <qf_meters/include_qf_meters.h>

// The side-chain filter as the unit builds it: a third-order-cubed high-pass (three identical second-order
// sections set by one resistor step per 10 Hz) and a 12 dB mid boost at 2 or 7 kHz.
struct ScFilterSettings
{
    bool highPassOn = false;
    float highPassHz = 0.0f;
    bool midBoostOn = false;
    float midBoostHz = 2000.0f;

    // The settings as the page's parameters hold them: P 13 to 16.
    static ScFilterSettings fromParameters (float hpfEnable, float hpfFreq, float mfEnable, float mfFreq);
};

// The filter's analogue coefficients for a setting.
struct ScFilterCoefficients
{
    double omega0Squared = 0.0, b = 0.0; // high-pass section: s^2 / (s^2 + b s + w0^2)
    double a0 = 0.0, a1 = 0.0, omegaC = 0.0; // mid boost: (s^2 + a0 s + wc^2) / (s^2 + a1 s + wc^2)

    static ScFilterCoefficients of (const ScFilterSettings& settings);
    // The resistor step of the high-pass for a frequency in Hz.
    static int highPassResistorStep (float hz);
};

// The filter's gain in dB at an angular frequency (rad/s). At 0 rad/s the high-pass gives floorDb (no
// signal passes) and the mid boost 0 dB; never NaN.
float scFilterResponseDb (const ScFilterSettings& settings, double omega);

// The settings a side-chain view writes on the message thread and its plots read on the engine's thread.
struct ScFilterSharedSettings
{
    std::atomic<bool> highPassOn { false };
    std::atomic<float> highPassHz { 0.0f };
    std::atomic<bool> midBoostOn { false };
    std::atomic<float> midBoostHz { 2000.0f };

    void store (const ScFilterSettings& s);
    ScFilterSettings load() const;
};

// The filter's response per spectrum bin, which the side-chain engine adds to its spectrum. It listens to
// nothing: it reads settings that the view shares with it and keeps current, so the engine may delete it on its
// own thread at any time.
class VN2_ScFilterSpectralPlot : public QfFilterSpectralPlot
{
public:
    static constexpr float floorDb = -10000.0f;

    explicit VN2_ScFilterSpectralPlot (std::shared_ptr<const ScFilterSharedSettings> settings);

    void recalculatePlotGraph (std::vector<juce::MemoryBlock>& curves, std::vector<juce::MemoryBlock>& auxiliary) override;
    int ploterInit (double sampleRate, int fftSize, std::vector<juce::MemoryBlock>& curves,
                    std::vector<juce::MemoryBlock>& auxiliary) override;

    // Bin i's angular frequency: the engine adds value i to the bin at i fs / N.
    static double binOmega (int bin, double sampleRate, int fftSize);

private:
    std::shared_ptr<const ScFilterSharedSettings> settings;
    int bins = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ScFilterSpectralPlot)
};
