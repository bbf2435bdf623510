#pragma once

namespace qf_path_helpers
{
    // Adds the text as glyph outlines to the path, fitted into the rectangle with the justification
    // (squeezed horizontally down to minimumHorizontalScale, then over at most maximumLines lines).
    void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text,
                        float x, float y, float width, float height, juce::Justification justification,
                        int maximumLines, float minimumHorizontalScale);
}
