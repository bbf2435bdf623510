#pragma once

#include <qf_gui/include_qf_gui.h>

// The meter-type menu of the meters window: a dark list with a white dot for the current type.
class VN2d_PopupMenu_LAF : public QfLookAndFeel
{
public:
    VN2d_PopupMenu_LAF();
    ~VN2d_PopupMenu_LAF() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    float scaleFactor = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VN2d_PopupMenu_LAF)
};
