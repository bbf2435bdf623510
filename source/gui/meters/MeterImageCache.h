#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// A picture of a meter's static part, made at the context's physical pixel scale and made again only when
// what it depends on (its key: size, scale, scale type, length, layout generation) changes, so a frame
// blits it instead of filling gradients or laying out text.
class MeterImageCache
{
public:
    using Key = std::array<float, 8>;

    // The context's physical pixels per logical unit.
    static float physicalScale (juce::Graphics& g) { return g.getInternalContext().getPhysicalPixelScaleFactor(); }

    // The picture for the key; `render` paints it in logical units when it has to be made again.
    // An opaque picture (RGB) blits as a copy, without blending.
    template <typename Render>
    const juce::Image& get (const Key& newKey, int width, int height, float scale, Render&& render,
                            juce::Image::PixelFormat format = juce::Image::ARGB)
    {
        if (! image.isValid() || newKey != key)
        {
            key = newKey;
            image = juce::Image (format, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                                 juce::jmax (1, juce::roundToInt ((float) height * scale)), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            render (g);
        }
        return image;
    }

    // Draws a picture made at `scale` pixel for pixel, limited to a part given in those pixels.
    static void blit (juce::Graphics& g, const juce::Image& picture, float scale, juce::Rectangle<int> part)
    {
        if (part.isEmpty())
            return;

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / scale));
        g.reduceClipRegion (part);
        g.drawImageAt (picture, 0, 0);
    }

    static void blit (juce::Graphics& g, const juce::Image& picture, float scale)
    {
        blit (g, picture, scale, picture.getBounds());
    }

private:
    juce::Image image;
    Key key {};
};
