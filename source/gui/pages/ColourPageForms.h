#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The colour page's value texts and typed-text readers: DRIVE and MIX in percent with "MIN" and "MAX" at the
// ends, FREQUENCY as an index into the 31 third-octave labels, typed as a frequency and taken to the nearest
// label. A typed text the page cannot read gives back the control's current value.
namespace colour_forms
{
constexpr double percentStep = 5.0, percentMax = 100.0;

// "MIN", "35 %", "MAX".
juce::String percentText (double value);
double percentFromText (const juce::String& text, double currentValue);

// The third-octave labels "20 Hz" .. "20 kHz" the FREQ parameters choose from, and their frequencies in Hz,
// read from the labels by the typed-value parser.
const juce::StringArray& frequencyLabels();
std::vector<float> frequencyList();

// The label at the value's index ("125 Hz").
juce::String labelText (double value);

// The index of the label nearest a typed frequency; between two labels a tie goes to the lower one.
double frequencyIndexFromText (const juce::String& text, double currentValue, const std::vector<float>& frequencies);
} // namespace colour_forms
