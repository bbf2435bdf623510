#include "VN2_ChButton.h"

namespace
{
// A circular arc as straight segments every 0.05 rad, ending exactly on the end angle; angles run clockwise
// from 12 o'clock. The start point is expected to be where the path already is.
void arcTo (juce::Path& p, juce::Point<float> centre, float r, float from, float to)
{
    const auto at = [centre, r] (float a) { return juce::Point<float> (centre.x + r * std::sin (a), centre.y - r * std::cos (a)); };
    const auto step = to > from ? 0.05f : -0.05f;

    for (auto a = from + step; to > from ? a < to : a > to; a += step)
        p.lineTo (at (a));
    p.lineTo (at (to));
}
} // namespace

VN2_ChButton::VN2_ChButton (ChannelId id) : VN2_Button (VN2_Pictograms::none, channelText (id)), channelId (id)
{
}

juce::String VN2_ChButton::channelText (ChannelId id)
{
    switch (id)
    {
        case L: return "L";
        case R: return "R";
        case MID: return "MID";
        case SIDE: return "SIDE";
        case MONO: return "MONO";
        default: return {};
    }
}

void VN2_ChButton::resized()
{
    VN2_Button::resized();

    // MONO has the round end of "R" and sits last in the row: its label moves off the round end.
    if (channelId == MONO)
    {
        const auto m = juce::roundToInt (2.5f * scale);
        textArea = { juce::roundToInt (11.0f * scale), m, juce::roundToInt ((float) getWidth() - 13.5f * scale),
                     getHeight() - 2 * m };
    }
}

juce::Path VN2_ChButton::getComponentShape() const
{
    const auto w = (float) getWidth(), h = (float) getHeight(), r = h / 2.0f;
    const auto pi = juce::MathConstants<float>::pi;
    juce::Path p;

    switch (channelId)
    {
        case L:
        case MID:
            p.startNewSubPath (w, h);
            p.lineTo (r, h);
            if (r > 0.0f)
                arcTo (p, { r, r }, r, pi, 2.0f * pi);
            p.lineTo (w, 0.0f);
            p.closeSubPath();
            break;
        case R:
        case SIDE:
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (w - r, 0.0f);
            if (r > 0.0f)
                arcTo (p, { w - r, r }, r, 0.0f, pi);
            p.lineTo (0.0f, h);
            p.closeSubPath();
            break;
        case MONO:
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (0.0f, h);
            p.lineTo (w - r, h);
            if (r > 0.0f)
                arcTo (p, { w - r, r }, r, pi, 0.0f);
            p.closeSubPath();
            break;
        default:
            break;
    }

    return p;
}
