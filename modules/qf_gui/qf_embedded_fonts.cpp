namespace qf_embedded_fonts
{
namespace
{
struct FontFile
{
    const char* data;
    int size;
};

// Regular, bold, italic, bold italic: index bold + 2 x italic.
juce::Typeface::Ptr fromFiles (const std::array<FontFile, 4>& files, bool bold, bool italic)
{
    const auto& file = files[(size_t) ((bold ? 1 : 0) + (italic ? 2 : 0))];
    return juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size);
}
} // namespace

juce::Typeface::Ptr lato (bool bold, bool italic)
{
    using namespace FontBinaryData;
    return fromFiles ({ { { LatoRegular_ttf, LatoRegular_ttfSize }, { LatoBold_ttf, LatoBold_ttfSize },
                          { LatoItalic_ttf, LatoItalic_ttfSize }, { LatoBoldItalic_ttf, LatoBoldItalic_ttfSize } } },
                      bold, italic);
}

juce::Typeface::Ptr liberationSans (bool bold, bool italic)
{
    using namespace FontBinaryData;
    return fromFiles ({ { { LiberationSansRegular_ttf, LiberationSansRegular_ttfSize },
                          { LiberationSansBold_ttf, LiberationSansBold_ttfSize },
                          { LiberationSansItalic_ttf, LiberationSansItalic_ttfSize },
                          { LiberationSansBoldItalic_ttf, LiberationSansBoldItalic_ttfSize } } },
                      bold, italic);
}
juce::Typeface::Ptr dejaVuSansCondensedBold()
{
    return juce::Typeface::createSystemTypefaceFor (FontBinaryData::DejaVuSansCondensedBold_ttf,
                                                    (size_t) FontBinaryData::DejaVuSansCondensedBold_ttfSize);
}

juce::Typeface::Ptr latoBlack()
{
    return juce::Typeface::createSystemTypefaceFor (FontBinaryData::LatoBlack_ttf, (size_t) FontBinaryData::LatoBlack_ttfSize);
}

juce::Typeface::Ptr leagueSpartanMedium()
{
    return juce::Typeface::createSystemTypefaceFor (FontBinaryData::LeagueSpartanMedium_otf,
                                                    (size_t) FontBinaryData::LeagueSpartanMedium_otfSize);
}

juce::Typeface::Ptr playBold()
{
    return juce::Typeface::createSystemTypefaceFor (FontBinaryData::PlayBold_ttf, (size_t) FontBinaryData::PlayBold_ttfSize);
}
} // namespace qf_embedded_fonts
