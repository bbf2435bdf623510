#pragma once

namespace qf_path_helpers
{
// Appends the text's glyph outlines to the path, laid out on one line in the rectangle with the
// justification and squeezed horizontally as far as the font's default minimum when it is too long.
// maximumLines, minimumHorizontalScale and the flag are accepted for the callers' sake and not consulted:
// every label of the charts is one line.
void addTextToPath (juce::Path& path, const juce::Font& font, const juce::String& text, float x, float y,
                    float width, float height, juce::Justification justification, int maximumLines,
                    float minimumHorizontalScale, bool flag);
} // namespace qf_path_helpers
