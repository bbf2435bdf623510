QfFontPolicyLookAndFeel::QfFontPolicyLookAndFeel()
    : faces { qf_embedded_fonts::liberationSans (false, false), qf_embedded_fonts::liberationSans (true, false),
              qf_embedded_fonts::liberationSans (false, true), qf_embedded_fonts::liberationSans (true, true) }
{
}

bool QfFontPolicyLookAndFeel::isSubstituted (const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    return name == juce::Font::getDefaultSansSerifFontName() || name == helveticaNeue;
}

juce::Typeface::Ptr QfFontPolicyLookAndFeel::getEmbeddedFace (bool bold, bool italic) const
{
    return faces[(size_t) ((bold ? 1 : 0) + (italic ? 2 : 0))];
}

juce::Typeface::Ptr QfFontPolicyLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (isSubstituted (font))
        if (auto face = getEmbeddedFace (font.isBold(), font.isItalic()))
            return face;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}
