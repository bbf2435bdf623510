#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gui/look/Palettes.h>

// The flat, dark look every meters-window widget holds as a member: its scale, frame geometry and text font.
class VN2d_LAF_Methods
{
public:
    float scale = 1.0f;
    float bodyInset[2] { 2.0f, 3.0f }; // released, lit
    float lineThickness = 1.0f;
    float frameCorner = 6.0f;
    float innerCorner = 5.0f;
    float bodyCorner[2] { 4.0f, 3.0f }; // released, lit
    juce::Rectangle<int> contentBounds;
    juce::Rectangle<float> frameBounds;
    juce::Font font;

    void setFont (const float& height);
    void setScaleAndBounds (float newScale, int width, int height);

    void drawComponentFrame (juce::Graphics& g, bool fillBackground) const;
    void paintButton (juce::Graphics& g, bool lit, bool fillBackground) const;

    // Where the body outline of a released or lit button lies.
    juce::Rectangle<float> bodyBounds (bool lit) const;
};
