namespace qf_path_helpers
{
void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text, float x, float y,
                    float width, float height, juce::Justification justification, int maximumLines,
                    float minimumHorizontalScale, bool flag)
{
    juce::ignoreUnused (maximumLines, minimumHorizontalScale, flag);

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, x, y, width, height, justification, 1, 0.0f);

    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        glyphs.getGlyph (i).createPath (path);
}
} // namespace qf_path_helpers
