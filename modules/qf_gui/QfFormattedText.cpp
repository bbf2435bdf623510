QfFormattedText::QfFormattedText() : editor (juce::String(), 0)
{
    baseFont = juce::Font();
    defineTokens();

    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
    editor.setTabKeyUsedAsCharacter (true);
    editor.setReadOnly (true);
    editor.setPopupMenuEnabled (false);
    editor.setJustification (juce::Justification::centredLeft);
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colours::aqua);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (editor);
}

void QfFormattedText::defineTokens()
{
    startTokens.clearQuick();
    endTokens.clearQuick();
    fonts.clearQuick();

    const auto add = [this] (const char* start, const char* end, const juce::Font& font)
    {
        startTokens.add (start);
        endTokens.add (end);
        fonts.add (font);
    };

    auto underlined = baseFont;
    underlined.setUnderline (true);

    add ("", "", baseFont);
    add ("<b>", "</b>", baseFont.boldened());
    add ("<u>", "</u>", underlined);
    add ("<i>", "</i>", baseFont.italicised());
}

juce::Font QfFormattedText::fontAt (int index) const
{
    return juce::isPositiveAndBelow (index, fonts.size()) ? fonts.getReference (index) : juce::Font();
}

std::vector<int> QfFormattedText::computeCharacterFonts (const juce::String& text,
                                                         const juce::StringArray& startTokens,
                                                         const juce::StringArray& endTokens)
{
    const auto length = text.length();
    std::vector<int> fontOf ((size_t) length, 0);

    const auto mark = [&fontOf, length] (int from, int to, int font, bool keepTokens)
    {
        for (auto i = juce::jmax (0, from); i < juce::jmin (to, length); ++i)
            if (! (keepTokens && fontOf[(size_t) i] == tokenFont))
                fontOf[(size_t) i] = font;
    };

    const auto pairs = juce::jmin (startTokens.size(), endTokens.size());

    for (int pair = 1; pair < pairs; ++pair)
    {
        const auto& start = startTokens[pair];
        const auto& end = endTokens[pair];
        if (start.isEmpty() || end.isEmpty())
            continue;

        const auto ls = start.length(), le = end.length();
        auto f = text.indexOf (start);
        auto g = text.indexOf (end);

        while (f >= 0 && g >= 0 && f < g)
        {
            const auto spanEnd = juce::jmax (f, g + le);
            const auto innerStart = juce::jmin (f + ls, spanEnd);
            const auto innerEnd = juce::jmax (innerStart, spanEnd - le);

            // Tokens of an earlier pair inside this span stay invisible: only their text takes the new style.
            mark (innerStart, innerEnd, pair, true);
            mark (f, innerStart, tokenFont, false);
            mark (innerEnd, spanEnd, tokenFont, false);

            f = text.indexOf (g, start);
            g = text.indexOf (g + 1, end);
        }
    }

    return fontOf;
}

void QfFormattedText::renderText()
{
    const auto text = editor.getText();
    const auto caret = editor.getCaretPosition();
    const auto fontOf = computeCharacterFonts (text, startTokens, endTokens);
    const juce::Font tokenGlyphs (0.1f);

    // Rebuilt run by run: the editor keeps a font per inserted run, and the text itself is unchanged.
    editor.clear();

    for (int runStart = 0; runStart < text.length();)
    {
        const auto font = fontOf[(size_t) runStart];
        auto runEnd = runStart + 1;
        while (runEnd < text.length() && fontOf[(size_t) runEnd] == font)
            ++runEnd;

        editor.setFont (font == tokenFont ? tokenGlyphs : fontAt (font));
        editor.insertTextAtCaret (text.substring (runStart, runEnd));
        runStart = runEnd;
    }

    editor.setFont (fontAt (0));
    editor.setCaretPosition (caret);
}

void QfFormattedText::resized()
{
    editor.setBounds (getLocalBounds());
}
