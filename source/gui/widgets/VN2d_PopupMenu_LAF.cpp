#include "VN2d_PopupMenu_LAF.h"
#include "VN2d_LAF_Methods.h"

VN2d_PopupMenu_LAF::VN2d_PopupMenu_LAF() = default;

VN2d_PopupMenu_LAF::~VN2d_PopupMenu_LAF() = default;

void VN2d_PopupMenu_LAF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto h = (float) height;
    g.setGradientFill (juce::ColourGradient (VN2d::Colours::black, 0.0f, 0.0f, VN2d::Colours::background, 0.0f, h, false));
    g.fillRect (0, 0, width, height);
    g.setGradientFill (juce::ColourGradient (VN2d::Colours::darkFrame1, 0.0f, 0.0f, VN2d::Colours::lightFrame1, 0.0f, h, false));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) width, h), 1.0f);
}

void VN2d_PopupMenu_LAF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool isActive,
                                            bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    // A disabled entry is drawn like the others, but never highlighted.
    if (isActive && isHighlighted)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
        g.fillRect (juce::Rectangle<float> (2.0f, 0.0f, w - 4.0f, h));
    }

    g.setColour (VN2d::Colours::white);
    if (isTicked)
        g.fillEllipse (h / 2.0f - h / 6.0f, h / 2.0f - h / 6.0f, h / 3.0f, h / 3.0f);

    g.setFont (getPopupMenuFont().withHeight (16.5f * scaleFactor));
    g.drawFittedText (text, juce::Rectangle<int> ((int) h, 0, (int) (w - 4.0f - h), (int) h),
                      juce::Justification::centredLeft, 1, 0.0f);
}
