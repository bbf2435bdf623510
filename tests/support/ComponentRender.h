#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qf_test
{
// Paints a component and its children into an ARGB image at the given scale, without a window.
inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

// Two colours within a tolerance in every channel, alpha included.
inline bool coloursNear (juce::Colour a, juce::Colour b, int tolerance)
{
    const auto near = [tolerance] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= tolerance; };
    return near (a.getAlpha(), b.getAlpha()) && near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
        && near (a.getBlue(), b.getBlue());
}

// A rendered picture probed in the component's own coordinates (logical pixels), whatever the scale.
struct Rendering
{
    juce::Image image;
    float scale = 1.0f;
    // The point of the component's coordinates at the picture's top left.
    juce::Point<int> origin;

    bool isValid() const { return image.isValid(); }

    // The image pixel that covers a point of the component.
    juce::Point<int> pixelAt (float x, float y) const
    {
        return { (int) std::floor (((double) x - origin.x) * scale), (int) std::floor (((double) y - origin.y) * scale) };
    }

    // The colour of the pixel covering a point; transparent black outside the picture.
    juce::Colour at (float x, float y) const
    {
        const auto p = pixelAt (x, y);
        if (! image.getBounds().contains (p))
            return {};
        return image.getPixelAt (p.x, p.y);
    }

    juce::Colour at (juce::Point<float> p) const { return at (p.x, p.y); }

    // The smallest rectangle (component coordinates) holding every pixel inside `area` that is ink.
    // Empty when there is none.
    juce::Rectangle<float> inkBounds (juce::Rectangle<float> area, const std::function<bool (juce::Colour)>& isInk) const
    {
        const auto first = pixelAt (area.getX(), area.getY());
        const auto last = pixelAt (area.getRight(), area.getBottom());
        int left = std::numeric_limits<int>::max(), top = left, right = std::numeric_limits<int>::min(), bottom = right;

        for (int y = juce::jmax (0, first.y); y < juce::jmin (image.getHeight(), last.y); ++y)
            for (int x = juce::jmax (0, first.x); x < juce::jmin (image.getWidth(), last.x); ++x)
                if (isInk (image.getPixelAt (x, y)))
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x + 1);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y + 1);
                }

        if (right < left)
            return {};

        return juce::Rectangle<float>::leftTopRightBottom ((float) left / scale, (float) top / scale, (float) right / scale,
                                                          (float) bottom / scale)
            + origin.toFloat();
    }

    // Ink = anything further than `tolerance` from the background.
    juce::Rectangle<float> inkBounds (juce::Rectangle<float> area, juce::Colour background, int tolerance = 24) const
    {
        return inkBounds (area, [background, tolerance] (juce::Colour c) { return ! coloursNear (c, background, tolerance); });
    }

    // How much ink there is: the summed distance from the background over the pixels inside `area`.
    double inkAmount (juce::Rectangle<float> area, juce::Colour background) const
    {
        const auto first = pixelAt (area.getX(), area.getY());
        const auto last = pixelAt (area.getRight(), area.getBottom());
        double sum = 0.0;

        for (int y = juce::jmax (0, first.y); y < juce::jmin (image.getHeight(), last.y); ++y)
            for (int x = juce::jmax (0, first.x); x < juce::jmin (image.getWidth(), last.x); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                sum += std::abs ((int) c.getRed() - (int) background.getRed()) + std::abs ((int) c.getGreen() - (int) background.getGreen())
                     + std::abs ((int) c.getBlue() - (int) background.getBlue());
            }

        return sum / (double) (scale * scale);
    }
};

// The component alone.
inline Rendering render (juce::Component& component, float scale = 1.0f)
{
    return { renderComponent (component, scale), scale, {} };
}

// The parent's picture over the component's area grown by `margin`: siblings that overlap it (shading, outlines)
// are in the picture, as on screen. Probes still take the component's own coordinates.
inline Rendering renderInParent (juce::Component& component, float scale = 1.0f, int margin = 0)
{
    auto* parent = component.getParentComponent();
    if (parent == nullptr)
        return render (component, scale);

    const auto area = component.getBounds().expanded (margin).getIntersection (parent->getLocalBounds());
    return { parent->createComponentSnapshot (area, true, scale), scale, area.getPosition() - component.getPosition() };
}
} // namespace qf_test
