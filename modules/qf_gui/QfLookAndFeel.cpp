QfLookAndFeel::QfLookAndFeel()
{
    mainMenuColours = { juce::Colour (0xff252629), juce::Colour (0xff252629), juce::Colour (0xffd63232),
                        juce::Colour (0xffb3b6bd), juce::Colour (0xff51565f), juce::Colour (0xff0092ff) };

    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff36383d));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff252629));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xff252629));

    regularTypeface = qf_embedded_fonts::lato (false, false);
    boldTypeface = qf_embedded_fonts::lato (true, false);
    italicTypeface = qf_embedded_fonts::lato (false, true);
    boldItalicTypeface = qf_embedded_fonts::lato (true, true);
}

QfLookAndFeel::~QfLookAndFeel()
{
    regularTypeface = nullptr;
    boldTypeface = nullptr;
    italicTypeface = nullptr;
    boldItalicTypeface = nullptr;

    // A cached font must not keep a face built from this instance alive; fonts elsewhere resolve afresh.
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr QfLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    switch (font.getStyleFlags())
    {
        case juce::Font::bold:
            return boldTypeface;
        case juce::Font::italic:
            return italicTypeface;
        case juce::Font::bold | juce::Font::italic:
            return boldItalicTypeface;
        default:
            return regularTypeface;
    }
}
