/*
 * Pins the text forms used by the colour page: percentages as shown and as typed, the 31-entry
 * frequency list with its labels, and typed frequencies mapped to list indices. Input that does
 * not parse keeps the current value throughout.
 */
#include <gtest/gtest.h>

#include <gui/pages/ColourPageForms.h>

namespace
{
// Forty digits do not parse as a usable number and must fall back to the current value, while
// eight digits still clamp.
const juce::String fortyDigits = "1234567890123456789012345678901234567890";
}

TEST (ColourPageForms, PercentTexts)
{
    // Values round to the nearest whole percent and then clamp: 0.4 and below read MIN, 99.6 and
    // above read MAX, and 6 stays 6 % with no step snapping.
    const std::pair<double, const char*> cases[] = { { 0.0, "MIN" },  { 5.0, "5 %" },     { 35.0, "35 %" }, { 95.0, "95 %" },
                                                     { 100.0, "MAX" }, { 6.0, "6 %" },    { 0.4, "MIN" },   { 99.6, "MAX" },
                                                     { -5.0, "MIN" },  { 1.0e30, "MAX" } };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (colour_forms::percentText (value), text) << value;
}

TEST (ColourPageForms, TypedPercent)
{
    const double current = 65.0;
    // Typed percentages clamp to 0..100 and snap to steps of 5, with halves rounding up: 37 gives
    // 35, 38 gives 40 and 12.5 gives 15. The text 2*20 is taken as 40.
    const std::pair<juce::String, double> cases[] = {
        { "min", 0.0 },   { "MAX", 100.0 },   { "37", 35.0 },        { "38", 40.0 },          { "12.5", 15.0 },
        { "50 %", 50.0 }, { "-10", 0.0 },     { "250", 100.0 },      { "2*20", 40.0 },        { "abc", current },
        { "", current },  { "NaN", current }, { fortyDigits, current }, { "99999999", 100.0 }, { "-99999999", 0.0 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (colour_forms::percentFromText (text, current), expected) << text;
}

TEST (ColourPageForms, FrequencyLabelsAndList)
{
    const auto& labels = colour_forms::frequencyLabels();
    ASSERT_EQ (labels.size(), 31);
    EXPECT_EQ (labels[0], "20 Hz");
    EXPECT_EQ (labels[2], "32 Hz");
    EXPECT_EQ (labels[18], "1.2 kHz");
    EXPECT_EQ (labels[30], "20 kHz");

    const std::vector<float> expected { 20,   25,   32,   40,   50,   63,   80,   100,  125,  160,   200,   250,   315,   400,   500,  630,
                                        800, 1000, 1200, 1600, 2000, 2500, 3200, 4000, 5000, 6300, 8000, 10000, 12000, 16000, 20000 };
    EXPECT_EQ (colour_forms::frequencyList(), expected);

    // Fractional indices round (8.4 is 125 Hz) and out-of-range ones clamp to the ends.
    const std::pair<double, const char*> texts[] = { { 17.0, "1.0 kHz" }, { 30.0, "20 kHz" }, { 8.0, "125 Hz" }, { 8.4, "125 Hz" },
                                                     { -2.0, "20 Hz" },    { 99.0, "20 kHz" } };

    for (const auto& [value, text] : texts)
        EXPECT_EQ (colour_forms::labelText (value), text) << value;
}

TEST (ColourPageForms, TypedFrequency)
{
    const auto list = colour_forms::frequencyList();
    const double current = 12.0;
    // Typed values map to a list index and clamp at both ends. 1100, midway between 1000 and 1200,
    // gives the lower index 17, while 1100.5 gives 18. Between 20 and 25, 22.6 still lands on
    // index 0 and 23.1 on 1. Hz and kHz suffixes are read, but 1k is not.
    const std::pair<juce::String, double> cases[] = {
        { "1 kHz", 17.0 },  { "130", 8.0 },        { "1100", 17.0 },      { "1100.5", 18.0 },          { "5", 0.0 },
        { "30000", 30.0 },  { "1k", current },     { "", current },       { "NaN", current },          { "20,5 kHz", 30.0 },
        { fortyDigits, current }, { "125 Hz", 8.0 }, { "20", 0.0 },       { "20000", 30.0 },           { "-400", 0.0 },
        { "99999999", 30.0 },   { "22.5", 0.0 },       { "22.6", 0.0 }, { "23.1", 1.0 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (colour_forms::frequencyIndexFromText (text, current, list), expected) << text;

    // An empty list gives nothing to map to, so the current index comes back.
    EXPECT_EQ (colour_forms::frequencyIndexFromText ("1000", current, {}), current);
}
