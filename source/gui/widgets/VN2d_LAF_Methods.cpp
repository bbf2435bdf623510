#include "VN2d_LAF_Methods.h"

void VN2d_LAF_Methods::setFont (const float& height)
{
    font = juce::Font ("Helvetica Neue", "Regular", height);
}

void VN2d_LAF_Methods::setScaleAndBounds (float newScale, int width, int height)
{
    scale = newScale;
    contentBounds = { 0, 0, juce::jmax (0, width), juce::jmax (0, height) };
    const auto half = lineThickness * scale * 0.5f;
    frameBounds = contentBounds.toFloat().reduced (half);
}

juce::Rectangle<float> VN2d_LAF_Methods::bodyBounds (bool lit) const
{
    return frameBounds.reduced (bodyInset[lit ? 1 : 0] * scale);
}

void VN2d_LAF_Methods::drawComponentFrame (juce::Graphics& g, bool fillBackground) const
{
    if (fillBackground)
        g.fillAll (VN2d::Colours::background);

    // A frame without area has nothing to stroke, and a gradient over no height has no direction.
    if (frameBounds.isEmpty())
        return;

    const auto t = lineThickness * scale;
    g.setGradientFill (juce::ColourGradient (VN2d::Colours::darkFrame1, 0.0f, frameBounds.getY(),
                                             VN2d::Colours::lightFrame1, 0.0f, frameBounds.getBottom(), false));
    g.drawRoundedRectangle (frameBounds, frameCorner * scale, t);

    const auto inner = frameBounds.reduced (t);
    if (! inner.isEmpty())
    {
        g.setColour (VN2d::Colours::black);
        g.fillRoundedRectangle (inner, innerCorner * scale);
    }
}

void VN2d_LAF_Methods::paintButton (juce::Graphics& g, bool lit, bool fillBackground) const
{
    drawComponentFrame (g, fillBackground);

    const auto body = bodyBounds (lit);
    if (body.isEmpty())
        return;

    const auto t = lineThickness * scale;
    const auto corner = bodyCorner[lit ? 1 : 0] * scale;

    if (lit)
        g.setColour (VN2d::Colours::darkFrame2);
    else
        g.setGradientFill (juce::ColourGradient (VN2d::Colours::lightFrame2, 0.0f, body.getY(),
                                                 VN2d::Colours::darkGrey, 0.0f, body.getBottom(), false));
    g.drawRoundedRectangle (body, corner, t);

    const auto h = t * 0.5f;
    const auto area = body.reduced (h);
    if (area.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient (lit ? VN2d::Colours::darkRed : VN2d::Colours::lightGrey, 0.0f, area.getY(),
                                             lit ? VN2d::Colours::lightRed : VN2d::Colours::darkGrey, 0.0f, area.getBottom(),
                                             false));
    g.fillRoundedRectangle (area, corner - h);
}
