#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's small drawings, shared by the pill and HUD buttons, and the box (in the 985-wide design space)
// each is fitted into. The drawings' own coordinates do not matter: they are always fitted.
namespace VN2_Pictograms
{
enum PictName : int
{
    none = 0,
    engage = 1,
    info = 2,
    midSide = 3,
    link = 4,
    oddColor = 5,
    evenColor = 6,
    limiterCanvas = 7,
    clipperCanvasThinPart = 8
};

// The design box of a pictogram; empty for none and evenColor (which has none), and for any other value.
juce::Rectangle<float> designBox (PictName name);

// 1 to 4 are filled shapes, 5 to 8 open strokes; all use the non-zero rule.
juce::Path engagePathData();
juce::Path infoPathData();
juce::Path midSidePathData();
juce::Path linkPathData();
juce::Path oddColorPictogramPathData();
juce::Path evenColorPictogramPathData();
juce::Path limiterCanvasPathData();
juce::Path clipperCanvasThinPartPathData();

// The drawing of a name; empty for none and for values outside 1 to 8.
juce::Path load (PictName name);
} // namespace VN2_Pictograms
