#pragma once

#include "Gallery.h"

#include <ComponentRender.h>
#include <EditorFixture.h>
#include <gui/editor/EditorFrameLayout.h>
#include <gui/look/Palettes.h>

namespace qf_gallery
{
// Where the editor places its pages at the design size, without the optional bands.
inline const juce::Rectangle<float> editorPageArea = EditorFrameLayout::place (EditorFrameLayout::designWidth,
                                                                               EditorFrameLayout::baseHeight, {})
                                                         .pages.toFloat();

// A page as the editor shows it: the editor's own picture of the page's area (design units) and a margin of its
// background around it, at 1x and 2x. Each picture is probed: every pixel opaque, as the editor's background lies
// behind the page, and the margin the editor's background alone but for the page's own shading, so no second page
// or stray part reaches into it.
inline void saveEditorSheet (Output& out, const juce::String& name, EditorRig& rig, juce::Rectangle<float> pageArea)
{
    constexpr float margin = 20.0f;
    // The page's own soft shading reaches a few levels into the margin.
    constexpr int shadingTolerance = 12;
    pumpMessages (2);
    const auto around = rig.scaled (pageArea.expanded (margin)).getIntersection (rig.editor->getLocalBounds());
    const auto page = rig.scaled (pageArea);

    for (const auto scale : { 1.0f, 2.0f })
    {
        // Twice: the first picture lets the controls choose their shading as they paint.
        rig.editor->createComponentSnapshot (around, true, scale);
        const auto image = rig.editor->createComponentSnapshot (around, true, scale);
        const auto fileName = name + "@" + juce::String ((int) scale) + "x";
        out.saveImage (fileName, image);

        int seeThrough = 0, strayInMargin = 0;
        juce::String firstStray;
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto colour = pixels.getPixelColour (x, y);
                seeThrough += colour.isOpaque() ? 0 : 1;
                // Editor coordinates of the pixel's centre; the page's own edge pixels are left out.
                const juce::Point<float> at { (float) around.getX() + ((float) x + 0.5f) / scale,
                                              (float) around.getY() + ((float) y + 0.5f) / scale };
                const auto inMargin = ! page.toFloat().expanded (1.0f).contains (at);
                if (inMargin && ! qf_test::coloursNear (colour, VN2_Colours::Background, shadingTolerance))
                    if (strayInMargin++ == 0)
                        firstStray = colour.toDisplayString (true) + " at " + at.toString();
            }

        out.check (seeThrough == 0, fileName + ": " + juce::String (seeThrough) + " pixels see through");
        out.check (strayInMargin == 0, fileName + ": " + juce::String (strayInMargin)
                                           + " pixels of the margin are not the editor's background, the first "
                                           + firstStray);
    }
}
} // namespace qf_gallery
