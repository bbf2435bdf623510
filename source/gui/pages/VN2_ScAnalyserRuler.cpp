/*
 * Builds the side-chain chart's frequency-mark path: ticks for 20, 200, 2k and 7k Hz placed
 * logarithmically across the ruler, each with its label above, all sized from a bold font scaled
 * by the ruler's scale.
 */
#include "VN2_ScAnalyserRuler.h"

#include <gui/look/Palettes.h>

VN2_ScAnalyserRuler::VN2_ScAnalyserRuler()
{
    specialColour = VN2_Colours::Main_color;
}

float VN2_ScAnalyserRuler::xOf (float hz) const
{
    // With range 10 to 20000 Hz and width 1000, 200 Hz lands at log10(20)/log10(2000)·1000 ≈ 394.
    return std::log10 (hz / minFrequency) / (std::log10 (maxFrequency / minFrequency) / rulerWidth);
}

void VN2_ScAnalyserRuler::updateSpecialPath (juce::Path& path)
{
    path.clear();
    const juce::Font font (juce::jlimit (0.1f, 10000.0f, 10.0f * scale), juce::Font::bold);
    const auto fh = font.getHeight();
    const auto mid = rulerHeight / 2.0f;

    const std::pair<float, const char*> marks[] = { { 20.0f, "20" }, { 200.0f, "200" }, { 2000.0f, "2k" }, { 7000.0f, "7k" } };
    for (auto [hz, text] : marks)
    {
        const auto x = xOf (hz);
        path.addRectangle (x - 0.0375f * fh, mid, 0.075f * fh, 0.3f * fh);
        qf_path_helpers::addTextToPath (path, font, text, x - 1.25f * fh, mid - 1.2f * fh, 2.5f * fh, 1.2f * fh,
                                        juce::Justification::centredTop, 1, 1.0f, false);
    }
}
