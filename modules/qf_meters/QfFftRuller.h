#pragma once

// The grid, scale labels and cursor read-out of a spectrum chart, as filled paths. Not a component: the view
// that owns it fills the text and line paths itself (rebuilding each when its flag is taken) and lets the
// ruler draw its special marks and the cursor. Uses the same ranges as the view's chart builder.
class QfFftRuller
{
public:
    QfFftRuller();
    virtual ~QfFftRuller() = default;

    virtual void setChartRulerBounds (const int& x, const int& y, const int& width, const int& height);
    virtual void drawRullerOnlySpecial (juce::Graphics& g);
    virtual void drawRullerOnlyCursor (juce::Graphics& g);
    virtual void updateTextPath (juce::Path& path);
    virtual void updateLinesPath (juce::Path& path);
    virtual void updateCoursorTextPath (juce::Path& path);
    virtual void updateSpecialPath (juce::Path& path);

    juce::Colour textColour { juce::Colours::white };
    juce::Colour cursorTextColour { juce::Colours::white };
    juce::Colour linesColour { juce::Colours::white };
    juce::Colour specialColour { juce::Colours::white };

    float minLevelDb = -90.0f;
    float maxLevelDb = 0.0f;
    float minFrequency = 10.0f;
    float maxFrequency = 30000.0f;
    float rulerWidth = 1000.0f;
    float rulerHeight = 200.0f;

    juce::Rectangle<float> levelLabelArea, frequencyLabelArea, levelCursorLabelArea, frequencyCursorLabelArea;
    juce::Font labelFont { 20.0f };
    juce::Font cursorFont { 20.0f };
    float lineThickness = 0.25f;

    std::atomic<bool> textChanged { false }, linesChanged { false }, specialChanged { false };
    bool cursorChanged = false;

    juce::Path linesPath, textPath, specialPath, cursorTextPath;

    bool cursorVisible = false;
    float cursorX = 0.0f, cursorY = 0.0f;
    float levelCursorOffsetX = 0.0f, levelCursorOffsetY = 0.0f;
    float frequencyCursorOffsetX = 0.0f, frequencyCursorOffsetY = 0.0f;

    juce::Image frequencyCursorImage, levelCursorImage;

private:
    void addLabel (juce::Path& path, const juce::Font& font, const juce::String& text,
                   juce::Rectangle<float> area, juce::Justification justification) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFftRuller)
};
