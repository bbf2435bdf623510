#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// The text forms of the control pages' sliders, as plain functions of text and numbers: what a value box shows
// for a value, and what value a typed text gives. Every form that reads a typed number clamps it in floating
// point before anything rounds it to an integer, so any accepted text gives a finite value inside its range.
namespace PageForms
{
// A typed text read in the control's unit word ("dB", "ms", "Hz", "%", "BPM"), narrowed to float; nothing
// when the parser rejects it.
std::optional<float> readTyped (const juce::String& text, const juce::String& unit);

// Snaps to the step counted from the start (start and step taken as the single-precision values a control
// stores), then clamps to start..end. Non-finite input gives the start.
double snapToStep (double value, double start, double end, double step);
double snapToStep (double value, const juce::NormalisableRange<double>& range);

// The common typed form: read, snap, clamp; a rejected text gives `current`. The result is float-exact.
double valueFromText (const juce::String& text, const juce::String& unit, const juce::NormalisableRange<double>& range,
                      double current);

// The value of a bipolar decibel control: "+1.5", "-0.3", and "0.0" for anything within 0.01 of zero (never a
// lone minus sign). The caller's suffix follows.
juce::String signedText (double value, int decimals);

// Rounds half up and clamps to lo..hi in floating point first, so no value beyond int reaches the rounding.
int roundHalfUpClamped (double value, int lo, int hi);

//==============================================================================
// Release time as tempo: P 9 is always milliseconds, ms = 60000 / BPM.
namespace Release
{
constexpr float shortestMs = 1.0f;
constexpr float longestMs = 2000.0f;
constexpr float fastestShownMs = 120.0f;  // 500 BPM
constexpr float slowestShownMs = 1200.0f; // 50 BPM

// 50..500 BPM in whole steps.
juce::NormalisableRange<double> bpmRange();

// 60000 / BPM in single precision, rounded half up, clamped to 1..2000 ms.
float msFromBpm (double bpm);
// 60000 / ms in single precision (the BPM slider clamps it).
float bpmFromMs (float ms);

// The tempo line: "<50" or ">500" when the time lies beyond the range, else the slider's BPM without decimals.
juce::String bpmLineText (float releaseMs, double sliderBpm, const juce::NormalisableRange<double>& range);
// The milliseconds line under it: "<120", ">1200", else 60000 / slider BPM rounded.
juce::String msLineText (float releaseMs, double sliderBpm);

// A typed tempo ("BPM"), snapped and clamped to the range; nothing when rejected.
std::optional<double> bpmFromTypedBpm (const juce::String& text, const juce::NormalisableRange<double>& range);
// A typed time ("ms") as tempo: rounded half up, 1 ms or less is the fastest, then 60000 / min (ms, 2000),
// snapped and clamped to the range; nothing when rejected.
std::optional<double> bpmFromTypedMs (const juce::String& text, const juce::NormalisableRange<double>& range);

// A typed tempo that lands on an end of the range cannot move the slider when it already sits there, yet the
// time may lie beyond what that end shows: at the slowest end a time above 1200 ms comes back to 1200, at the
// fastest a time below 120 ms to 120. Nothing when the time needs no correction.
std::optional<float> releaseCorrectionAtEnd (double bpm, float releaseMs, const juce::NormalisableRange<double>& range);

// Choosing the tempo source at a time u: the tempo shown and the time it stands for.
struct TempoChoice
{
    double bpm;      // 60000 / u rounded (the slider clamps it)
    float ms;        // 60000 / bpm-in-range, rounded half up, clamped to 1..2000
};
TempoChoice tempoChoice (float releaseMs, const juce::NormalisableRange<double>& range);
} // namespace Release

//==============================================================================
// The clipper amount 1..100 and the time each position stands for.
namespace Clipper
{
// Milliseconds by amount 0..100 (0 is below the control's range; 99 and 100 are both 150).
extern const std::array<float, 101> timeTable;

// The position whose time is nearest, the first of equal distances; 0 when none lies within 1000 ms.
int indexForTime (float ms);

// "CLIPPER" above 99, else the whole amount followed by " %".
juce::String percentText (double value);
// "ONLY" above 99, else the table time with one decimal followed by " ms".
juce::String timeText (double value);

// A typed amount ("%"): rounded half up, clamped to 1..100; a rejected text gives `current`.
double valueFromPercentText (const juce::String& text, double current);
// A typed time ("ms"): the nearest position (0 when none, which the control's range lifts to 1); a rejected
// text gives `current`.
double valueFromTimeText (const juce::String& text, double current);
// One box for both: a text holding "ms" is read as a time when it parses, anything else as an amount.
double valueFromText (const juce::String& text, double current);
} // namespace Clipper
} // namespace PageForms
