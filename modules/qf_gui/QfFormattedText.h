#pragma once

// A short text with inline markup for bold, underlined and italic spans, shown in a read-only editor. The
// markup stays in the text; its tokens are drawn 0.1 px high so they take no room.
class QfFormattedText : public juce::Component
{
public:
    QfFormattedText();

    void defineTokens();
    void renderText();
    void resized() override;

    // The font index each character gets (tokenFont for markup characters); pairs are styled in table order
    // and a later pair's style replaces an earlier one's. Pure, so the styling rules can be checked directly.
    static constexpr int tokenFont = -1;
    static std::vector<int> computeCharacterFonts (const juce::String& text,
                                                   const juce::StringArray& startTokens,
                                                   const juce::StringArray& endTokens);

    juce::TextEditor editor;
    juce::StringArray startTokens, endTokens;
    juce::Array<juce::Font> fonts;
    juce::Font baseFont;

private:
    juce::Font fontAt (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFormattedText)
};
