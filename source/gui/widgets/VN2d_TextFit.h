#pragma once

#include "VN2d_LAF_Methods.h"

// The label of the frame-only text buttons: fitted to their width, drawn in the middle of their frame.
namespace VN2d_TextFit
{
constexpr float labelDesignHeight = 19.6f;

// Lowers the font in steps of 0.1 × s from 19.6 × s until the label fits W - 14 s. A label that no height of
// at least 1 px fits keeps the last height tried. A button too narrow or flat for text, or an empty label,
// leaves the font alone.
void fitLabelFont (VN2d_LAF_Methods& look, float s, int width, int height, const juce::String& text);

void paintFramedLabel (juce::Graphics& g, const VN2d_LAF_Methods& look, const juce::String& text);
} // namespace VN2d_TextFit
