namespace qf_fft_ruler
{
    float levelStep (float minLevelDb, float maxLevelDb) noexcept
    {
        const float range = maxLevelDb - minLevelDb;

        if (range < 40.0f)
            return 5.0f;

        return std::abs (range) < 100.0f ? 10.0f : 20.0f;
    }

    std::vector<float> gridLevels (float minLevelDb, float maxLevelDb)
    {
        std::vector<float> levels;
        const float step = levelStep (minLevelDb, maxLevelDb);

        for (int i = 1;; ++i)
        {
            const float level = maxLevelDb - (float) i * step;

            if (! (level > minLevelDb))
                break;

            levels.push_back (level);
        }

        return levels;
    }

    std::vector<FrequencyMark> frequencyMarks (double minFrequency, double maxFrequency)
    {
        std::vector<FrequencyMark> marks;

        if (! (minFrequency > 0.0))
            return marks;

        double base = minFrequency;
        double frequency = 2.0 * base;
        int multiple = 2;

        while (frequency < maxFrequency)
        {
            marks.push_back ({ frequency, multiple, multiple == 1 || multiple == 2 || multiple == 5 });

            if (multiple == 9)
            {
                base *= 10.0;
                frequency = base;
                multiple = 1;
            }
            else
            {
                frequency += base;
                ++multiple;
            }
        }

        return marks;
    }

    juce::String plainNumber (double value)
    {
        return juce::String (value);
    }

    juce::String frequencyLabel (double frequency)
    {
        if (frequency < 1000.0)
            return plainNumber (frequency);

        const auto kilo = frequency / 1000.0;
        const auto text = juce::roundToInt (frequency) % 1000 != 0 ? juce::String (kilo, 1) : plainNumber (kilo);
        return text + "k";
    }

    juce::String levelCursorText (float levelDb)
    {
        if (std::abs (levelDb) < 100.0f)
            return juce::String (levelDb, 1);

        return juce::String (juce::roundToInt (levelDb));
    }

    juce::String frequencyCursorText (double frequency)
    {
        if (frequency < 100.0)
            return juce::String (frequency, 1);

        if (frequency < 1000.0)
            return juce::String (juce::roundToInt (frequency));

        if (frequency < 10000.0)
            return juce::String (frequency / 1000.0, 2) + "k";

        return juce::String (frequency / 1000.0, 1) + "k";
    }

    float yOfLevel (float levelDb, float minLevelDb, float maxLevelDb, float height) noexcept
    {
        return height * (maxLevelDb - levelDb) / (maxLevelDb - minLevelDb);
    }

    float xOfFrequency (double frequency, double minFrequency, double maxFrequency, float width) noexcept
    {
        return (float) (std::log10 (frequency / minFrequency) * width / std::log10 (maxFrequency / minFrequency));
    }

    float levelAtY (float y, float minLevelDb, float maxLevelDb, float height) noexcept
    {
        return minLevelDb + (height - y) * (maxLevelDb - minLevelDb) / height;
    }

    double frequencyAtX (float x, double minFrequency, double maxFrequency, float width) noexcept
    {
        return minFrequency * std::pow (10.0, std::log10 (maxFrequency / minFrequency) / width * x);
    }
}
