#pragma once

// The scale of a spectrum chart: which levels and frequencies get lines and labels, and their texts.
namespace qf_fft_ruler
{
    // 5 dB below a 40 dB range, 10 dB below 100 dB, else 20 dB.
    float levelStep (float minLevelDb, float maxLevelDb) noexcept;

    // The levels with a line and a label below the top edge: max - step, max - 2 step, ... above min.
    std::vector<float> gridLevels (float minLevelDb, float maxLevelDb);

    struct FrequencyMark
    {
        double frequency = 0.0;
        int multiple = 0;       // 1 .. 9 times its decade's base
        bool labelled = false;  // labels at 1, 2 and 5 times
    };

    // 2, 3, .. 9 times minFrequency, then 10, 20, .. 90 times, and so on below maxFrequency.
    std::vector<FrequencyMark> frequencyMarks (double minFrequency, double maxFrequency);

    // A number as a juce::String made from a double without asking for decimals: 20, -10, 2.5.
    juce::String plainNumber (double value);

    juce::String frequencyLabel (double frequency);
    juce::String levelCursorText (float levelDb);
    juce::String frequencyCursorText (double frequency);

    float yOfLevel (float levelDb, float minLevelDb, float maxLevelDb, float height) noexcept;
    float xOfFrequency (double frequency, double minFrequency, double maxFrequency, float width) noexcept;
    float levelAtY (float y, float minLevelDb, float maxLevelDb, float height) noexcept;
    double frequencyAtX (float x, double minFrequency, double maxFrequency, float width) noexcept;
}
