#include <gtest/gtest.h>
#include <qf_meters/include_qf_meters.h>

namespace
{
    juce::StringArray levelLabels (float minDb, float maxDb)
    {
        juce::StringArray labels { qf_fft_ruler::plainNumber (maxDb) };

        for (auto level : qf_fft_ruler::gridLevels (minDb, maxDb))
            labels.add (qf_fft_ruler::plainNumber (level));

        return labels;
    }

    juce::StringArray frequencyLabels (double minFrequency, double maxFrequency)
    {
        juce::StringArray labels;

        for (const auto& mark : qf_fft_ruler::frequencyMarks (minFrequency, maxFrequency))
            if (mark.labelled)
                labels.add (qf_fft_ruler::frequencyLabel (mark.frequency));

        return labels;
    }

    // The bounds of each sub-path, in order: one per grid line.
    std::vector<juce::Rectangle<float>> subPathBounds (const juce::Path& path)
    {
        std::vector<std::vector<juce::Point<float>>> corners;

        for (juce::Path::Iterator i (path); i.next();)
        {
            if (i.elementType == juce::Path::Iterator::startNewSubPath)
                corners.emplace_back();

            if (i.elementType == juce::Path::Iterator::startNewSubPath || i.elementType == juce::Path::Iterator::lineTo)
                corners.back().emplace_back (i.x1, i.y1);
        }

        std::vector<juce::Rectangle<float>> bounds;

        for (const auto& points : corners)
            bounds.push_back (juce::Rectangle<float>::findAreaContainingPoints (points.data(), (int) points.size()));

        return bounds;
    }
}

TEST (Ruler, LevelLabelsStepWithTheRange)
{
    EXPECT_EQ (levelLabels (-90.0f, 0.0f), juce::StringArray ({ "0", "-10", "-20", "-30", "-40", "-50", "-60", "-70", "-80" }));
    EXPECT_EQ (levelLabels (-30.0f, 0.0f), juce::StringArray ({ "0", "-5", "-10", "-15", "-20", "-25" }));
    EXPECT_EQ (levelLabels (-120.0f, 0.0f), juce::StringArray ({ "0", "-20", "-40", "-60", "-80", "-100" }));
    EXPECT_EQ (levelLabels (-12.5f, 0.0f), juce::StringArray ({ "0", "-5", "-10" }));
}

TEST (Ruler, FrequencyLabelsFallAtOneTwoAndFiveTimesEachDecadeOfTheBase)
{
    EXPECT_EQ (frequencyLabels (10.0, 30000.0),
               juce::StringArray ({ "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k" }));
    EXPECT_EQ (frequencyLabels (20.0, 30000.0),
               juce::StringArray ({ "40", "100", "200", "400", "1k", "2k", "4k", "10k", "20k" }));
    EXPECT_EQ (frequencyLabels (15.0, 2000.0), juce::StringArray ({ "30", "75", "150", "300", "750", "1.5k" }));
    EXPECT_TRUE (qf_fft_ruler::frequencyMarks (100.0, 200.0).empty());
    EXPECT_EQ (qf_fft_ruler::frequencyMarks (10.0, 30000.0).size(), 8u + 9u + 9u + 2u);
}

TEST (Ruler, CursorTexts)
{
    const std::vector<std::pair<double, const char*>> frequencies { { 1234.5, "1.23k" }, { 12345.0, "12.3k" },
                                                                    { 56.78, "56.8" }, { 456.7, "457" } };

    for (const auto& [frequency, text] : frequencies)
        EXPECT_EQ (qf_fft_ruler::frequencyCursorText (frequency), juce::String (text)) << frequency;

    EXPECT_EQ (qf_fft_ruler::levelCursorText (-12.345f), juce::String ("-12.3"));
    EXPECT_EQ (qf_fft_ruler::levelCursorText (-104.6f), juce::String ("-105"));

    // The cursor position maps back onto the chart's ranges.
    EXPECT_NEAR (qf_fft_ruler::frequencyAtX (500.0f, 10.0, 30000.0, 1000.0f), std::sqrt (10.0 * 30000.0), 1e-6);
    EXPECT_FLOAT_EQ (qf_fft_ruler::levelAtY (50.0f, -90.0f, 0.0f, 200.0f), -22.5f);
}

TEST (Ruler, LinesLeaveOutTheEdgesAndAChartOfLessThanAnOctaveHasNoVerticals)
{
    QfFftRuller ruler;
    ruler.setChartRulerBounds (0, 0, 1000, 200);
    ruler.updateLinesPath (ruler.linesPath);
    const auto lines = subPathBounds (ruler.linesPath);
    ASSERT_EQ (lines.size(), 8u + 28u);

    // Levels first (-10 dB is the topmost line), then frequencies (20 Hz the leftmost).
    EXPECT_NEAR (lines[0].getCentreY(), 200.0f / 9.0f, 1e-3f);
    EXPECT_NEAR (lines[7].getCentreY(), 200.0f * 8.0f / 9.0f, 1e-3f);
    EXPECT_EQ (lines[0].getWidth(), 1000.0f);
    EXPECT_NEAR (lines[8].getCentreX(), qf_fft_ruler::xOfFrequency (20.0, 10.0, 30000.0, 1000.0f), 1e-3f);
    EXPECT_EQ (lines[8].getHeight(), 200.0f);

    ruler.minFrequency = 1000.0f;
    ruler.maxFrequency = 2000.0f;
    ruler.updateLinesPath (ruler.linesPath);
    EXPECT_EQ (subPathBounds (ruler.linesPath).size(), 8u);
}

TEST (Ruler, PathsAreRebuiltOncePerChange)
{
    struct CountingRuler : QfFftRuller
    {
        void updateSpecialPath (juce::Path& path) override { ++specialBuilds; path.addRectangle (1, 1, 2, 2); }
        void updateCoursorTextPath (juce::Path& path) override { ++cursorBuilds; QfFftRuller::updateCoursorTextPath (path); }
        int specialBuilds = 0, cursorBuilds = 0;
    };

    CountingRuler ruler;
    juce::Image canvas (juce::Image::ARGB, 100, 50, true);
    juce::Graphics g (canvas);

    ruler.setChartRulerBounds (0, 0, 100, 50);
    EXPECT_TRUE (ruler.textChanged.load());
    EXPECT_TRUE (ruler.linesChanged.load());

    ruler.drawRullerOnlySpecial (g);
    ruler.drawRullerOnlySpecial (g);
    EXPECT_EQ (ruler.specialBuilds, 1);

    ruler.drawRullerOnlyCursor (g);
    EXPECT_EQ (ruler.cursorBuilds, 0) << "hidden cursor";

    ruler.cursorVisible = true;
    ruler.drawRullerOnlyCursor (g);
    ruler.drawRullerOnlyCursor (g);
    EXPECT_EQ (ruler.cursorBuilds, 1);

    ruler.cursorX = 20.0f;
    ruler.cursorChanged = true;
    ruler.drawRullerOnlyCursor (g);
    EXPECT_EQ (ruler.cursorBuilds, 2);
}

TEST (Ruler, LabelsAreGlyphOutlinesInsideTheirBoxes)
{
    juce::Path path;
    const juce::Rectangle<float> box (100.0f, 40.0f, 60.0f, 20.0f);
    qf_path_helpers::addTextToPath (path, juce::Font (14.0f), "-40", box.getX(), box.getY(), box.getWidth(),
                                    box.getHeight(), juce::Justification::centredRight, 1, 0.0f, false);

    ASSERT_FALSE (path.isEmpty());
    const auto glyphs = path.getBounds();
    EXPECT_TRUE (box.expanded (1.0f).contains (glyphs));
    EXPECT_GT (glyphs.getX(), box.getCentreX()) << "right-justified";

    QfFftRuller ruler;
    ruler.levelLabelArea = { 0.0f, -6.0f, 25.0f, 12.0f };
    ruler.frequencyLabelArea = { -14.0f, 180.0f, 28.0f, 16.0f };
    ruler.setChartRulerBounds (0, 0, 1000, 200);
    ruler.updateTextPath (ruler.textPath);
    EXPECT_FALSE (ruler.textPath.isEmpty());
    EXPECT_LT (ruler.textPath.getBounds().getRight(), 1000.0f);
}
