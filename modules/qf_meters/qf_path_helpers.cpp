namespace qf_path_helpers
{
    void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text,
                        float x, float y, float width, float height, juce::Justification justification,
                        int maximumLines, float minimumHorizontalScale)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, x, y, width, height, justification, maximumLines, minimumHorizontalScale);
        glyphs.createPath (path);
    }
}
