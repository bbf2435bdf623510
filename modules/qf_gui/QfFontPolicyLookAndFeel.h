#pragma once

// Our stand-in for the platform's font substitution. The framework resolves every font made from a name through
// its default look-and-feel; on Linux a family the machine lacks comes back as a face-less typeface with no
// descent, so text sits low and loses its descenders. This look sends the default sans-serif and
// "Helvetica Neue" to the embedded Liberation Sans (same metrics as Helvetica and Arial) by the font's bold and
// italic flags; every other name resolves as the framework does. Colours are the framework's V4 ones.
// Installed by QfFontPolicy, never by hand.
class QfFontPolicyLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr const char* helveticaNeue = "Helvetica Neue";

    QfFontPolicyLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // Whether a font names a family this policy answers for.
    static bool isSubstituted (const juce::Font& font);

    juce::Typeface::Ptr getEmbeddedFace (bool bold, bool italic) const;

private:
    // Regular, bold, italic, bold italic.
    std::array<juce::Typeface::Ptr, 4> faces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfFontPolicyLookAndFeel)
};
