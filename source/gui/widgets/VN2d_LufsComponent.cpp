#include "VN2d_LufsComponent.h"
#include "VN2d_Enablement.h"
#include "VN2d_WidgetScale.h"

VN2d_LufsComponent::VN2d_LufsComponent (const juce::String& name)
    : juce::Component (name),
      valueColour (VN2_Colours::Main_color),
      topLeftColour (VN2d::Colours::lightGrey),
      bottomLeftColour (VN2d::Colours::lightGrey),
      topRightColour (VN2d::Colours::lightGrey),
      bottomRightColour (VN2d::Colours::lightGrey)
{
    // The frame corner of 12 less the line and the two body insets.
    look.frameCorner = 12.0f;
    look.innerCorner = 11.0f;
    look.bodyCorner[0] = 10.0f;
    look.bodyCorner[1] = 9.0f;
    setOpaque (true);
}

VN2d_LufsComponent::~VN2d_LufsComponent() = default;

void VN2d_LufsComponent::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void VN2d_LufsComponent::enablementChanged()
{
    VN2d_Enablement::show (*this);
}

void VN2d_LufsComponent::resized()
{
    scale = VN2d_WidgetScale::ofLufsMeter (*this);
    const auto W = getWidth();
    const auto H = getHeight();
    look.setScaleAndBounds (scale, W, H);
    valueFontHeight = 55.0f * scale;
    cornerFontHeight = 20.0f * scale;

    const auto a = juce::roundToInt (10.0f * scale);
    const auto c = juce::roundToInt (15.0f * scale);
    const auto d = juce::roundToInt (50.0f * scale);
    const auto m = juce::roundToInt (65.0f * scale);
    const auto e = W / 2 - 2 * c;
    const auto b = juce::roundToInt ((float) (H - m) / 2.0f);
    const auto f = W - e - c;
    const auto gy = H - a - d;

    // A read-out too small for its margins gets empty areas, never negative ones.
    const auto area = [] (int x, int y, int w, int h) { return juce::Rectangle<int> (x, y, juce::jmax (0, w), juce::jmax (0, h)); };
    valueArea = area (a, b, W - 2 * a, m);
    topLeftArea = area (c, a, e, d);
    bottomLeftArea = area (c, gy, e, d);
    topRightArea = area (f, a, e, d);
    bottomRightArea = area (f, gy, e, d);
}

void VN2d_LufsComponent::paint (juce::Graphics& g)
{
    look.drawComponentFrame (g, true);

    g.setFont (g.getCurrentFont().withHeight (cornerFontHeight));
    const auto corner = [&g] (const juce::String& text, juce::Colour colour, juce::Rectangle<int> area,
                              juce::Justification where)
    {
        g.setColour (colour);
        g.drawFittedText (text, area, where, 1, 0.0f);
    };
    corner (topLeftText, topLeftColour, topLeftArea, juce::Justification::topLeft);
    corner (bottomLeftText, bottomLeftColour, bottomLeftArea, juce::Justification::bottomLeft);
    corner (topRightText, topRightColour, topRightArea, juce::Justification::topRight);
    corner (bottomRightText, bottomRightColour, bottomRightArea, juce::Justification::bottomRight);

    g.setFont (g.getCurrentFont().withHeight (valueFontHeight));
    corner (valueText, valueColour, valueArea, juce::Justification::centred);
}
