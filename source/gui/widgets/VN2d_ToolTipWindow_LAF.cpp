#include "VN2d_ToolTipWindow_LAF.h"
#include "VN2d_LAF_Methods.h"

VN2d_ToolTipWindow_LAF::VN2d_ToolTipWindow_LAF (float* pageScale) : scale (pageScale) {}

VN2d_ToolTipWindow_LAF::~VN2d_ToolTipWindow_LAF() = default;

juce::TextLayout VN2d_ToolTipWindow_LAF::layoutTooltipText (const juce::String& text, juce::Colour colour) const
{
    const auto s = currentScale();
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::horizontallyJustified);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, juce::Font (14.0f * s), colour);

    // The framework's balancing keeps the most uneven of the widths it tries, so a tip of two lines could end
    // in one short word. Narrow the width instead while the number of lines stays, for the most even last two.
    const auto maxWidth = (float) juce::roundToInt (400.0f * s);
    juce::TextLayout best;
    best.createLayout (attributed, maxWidth);
    const auto numLines = best.getNumLines();
    if (numLines < 2)
        return best;

    const auto evenness = [] (const juce::TextLayout& layout)
    {
        const auto n = layout.getNumLines();
        const auto a = layout.getLine (n - 1).getLineBoundsX().getLength();
        const auto b = layout.getLine (n - 2).getLineBoundsX().getLength();
        return juce::jmax (a, b) > 0.0f ? juce::jmin (a, b) / juce::jmax (a, b) : 1.0f;
    };

    auto bestEvenness = evenness (best);
    for (auto width = maxWidth - 10.0f; width > maxWidth / 2.0f && bestEvenness < 0.9f; width -= 10.0f)
    {
        juce::TextLayout trial;
        trial.createLayout (attributed, width);
        if (trial.getNumLines() != numLines)
            break;
        if (const auto e = evenness (trial); e > bestEvenness)
        {
            best = trial;
            bestEvenness = e;
        }
    }
    return best;
}

juce::Rectangle<int> VN2d_ToolTipWindow_LAF::getTooltipBounds (const juce::String& tipText, juce::Point<int> mousePos,
                                                                juce::Rectangle<int> parentArea)
{
    const auto s = currentScale();
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);

    const auto pad = juce::roundToInt (20.0f * s);
    const auto w = (int) (layout.getWidth() + (float) pad);
    const auto h = (int) (layout.getHeight() + (float) pad);

    const auto centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const auto centreY = parentArea.getY() + parentArea.getHeight() / 2;

    const auto x = mousePos.x > centreX ? mousePos.x - (w + juce::roundToInt (12.0f * s)) : mousePos.x + juce::roundToInt (24.0f * s);
    const auto y = mousePos.y > centreY ? mousePos.y - (h + juce::roundToInt (6.0f * s)) : mousePos.y + juce::roundToInt (6.0f * s);

    return { juce::jlimit (parentArea.getX(), parentArea.getX() + juce::jmax (0, parentArea.getWidth() - w), x),
             juce::jlimit (parentArea.getY(), parentArea.getY() + juce::jmax (0, parentArea.getHeight() - h), y),
             juce::jmin (w, parentArea.getWidth()),
             juce::jmin (h, parentArea.getHeight()) };
}

void VN2d_ToolTipWindow_LAF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto s = currentScale();
    const auto bounds = juce::Rectangle<int> (width, height).toFloat();
    const auto corner = 5.0f * s;

    g.setColour (VN2d::Colours::background.withAlpha ((juce::uint8) 0xe6));
    g.fillRoundedRectangle (bounds, corner);

    g.setColour (VN2d::Colours::white.withAlpha ((juce::uint8) 0xbf));
    g.drawRoundedRectangle (bounds.reduced (0.5f * s), corner - 0.5f * s, s);

    layoutTooltipText (text, VN2d::Colours::white)
        .draw (g, { 10.0f * s, 10.0f * s, juce::jmax (0.0f, (float) width - 20.0f * s), juce::jmax (0.0f, (float) height - 20.0f * s) });
}
