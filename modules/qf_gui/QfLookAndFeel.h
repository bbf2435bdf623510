#pragma once

// The kit's base look: the framework's dark scheme with the menu-bar colours, three colours for popup menus and
// text buttons, and the embedded Lato faces chosen by a font's bold and italic flags alone (an underlined font
// gets the regular face). The editor holds one and sets it on itself; the popup-menu looks derive from it.
// Never the framework's default: fonts made from a name resolve through the font policy instead.
class QfLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QfLookAndFeel();
    ~QfLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    MainMenuColours mainMenuColours;

private:
    juce::Typeface::Ptr regularTypeface, boldTypeface, italicTypeface, boldItalicTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfLookAndFeel)
};
