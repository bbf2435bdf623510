#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the editor's children go for a window size and the optional bands shown. The editor is drawn in a space
// 985 units wide; every pixel value is a design length times the scale (width / 985) rounded on its own, so a
// child's edges never drift apart from its neighbours' through a scaled rectangle.
struct EditorFrameLayout
{
    static constexpr int designWidth = 985;
    static constexpr int baseHeight = 545, hintsHeight = 40, snapshotsHeight = 100, analyserHeight = 200;
    static constexpr int minWidth = 492, maxWidth = 1970;

    struct Bands
    {
        bool hints = false, snapshots = false, analyser = false;
    };

    // The design height for the bands shown: 545 to 885.
    static int designHeight (Bands bands) noexcept;

    // A design length in pixels: the single-precision product rounded, halves to the even neighbour.
    static int scaled (float designLength, float scale) noexcept { return juce::roundToInt (designLength * scale); }

    // The resize limits and the aspect ratio the host and the corner obey for a design height.
    static juce::Rectangle<int> sizeLimits (int designHeight) noexcept; // x, y: minimum; w, h: maximum
    static double aspectRatio (int designHeight) noexcept { return (double) ((float) designWidth / (float) designHeight); }

    struct Children
    {
        juce::Rectangle<int> resizeCorner, signature, menuBar, snapshotsBar, metersStrip, masterStrip;
        std::array<juce::Rectangle<int>, 3> sectionButtons; // colour, limiter, clipper
        juce::Rectangle<int> hintBar, pages, analyser;
    };

    // The children's rectangles in an editor of width x height pixels.
    static Children place (int width, int height, Bands bands) noexcept;
};
