/*
 * Turns three generator values into a drawn response. paramValueChanged stores drive, mix or base
 * frequency, then updateHarmonics rebuilds the curve from the static model functions and the two
 * gradients from harmonicStops. resized spreads the columns across the width, samples one
 * log-spaced frequency per column between the range ends, and recomputes. paint fills the shade
 * wash, draws the column outline lifted by the curve, fills it with the accent gradient and masks
 * the edges. The curve needs columns and a width of at least one pixel, so nothing is computed
 * before both exist.
 */
#include "VN2_ColourVisualisation.h"

#include <gui/look/Palettes.h>
#include <gui/widgets/EditorLayout.h>

namespace
{
using namespace ParamData;

// The ids of both channels are recognised, so the page can move one picture between channels
// without changes here.
bool isDriveId (int id) { return id == firstColorDriveCh1 || id == secondColorDriveCh1 || id == firstColorDriveCh2 || id == secondColorDriveCh2; }
bool isMixId (int id) { return id == firstColorMixCh1 || id == secondColorMixCh1 || id == firstColorMixCh2 || id == secondColorMixCh2; }
bool isFreqId (int id) { return id == firstColorFreqCh1 || id == secondColorFreqCh1 || id == firstColorFreqCh2 || id == secondColorFreqCh2; }

// A value from the registry as a 0..1 fraction of its percent; anything not finite counts as nothing.
float fractionOf (float percent)
{
    // For example, 50 gives 0.5.
    return std::isfinite (percent) ? percent / 100.0f : 0.0f;
}

constexpr float twoPi = juce::MathConstants<float>::twoPi;
} // namespace

VN2_ColourVisualisation::VN2_ColourVisualisation (ColorType colourType, Varnel2ParamsManager& registryToUse)
    : registry (registryToUse), type (colourType)
{
    setOpaque (true);
    edgeMask.enabled = { true, true, true, true };
    edgeMask.gradientLengths = { 80, 80, 80, 80 };
    edgeMask.margins = { 0, 0, 0, 0 };
}

VN2_ColourVisualisation::~VN2_ColourVisualisation()
{
    // Removes the picture from every id between firstColorDriveCh1 and secondColorMixCh2
    // inclusive. This works without knowing which channel the page last attached it to.
    for (int id = firstColorDriveCh1; id <= secondColorMixCh2; ++id)
        registry.removeParamListener (this, id);
}

//==============================================================================
float VN2_ColourVisualisation::bellGainDb (float generatorGainDb, int order) noexcept
{
    // Each order is 10^(-1/12.6), about 0.833, times the one before. With G = 13 dB, bell 1 gets
    // about 10.8 dB and bell 2 about 9.0 dB.
    return generatorGainDb * std::pow (10.0f, -(float) order / 12.6f);
}

int VN2_ColourVisualisation::harmonicOfBell (ColorType colourType, int order) noexcept
{
    // For the odd type, order 1 gives harmonic 3 and order 50 gives 101; for even, the harmonics
    // run 2 to 100. No bell sits on the fundamental.
    return 2 * order + (colourType == oddHarmonics ? 1 : 0);
}

float VN2_ColourVisualisation::bellQ (int order) noexcept
{
    // Bells narrow with order: Q is 4.6 for bell 1 and 117.3 for bell 50.
    return 2.3f * (float) (order + 1);
}

// At w = w0, d is 0, so re = (w0/q)² / beta² = a² and im = 0: the peak gain is a². Far from w0, d
// grows and the magnitude tends to 1. With a = 1, alpha equals beta, so the bell is flat at 1
// everywhere. w must be non-zero because d divides by it.
float VN2_ColourVisualisation::bellMagnitude (float w0, float a, float q, float w) noexcept
{
    const float alpha = w0 * a / q;
    const float beta = w0 / (a * q);
    const float d = w0 * w0 / w - w;
    const float d2 = d * d;
    const float denominator = d2 + beta * beta;
    const float re = (d2 + (w0 / q) * (w0 / q)) / denominator;
    const float im = (alpha - beta) * d / denominator;
    return std::sqrt (re * re + im * im);
}

void VN2_ColourVisualisation::computeHarmonicCurve (ColorType colourType, float baseHz, float driveFraction,
                                                    float mixFraction, const float* omegas, int count, float* curveOut)
{
    std::fill (curveOut, curveOut + count, 1.0f);
    // G reaches 13 dB only with drive and mix both at 1. Either at 0 makes every a equal 1, every
    // bell flat, and the curve 0 everywhere.
    const float generatorGainDb = 13.0f * driveFraction * mixFraction;

    for (int e = 1; e <= numBells; ++e)
    {
        // a = 10^(dB/40), so the peak gain a² is 10^(dB/20): the bell's dB gain as an amplitude
        // ratio.
        const float a = std::pow (10.0f, bellGainDb (generatorGainDb, e) / 40.0f);
        const float w0 = twoPi * ((float) harmonicOfBell (colourType, e) * baseHz);
        const float q = bellQ (e);

        for (int i = 0; i < count; ++i)
            curveOut[i] *= bellMagnitude (w0, a, q, omegas[i]);
    }

    // After subtracting one, 0 means the column is untouched. For example, a column on a 10.8 dB
    // peak, about 3.47×, becomes about 2.47 if the other bells are near 1 there.
    for (int i = 0; i < count; ++i)
        curveOut[i] -= 1.0f;
}

std::vector<VN2_ColourVisualisation::Stop> VN2_ColourVisualisation::harmonicStops (ColorType colourType, float baseHz,
                                                                                   float lowestHz, float highestHz)
{
    std::vector<Stop> stops;

    // Non-positive frequencies, or a highest that is not above lowest, give no stops; the
    // gradients then keep only their transparent ends.
    if (! (lowestHz > 0.0f && highestHz > lowestHz && baseHz > 0.0f))
        return stops;

    const double f0 = baseHz;
    const double logLow = std::log10 ((double) lowestHz);
    const double span = std::log10 ((double) highestHz) - logLow;
    const auto p = [&] (double f) { return (std::log10 (f) - logLow) / span; };
    const auto mid = [&] (double a, double b) { return 0.5 * (p (a) + p (b)); };
    const auto inside = [] (double position) { return position > 0.0 && position < 1.0; };
    const auto add = [&] (double position, int alpha)
    {
        if (inside (position))
            stops.push_back ({ position, alpha });
    };

    // This is the first harmonic after the fundamental, 3 for odd and 2 for even. Later peaks step
    // by 2.
    const int h1 = colourType == oddHarmonics ? 3 : 2;

    // Example: range 10..20000 Hz, base 100 Hz, odd type. p(100) ≈ 0.303, p(300) ≈ 0.447 and their
    // mid ≈ 0.375, so this stop is a transparent 0.231, the mid mirrored left of the fundamental.
    // Then come 0.303 at 255, 0.375 at 0, 0.447 at 240, and the 300–500 Hz mid ≈ 0.481 at 0. The
    // add helper drops any stop outside (0,1).
    add (2.0 * p (f0) - mid (f0, h1 * f0), 0);
    add (p (f0), 255);
    add (mid (f0, h1 * f0), 0);
    add (p (h1 * f0), 240);
    add (mid (h1 * f0, (h1 + 2) * f0), 0);

    bool peakLeft = false, midLeft = false;

    for (int n = 2; n <= 100; ++n)
    {
        const int k = h1 + 2 * (n - 1);
        const double peak = p (k * f0);
        const double between = mid (k * f0, (k + 2) * f0);
        // The fade falls from about 226 at n = 2 (harmonic 5 in the example) to 0 at n = 100.
        const double fade = std::pow (1.0 - n / 100.0, 6.0) * 255.0;

        add (peak, fade <= 0.0 ? 0 : (int) std::lround (fade));
        add (between, 0);

        peakLeft = peakLeft || ! inside (peak);
        midLeft = midLeft || ! inside (between);

        // Both flags stay set once set. The loop ends after a peak and a midpoint have each fallen
        // outside (0,1), or after n = 100.
        if (peakLeft && midLeft)
            break;
    }

    return stops;
}

juce::Colour VN2_ColourVisualisation::shadeColour (float driveFraction, float mixFraction)
{
    // Drive × mix is clamped to 0..1: 0 gives plain dark grey and 1 gives the dark accent.
    return VN2d::Colours::darkGrey.interpolatedWith (VN2_Colours::Main_color_dark,
                                                     juce::jlimit (0.0f, 1.0f, driveFraction * mixFraction));
}

float VN2_ColourVisualisation::baseFrequencyForValue (int freqId, float value)
{
    const auto labels = Varnel2ParamsManager::getChoicesForId (freqId);

    // With no labels the picture falls back to 20 Hz, the same as baseFrequency's initial value.
    if (labels.isEmpty())
        return 20.0f;

    // The value is rounded to a label index and clamped to the labels. A non-finite value takes
    // the first label.
    const int index = std::isfinite (value) ? juce::jlimit (0, labels.size() - 1, juce::roundToInt (juce::jlimit (-1.0f, 1000.0f, value)))
                                            : 0;
    const auto& label = labels[index];
    const float number = label.getFloatValue();
    // Labels are read by their leading number, and a " kHz" suffix scales it, so "1.5 kHz" gives
    // 1500.
    return label.endsWith (" kHz") ? number * 1000.0f : number;
}

//==============================================================================
void VN2_ColourVisualisation::paramValueChanged (int id, float value)
{
    // Any other id returns before the recompute and repaint.
    if (isDriveId (id))
        drive = fractionOf (value);
    else if (isMixId (id))
        mix = fractionOf (value);
    else if (isFreqId (id))
        baseFrequency = baseFrequencyForValue (id, value);
    else
        return;

    updateHarmonics();
    repaint();
}

void VN2_ColourVisualisation::setFrequencyRange (float lowestHz, float highestHz)
{
    lowestFrequency = lowestHz;
    highestFrequency = highestHz;
    // The column frequencies must be resampled before the curve, which reads them.
    resampleFrequencies();
    updateHarmonics();
}

void VN2_ColourVisualisation::resampleFrequencies()
{
    const int n = (int) sampleOmegas.size();
    const double logLow = std::log10 ((double) lowestFrequency);
    // Samples are evenly spaced in log frequency and include both ends. Three columns over
    // 10..1000 Hz give 10, 100 and 1000 Hz, each stored times 2π. With one column the step is 0
    // and only the lowest frequency is used.
    const double step = n > 1 ? std::log10 ((double) highestFrequency / (double) lowestFrequency) / (double) (n - 1) : 0.0;

    for (int i = 0; i < n; ++i)
        sampleOmegas[(size_t) i] = twoPi * (float) std::pow (10.0, logLow + (double) i * step);
}

void VN2_ColourVisualisation::updateHarmonics()
{
    // resized sets numColumns before it calls back here, so this cannot recurse. With no columns,
    // resized returns at once and numColumns stays 0.
    if (numColumns == 0)
        resized();

    if (getWidth() < 1)
        return;

    ++harmonicsUpdateCount;

    // Taking the shortest buffer keeps the writes inside magnitudes and the reads inside
    // sampleOmegas.
    const int n = juce::jmin (numColumns, (int) magnitudes.size(), (int) sampleOmegas.size());
    computeHarmonicCurve (type, baseFrequency, drive, mix, sampleOmegas.data(), n, magnitudes.data());

    const auto count = juce::jmin ((size_t) n, columns.size(), harmonicCurve.size());
    // harmonicCurve keeps its own size; only its first count entries are replaced.
    std::copy (magnitudes.begin(), magnitudes.begin() + (std::ptrdiff_t) count, harmonicCurve.begin());

    const auto accent = VN2_Colours::Yellow;
    const auto shade = shadeColour (drive, mix);
    // Both gradients span the full width and are transparent at both ends; harmonicStops supplies
    // the stops between.
    accentGradient = juce::ColourGradient (accent.withAlpha ((juce::uint8) 0), 0.0f, 0.0f, accent.withAlpha ((juce::uint8) 0), width, 0.0f, false);
    shadeGradient = juce::ColourGradient (shade.withAlpha ((juce::uint8) 0), 0.0f, 0.0f, shade.withAlpha ((juce::uint8) 0), width, 0.0f, false);

    for (const auto& stop : harmonicStops (type, baseFrequency, lowestFrequency, highestFrequency))
    {
        accentGradient.addColour (stop.position, accent.withAlpha ((juce::uint8) stop.alpha));
        shadeGradient.addColour (stop.position, shade.withAlpha ((juce::uint8) stop.alpha));
    }
}

//==============================================================================
void VN2_ColourVisualisation::resized()
{
    if (columns.empty())
        return;

    scale = EditorLayout::of (*this).uiScale;
    width = (float) getWidth();
    height = (float) getHeight();
    numColumns = (int) columns.size();
    // For example, width 300 and 100 columns give an offset of 0.75, so column 0 starts at x 0.375
    // and column 1 at 3.375. Every column starts at the bottom edge.
    columnPitchOffset = width * 0.25f / (float) numColumns;

    // Both buffers must match the column count before the resample and the recompute below.
    magnitudes.resize ((size_t) numColumns);
    sampleOmegas.resize ((size_t) numColumns);

    for (int i = 0; i < numColumns; ++i)
        columns[(size_t) i].setStart ((float) i * width / (float) numColumns + columnPitchOffset / 2.0f, height);

    resampleFrequencies();
    updateHarmonics();

    edgeMask.width = getWidth();
    edgeMask.height = getHeight();
    edgeMask.updateGradients();
    // The fade is 10 × scale, rounded, so 15 px at scale 1.5.
    const int fade = juce::roundToInt (10.0f * scale);
    edgeMask.gradientLengths = { fade, fade, fade, fade };
    edgeMask.updateGradients();
}

void VN2_ColourVisualisation::paint (juce::Graphics& g)
{
    g.fillAll (VN2_Colours::Background);
    // The translucent black darkens the background slightly.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x13));

    const auto fillWith = [&g] (const juce::ColourGradient& gradient, float opacity)
    {
        juce::FillType fill (gradient);
        fill.setOpacity (opacity);
        g.setFillType (fill);
    };

    if (shadeGradient.getNumColours() > 0)
    {
        // The wash's opacity follows MIX alone, clamped to 0..1.
        fillWith (shadeGradient, juce::jlimit (0.0f, 1.0f, mix));
        g.fillRect (getLocalBounds());
    }

    if (! columns.empty() && height > 0.0f)
    {
        // a = height × scale / 6, which is about 20.8 at height 125 and scale 1.
        const float a = 0.5f * height * scale / 3.0f;
        const auto& first = columns.front();
        const auto& last = columns.back();
        float tallest = 0.0f;

        juce::Path outline;
        outline.preallocateSpace (3 * (int) columns.size() + 16);
        outline.startNewSubPath (first.getEndX() - 2.0f, first.getEndY());

        for (size_t i = 0; i < columns.size(); ++i)
        {
            const auto& column = columns[i];
            // u is the column's height relative to height / 2.25. For example, a 62.5 px column in
            // a 125 px picture gives u 1.125; with curve 0.5 and a 20.8 the outline rises about
            // 11.7 px.
            const float u = (column.getStartY() - column.getEndY()) * 2.25f / height;
            const float lift = i < harmonicCurve.size() ? harmonicCurve[i] * u * a : 0.0f;
            tallest = juce::jmax (tallest, u);
            outline.lineTo (column.getEndX(), column.getEndY() - lift);
        }

        // The outline reaches 2 px past the outer columns and closes along the bottom edge.
        outline.lineTo (last.getEndX() + 2.0f, last.getEndY());
        outline.lineTo (last.getEndX() + 2.0f, height);
        outline.lineTo (first.getEndX() - 2.0f, height);
        outline.closeSubPath();
        outline = outline.createPathWithRoundedCorners (2.5f);

        g.setColour (VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x40));
        g.fillPath (outline);

        if (accentGradient.getNumColours() > 0)
        {
            // The accent's opacity is the tallest column (at most 1) times MIX times DRIVE, so it
            // vanishes when either control is 0.
            fillWith (accentGradient, juce::jlimit (0.0f, 1.0f, tallest) * mix * drive);
            g.fillPath (outline);
        }

        g.setColour (VN2_Colours::Main_color);
        // The stroke width follows the UI scale.
        g.strokePath (outline, juce::PathStrokeType (scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // The edge mask is drawn last so it fades both the wash and the outline into the background.
    edgeMask.maskChartsEdgesWithGradient (g, VN2_Colours::Background);
}
