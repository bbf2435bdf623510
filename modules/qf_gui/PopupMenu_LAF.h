#pragma once

// The look of the editor's popup menus: a dark vertical gradient, grey-white text and a darker gradient bar
// behind the highlighted row. Every other menu metric is the framework's.
class PopupMenu_LAF : public QfLookAndFeel
{
public:
    static constexpr juce::uint32 backgroundTop = 0xff373737, backgroundBottom = 0xff282828,
                                  backgroundOutline = 0x99000000, highlightTop = 0xff414141,
                                  highlightMiddle = 0xff282828, highlightBottom = 0xff1e1e1e,
                                  textColour = 0xffb2b5be, inactiveTextColour = 0x80b2b5be,
                                  separatorColour = 0x4cb2b5be, headerColour = 0xffb2b5be;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
};
