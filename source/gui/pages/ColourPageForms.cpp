/*
 * Converts the colour page's values to display text and typed text back to values. Percent text is
 * clamped and rounded first, and the ends then map to MIN and MAX. Typed percent accepts those
 * words and otherwise goes through the shared page parser with a 0..100 range in steps of 5. The
 * frequency labels are the choices of the first colour-frequency parameter, read once and cached.
 * Typed frequencies are matched to the list parsed from those labels by bisection.
 */
#include "ColourPageForms.h"

#include "PageForms.h"
#include "TypedValueParser.h"
#include <core/ParamsManager.h>

namespace colour_forms
{
juce::String percentText (double value)
{
    if (! std::isfinite (value))
        return "MIN";

    // Example: 99.6 rounds to 100 and shows MAX, 0.4 rounds to 0 and shows MIN, and 35.2 shows 35
    // %.
    const auto n = juce::roundToInt (juce::jlimit (-1.0, percentMax + 1.0, value));

    if (n <= 0)
        return "MIN";

    if (n >= (int) percentMax)
        return "MAX";

    return juce::String (n) + " %";
}

double percentFromText (const juce::String& text, double currentValue)
{
    if (text.equalsIgnoreCase ("MIN"))
        return 0.0;

    if (text.equalsIgnoreCase ("MAX"))
        return percentMax;

    return PageForms::valueFromText (text, "%", { 0.0, percentMax, percentStep }, currentValue);
}

const juce::StringArray& frequencyLabels()
{
    static const juce::StringArray labels = Varnel2ParamsManager::getChoicesForId (ParamData::firstColorFreqCh1);
    return labels;
}

std::vector<float> frequencyList()
{
    std::vector<float> list;

    for (const auto& label : frequencyLabels())
    {
        auto copy = label;

        // Labels the parser rejects are skipped, so positions in this list match label indices
        // only if every label parses.
        if (isFormattedToNumber (copy, "Hz"))
            list.push_back ((float) copy.getDoubleValue());
    }

    return list;
}

juce::String labelText (double value)
{
    const auto& labels = frequencyLabels();

    if (labels.isEmpty())
        return {};

    // A non-finite value shows the first label; others are clamped to the label range and rounded,
    // so 2.6 shows the fourth label.
    const auto limited = std::isfinite (value) ? juce::jlimit (0.0, (double) labels.size() - 1.0, value) : 0.0;
    return labels[juce::roundToInt (limited)];
}

double frequencyIndexFromText (const juce::String& text, double currentValue, const std::vector<float>& frequencies)
{
    auto copy = text;

    if (frequencies.empty() || ! isFormattedToNumber (copy, "Hz"))
        return currentValue;

    const auto typed = (float) copy.getDoubleValue();

    if (std::isnan (typed))
        return currentValue;

    const auto last = (int) frequencies.size() - 1;

    // Out-of-range input is settled here, so the bisection only sees values strictly inside the
    // list.
    if (typed <= frequencies.front())
        return 0.0;

    if (typed >= frequencies.back())
        return (double) last;

    // Bisection: frequencies[lower] < typed < frequencies[lower + 1], or an exact hit.
    int lower = 0, upper = last;

    while (upper - lower > 1)
    {
        const int middle = (lower + upper) / 2;

        if (frequencies[(size_t) middle] == typed)
            return (double) middle;

        if (frequencies[(size_t) middle] < typed)
            lower = middle;
        else
            upper = middle;
    }

    // Distances in whole hertz: a tie gives the lower label.
    const auto toLower = (long long) std::abs (frequencies[(size_t) lower] - typed);
    // Distances are truncated to whole hertz: typed 112.9 between 100 and 125 gives 12 both ways,
    // a tie, so index of 100 is returned.
    const auto toUpper = (long long) std::abs (frequencies[(size_t) upper] - typed);
    return (double) (toLower > toUpper ? upper : lower);
}
} // namespace colour_forms
