#pragma once

#include <core/ParamsManager.h>
#include <qf_gui/include_qf_gui.h>

// What one harmonic colour generator does to the spectrum: over the live spectrum columns the colour page writes
// it draws a silhouette whose top rises where the generator adds harmonics, and tints the harmonic positions of
// the generator's base frequency with two horizontal gradients. The generator is modelled as 50 analog peaking
// bells at its harmonics, falling with the order and growing with DRIVE and MIX. The page registers the picture
// for the three parameters of the generator shown; the picture never registers itself.
class VN2_ColourVisualisation : public juce::Component,
                                public QfParamsManager::AutomatableParamListener
{
public:
    enum ColorType : int
    {
        oddHarmonics = 0,
        evenHarmonics = 1
    };

    static constexpr int numBells = 50;

    // One stop of the harmonic gradients: where it lies across the picture (0..1) and its opacity.
    struct Stop
    {
        double position;
        int alpha;
    };

    VN2_ColourVisualisation (ColorType type, Varnel2ParamsManager& registry);
    ~VN2_ColourVisualisation() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void paramValueChanged (int id, float value) override;

    // Recomputes the bells, the harmonic curve and both gradients.
    void updateHarmonics();

    // The page's spectrum range; resamples the column frequencies and recomputes the curve.
    void setFrequencyRange (float lowestHz, float highestHz);

    //==============================================================================
    // The model as pure functions, so the numbers can be checked on their own.

    // Gain in dB of bell e (1..50) for a generator gain G in dB, its centre harmonic and its quality.
    static float bellGainDb (float generatorGainDb, int order) noexcept;
    static int harmonicOfBell (ColorType type, int order) noexcept;
    static float bellQ (int order) noexcept;

    // |H(jw)| of one analog peaking bell at angular centre w0, amplitude A (gain A^2 at w0) and quality Q.
    static float bellMagnitude (float w0, float a, float q, float w) noexcept;

    // Product of the 50 bells' magnitudes minus one at each angular frequency (rad/s), in single precision.
    static void computeHarmonicCurve (ColorType type, float baseHz, float drive, float mix, const float* omegas,
                                      int count, float* curveOut);

    // The stops both gradients get between their transparent ends, in the order they are added.
    static std::vector<Stop> harmonicStops (ColorType type, float baseHz, float lowestHz, float highestHz);

    // The shade wash's colour: dark grey towards the dark accent as drive x mix grows.
    static juce::Colour shadeColour (float drive, float mix);

    // The base frequency a FREQ value selects through the registry's labels of that parameter.
    static float baseFrequencyForValue (int freqId, float value);

    //==============================================================================
    Varnel2ParamsManager& registry;
    QfGradientMask edgeMask;
    const ColorType type;
    std::vector<float> magnitudes;
    std::vector<float> sampleOmegas;
    std::vector<float> harmonicCurve;
    juce::ColourGradient accentGradient;
    juce::ColourGradient shadeGradient;
    float scale = 1.0f;
    int numColumns = 0;
    float drive = 0.0f;
    float mix = 0.0f;
    float lowestFrequency = 10.0f;
    float highestFrequency = 20000.0f;
    float baseFrequency = 20.0f;
    std::vector<juce::Line<float>> columns;
    float columnPitchOffset = 1.0f;
    float width = 0.0f, height = 0.0f;

    // How often the curve was recomputed: parameters that do not concern the picture must not cost any.
    int harmonicsUpdateCount = 0;

private:
    void resampleFrequencies();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2_ColourVisualisation)
};
