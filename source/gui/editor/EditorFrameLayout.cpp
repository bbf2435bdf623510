/*
 * Turns the bands shown into a design height, that height into host resize limits, and a window
 * size into each child's pixel rectangle. place scales every design length by width / 985 through
 * scaled, and moves everything under the menu bar down by the scaled snapshots band when it is
 * shown.
 */
#include "EditorFrameLayout.h"

int EditorFrameLayout::designHeight (Bands bands) noexcept
{
    return baseHeight + (bands.hints ? hintsHeight : 0) + (bands.snapshots ? snapshotsHeight : 0)
         + (bands.analyser ? analyserHeight : 0);
}

juce::Rectangle<int> EditorFrameLayout::sizeLimits (int h) noexcept
{
    // Heights run from half to twice the design height; design heights here are all odd, so the
    // minimum starts at .5 before rounding, e.g. 545 gives 272.5.
    return { minWidth, juce::roundToInt ((double) h / 2.0), maxWidth, 2 * h };
}

EditorFrameLayout::Children EditorFrameLayout::place (int W, int H, Bands bands) noexcept
{
    const auto s = (float) W / (float) designWidth;
    const auto R = [s] (float k) { return scaled (k, s); };
    const auto S = bands.snapshots ? R (100.0f) : 0;

    Children c;
    c.resizeCorner = { W - R (20.0f), H - R (20.0f), R (20.0f), R (20.0f) };
    c.signature = { R (20.0f), R (469.0f) + S, R (180.0f), R (58.0f) };
    c.menuBar = { 0, 0, W, R (25.0f) };
    c.snapshotsBar = { 0, R (25.0f), W, S };
    c.metersStrip = { R (20.0f), R (45.0f) + S, R (180.0f), R (410.0f) };
    c.masterStrip = { R (220.0f), R (45.0f) + S, R (191.0f), R (115.0f) };

    const float buttonX[] = { 445.0f, 625.0f, 805.0f };
    for (size_t i = 0; i < c.sectionButtons.size(); ++i)
        c.sectionButtons[i] = { R (buttonX[i]), R (45.0f) + S, R (161.0f), R (115.0f) };

    c.hintBar = { 0, H - R (40.0f), W, R (40.0f) };
    c.pages = { R (220.0f), R (180.0f) + S, R (746.0f), R (345.0f) };
    // With hints shown the analyser sits directly above the hint bar, otherwise on the bottom
    // edge.
    c.analyser = { 0, H - R (200.0f) - (bands.hints ? c.hintBar.getHeight() : 0), W, R (200.0f) };
    return c;
}
