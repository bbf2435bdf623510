#include "SoftClipAnimPict.h"

#include "ClipperCurves.h"

#include <gui/look/Palettes.h>

SoftClipAnimPict::SoftClipAnimPict()
{
    curves = { ClipperCurves::sine(), ClipperCurves::saturatedSine (trimProportion) };
}

void SoftClipAnimPict::handleAsyncUpdate()
{
    curves = { ClipperCurves::sine(), ClipperCurves::saturatedSine (trimProportion) };
    rebuilt();
}

void SoftClipAnimPict::paint (juce::Graphics& g)
{
    const auto toPixels = paintAxis (g, 0.5f);

    if (saturationMode == plain)
    {
        strokeCurve (g, curves[0], toPixels, VN2_Colours::Main_color_dark, 2.0f * scale);
        return;
    }

    strokeCurve (g, curves[0], toPixels, VN2_Colours::Main_color_dark, scale);
    strokeCurve (g, curves[1], toPixels, VN2_Colours::Main_color, 2.0f * scale);
}
