#include "VN2d_TextFit.h"

namespace VN2d_TextFit
{
void fitLabelFont (VN2d_LAF_Methods& look, float s, int width, int height, const juce::String& text)
{
    const auto fit = juce::roundToInt ((float) width - 14.0f * s);
    if (fit <= 0 || height <= 0 || text.isEmpty())
        return;

    look.setFont (labelDesignHeight * s);

    // Heights are counted in whole steps, so the k-th try is exactly s × (19.6 - 0.1 k).
    for (int k = 1; fit < look.font.getStringWidth (text); ++k)
    {
        const auto next = s * (labelDesignHeight - 0.1f * (float) k);
        if (next < 1.0f)
            return;
        look.setFont (next);
    }
}

void paintFramedLabel (juce::Graphics& g, const VN2d_LAF_Methods& look, const juce::String& text)
{
    look.drawComponentFrame (g, true);
    g.setColour (VN2d::Colours::white);
    g.setFont (look.font);
    g.drawFittedText (text, look.contentBounds, juce::Justification::centred, 2, 0.0f);
}
} // namespace VN2d_TextFit
