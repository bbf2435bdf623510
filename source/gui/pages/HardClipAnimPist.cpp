#include "HardClipAnimPist.h"

#include "ClipperCurves.h"

#include <gui/look/Palettes.h>

HardClipAnimPist::HardClipAnimPist()
{
    buildCurves();
}

void HardClipAnimPist::buildCurves()
{
    curves = { hard ? ClipperCurves::trimmedSine (trimProportion) : ClipperCurves::sine(),
               ClipperCurves::saturatedSine (trimProportion),
               ClipperCurves::clippedSine (trimProportion, saturationMode) };
}

void HardClipAnimPist::handleAsyncUpdate()
{
    buildCurves();
    rebuilt();
}

void HardClipAnimPist::paint (juce::Graphics& g)
{
    const auto toPixels = paintAxis (g, 0.5f);
    const auto& input = saturationMode == plain ? curves[0] : curves[1];

    if (hard)
    {
        strokeCurve (g, input, toPixels, VN2_Colours::Main_color_dark, scale);
        strokeCurve (g, curves[2], toPixels, VN2_Colours::Main_color, 2.0f * scale);
        return;
    }

    strokeCurve (g, input, toPixels, VN2_Colours::Main_color_dark, 2.0f * scale);
}
