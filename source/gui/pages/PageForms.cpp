#include "PageForms.h"

#include "TypedValueParser.h"

#include <cmath>

namespace PageForms
{
std::optional<float> readTyped (const juce::String& text, const juce::String& unit)
{
    auto copy = text;
    if (! isFormattedToNumber (copy, unit))
        return std::nullopt;

    const auto v = (float) copy.getDoubleValue();
    if (! std::isfinite (v))
        return std::nullopt;
    return v;
}

double snapToStep (double value, double start, double end, double step)
{
    const auto s = (double) (float) start;
    const auto q = (double) (float) step;

    if (! std::isfinite (value))
        return s;

    // Clamp before snapping as well, so the step count stays a small number whatever was typed.
    value = juce::jlimit (s - q, end + q, value);
    auto snapped = q > 0.0 ? s + std::floor ((value - s) / q + 0.5) * q : value;

    if (! (snapped > s))
        snapped = s;
    if (snapped > end)
        snapped = end;
    return snapped;
}

double snapToStep (double value, const juce::NormalisableRange<double>& range)
{
    return snapToStep (value, range.start, range.end, range.interval);
}

double valueFromText (const juce::String& text, const juce::String& unit, const juce::NormalisableRange<double>& range,
                      double current)
{
    const auto typed = readTyped (text, unit);
    if (! typed)
        return current;
    return (double) (float) snapToStep ((double) *typed, range);
}

juce::String signedText (double value, int decimals)
{
    if (value > 0.01)
        return "+" + juce::String (value, decimals);
    if (value < -0.01)
        return juce::String (value, decimals);
    return juce::String (std::abs (value), decimals);
}

int roundHalfUpClamped (double value, int lo, int hi)
{
    if (std::isnan (value))
        return lo;
    return (int) std::floor (juce::jlimit ((double) lo, (double) hi, value) + 0.5);
}

//==============================================================================
namespace Release
{
juce::NormalisableRange<double> bpmRange() { return { 50.0, 500.0, 1.0 }; }

float msFromBpm (double bpm)
{
    const auto ms = 60000.0f / (float) bpm;
    return (float) roundHalfUpClamped ((double) ms, (int) shortestMs, (int) longestMs);
}

float bpmFromMs (float ms) { return 60000.0f / ms; }

namespace
{
    // 60000 / ms rounded to the nearest whole tempo, for any time the registry may hold.
    int roundedBpm (float releaseMs)
    {
        const auto ms = std::isfinite (releaseMs) ? juce::jmax (releaseMs, 1.0e-3f) : shortestMs;
        return (int) std::round (juce::jmin (60000.0 / (double) ms, 1.0e9));
    }
} // namespace

juce::String bpmLineText (float releaseMs, double sliderBpm, const juce::NormalisableRange<double>& range)
{
    const auto c = roundedBpm (releaseMs);
    if (c < range.start)
        return "<" + juce::String (juce::roundToInt (range.start));
    if (c > range.end)
        return ">" + juce::String (juce::roundToInt (range.end));
    return juce::String (juce::roundToInt (sliderBpm));
}

juce::String msLineText (float releaseMs, double sliderBpm)
{
    if (releaseMs < fastestShownMs)
        return "<" + juce::String (juce::roundToInt (fastestShownMs));
    if (releaseMs > slowestShownMs)
        return ">" + juce::String (juce::roundToInt (slowestShownMs));
    return juce::String (juce::roundToInt (60000.0 / juce::jmax (sliderBpm, 1.0)));
}

std::optional<double> bpmFromTypedBpm (const juce::String& text, const juce::NormalisableRange<double>& range)
{
    const auto typed = readTyped (text, "BPM");
    if (! typed)
        return std::nullopt;
    return snapToStep ((double) *typed, range);
}

std::optional<double> bpmFromTypedMs (const juce::String& text, const juce::NormalisableRange<double>& range)
{
    const auto typed = readTyped (text, "ms");
    if (! typed)
        return std::nullopt;

    const auto ms = roundHalfUpClamped ((double) *typed, 0, (int) longestMs);
    const auto bpm = ms <= 1 ? 60000.0 : 60000.0 / (double) ms;
    return snapToStep (bpm, range);
}

std::optional<float> releaseCorrectionAtEnd (double bpm, float releaseMs, const juce::NormalisableRange<double>& range)
{
    if (bpm <= range.start && releaseMs > slowestShownMs)
        return slowestShownMs;
    if (bpm >= range.end && releaseMs < fastestShownMs)
        return fastestShownMs;
    return std::nullopt;
}

TempoChoice tempoChoice (float releaseMs, const juce::NormalisableRange<double>& range)
{
    const auto bpm = (double) roundedBpm (releaseMs);
    return { bpm, msFromBpm (snapToStep (bpm, range)) };
}
} // namespace Release

//==============================================================================
namespace Clipper
{
const std::array<float, 101> timeTable {
    0.1f,   0.1f,   0.2f,   0.3f,   0.4f,   0.5f,   0.6f,   0.7f,   0.8f,   0.9f,   // 0
    1.3f,   1.8f,   2.2f,   2.5f,   2.9f,   3.4f,   3.8f,   4.3f,   4.9f,   5.4f,   // 10
    6.0f,   6.6f,   7.3f,   7.9f,   8.6f,   9.4f,   10.1f,  10.9f,  11.8f,  12.6f,  // 20
    13.5f,  14.4f,  15.4f,  16.3f,  17.3f,  18.4f,  19.4f,  20.5f,  21.7f,  22.8f,  // 30
    24.0f,  25.2f,  26.5f,  27.7f,  29.0f,  30.4f,  31.7f,  33.1f,  34.6f,  36.0f,  // 40
    37.5f,  39.0f,  40.6f,  42.1f,  43.7f,  45.4f,  47.0f,  48.7f,  50.5f,  52.2f,  // 50
    54.0f,  55.8f,  57.7f,  59.5f,  61.4f,  63.4f,  65.3f,  67.3f,  69.4f,  71.4f,  // 60
    73.5f,  75.6f,  77.8f,  79.9f,  82.1f,  84.4f,  86.6f,  88.9f,  91.3f,  93.6f,  // 70
    96.0f,  98.4f,  100.9f, 103.3f, 105.8f, 108.4f, 110.9f, 113.5f, 116.2f, 118.8f, // 80
    121.5f, 124.2f, 127.0f, 129.7f, 132.5f, 135.4f, 138.2f, 141.1f, 144.1f, 150.0f, // 90
    150.0f
};

int indexForTime (float ms)
{
    auto best = 0;
    auto bestDistance = 1000.0f;

    for (int i = 0; i < (int) timeTable.size(); ++i)
    {
        const auto distance = std::abs (ms - timeTable[(size_t) i]);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

namespace
{
    int position (double value) { return roundHalfUpClamped (value, 0, 100); }
} // namespace

juce::String percentText (double value)
{
    const auto n = position (value);
    return n > 99 ? juce::String ("CLIPPER") : juce::String (n) + " %";
}

juce::String timeText (double value)
{
    const auto n = position (value);
    return n > 99 ? juce::String ("ONLY") : juce::String (timeTable[(size_t) n], 1) + " ms";
}

double valueFromPercentText (const juce::String& text, double current)
{
    const auto typed = readTyped (text, "%");
    return typed ? (double) roundHalfUpClamped ((double) *typed, 1, 100) : current;
}

double valueFromTimeText (const juce::String& text, double current)
{
    const auto typed = readTyped (text, "ms");
    return typed ? (double) indexForTime (*typed) : current;
}

double valueFromText (const juce::String& text, double current)
{
    if (text.containsIgnoreCase ("ms"))
        if (const auto typed = readTyped (text, "ms"))
            return (double) indexForTime (*typed);

    return valueFromPercentText (text, current);
}
} // namespace Clipper
} // namespace PageForms
