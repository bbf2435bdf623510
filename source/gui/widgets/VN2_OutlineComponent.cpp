#include "VN2_OutlineComponent.h"

#include "EditorLayout.h"

VN2_OutlineComponent::VN2_OutlineComponent (juce::Component& componentToFollow,
                                            std::function<juce::Path()> shapeToStroke)
    : shapeSource (std::move (shapeToStroke)), followed (&componentToFollow)
{
    componentToFollow.addComponentListener (this);
}

VN2_OutlineComponent::~VN2_OutlineComponent()
{
    if (followed != nullptr)
        followed->removeComponentListener (this);
}

void VN2_OutlineComponent::paint (juce::Graphics& g)
{
    g.setColour (isEnabled() ? enabledColour : disabledColour);
    g.fillPath (outlinePath);
}

void VN2_OutlineComponent::resized()
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    thickness = EditorLayout::of (*this).outlineThickness;
    outlinePath = shapeSource ? shapeSource() : juce::Path();

    // Squeeze the shape so the stroke's outer edge lies on the shape's own bounds. A shape without width or
    // height has nothing to squeeze (and would divide by zero): no outline.
    const auto t = juce::jmax (0.0f, thickness);
    const auto bounds = outlinePath.getBounds();
    if (! (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f))
    {
        outlinePath.clear();
        repaint();
        return;
    }

    const auto sx = juce::jmax (0.0f, bounds.getWidth() - t) / bounds.getWidth();
    const auto sy = juce::jmax (0.0f, bounds.getHeight() - t) / bounds.getHeight();
    outlinePath.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                                    .scaled (sx, sy)
                                    .translated (bounds.getX() + t / 2.0f, bounds.getY() + t / 2.0f));

    juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outlinePath, outlinePath, {}, 2.0f);
    repaint();
}

void VN2_OutlineComponent::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    if (wasMoved || wasResized)
        setBounds (component.getBounds());
}
