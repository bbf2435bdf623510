#pragma once

#include <core/ParamsManager.h>
#include <qf_gui/include_qf_gui.h>

class VN2_CanvasButton;

// The glowing drawing of a section button: rendered once into an image at twice the screen resolution (the glow
// takes a margin around the drawing's box) and drawn at half size on every paint, until the scale or the
// drawing changes.
struct SectionPictogram
{
    // The drawing's box in the button, in design units, and the glow's margin around it.
    static constexpr float boxX = 32.0f, boxY = 35.0f, boxWidth = 100.0f, boxHeight = 75.0f, margin = 15.0f;

    // A cleared image for the box and its margin at the scale.
    static juce::Image newImage (float scale);
    // The glow of a drawing at the scale.
    static FigmaShadow glow (juce::Colour colour, float scale);
    // Where the image's top left goes in the button.
    static juce::Point<int> positionFor (float scale);
    // Where a button's power toggle or title goes.
    static juce::Rectangle<int> childBounds (float scale);

    // Renders a drawing fitted into the box as a glowing outline of the main colour.
    void renderOutline (const juce::Path& drawing, juce::Colour glowColour, float scale);

    // Draws the image at half size, at the opacity given.
    void draw (juce::Graphics& g, float opacity) const;

    juce::Point<int> position { 32, 35 };
    juce::Image image;
    bool stale = false;
    int renders = 0;
};

// A section button's own hint: its text in NA 50 while the mouse is over it.
void setSectionHint (VN2_CanvasButton& button, Varnel2ParamsManager& registry, const juce::String& text);

// A power toggle's click: the new state written as one gesture, with the button's listener as source.
void writeSectionPower (Varnel2ParamsManager& registry, QfParamsManager::AutomatableParamListener& source, int id, bool on);
