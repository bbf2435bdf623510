#pragma once

#include <GuiTestKit.h>

#include <gui/editor/PluginEditor.h>

// Small helpers of the editor-control tests.
namespace control_probes
{
// A point well inside a filled path (its four neighbours at `margin` inside too); the path's centre if none.
inline juce::Point<float> deepInside (const juce::Path& path, float margin = 0.75f)
{
    const auto b = path.getBounds();
    for (float y = b.getY(); y <= b.getBottom(); y += 0.25f)
        for (float x = b.getX(); x <= b.getRight(); x += 0.25f)
            if (path.contains (x, y) && path.contains (x - margin, y) && path.contains (x + margin, y)
                && path.contains (x, y - margin) && path.contains (x, y + margin))
                return { x, y };
    return b.getCentre();
}

// The corners of a polygon path, in order.
inline std::vector<juce::Point<float>> corners (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.push_back ({ it.x1, it.y1 });
    return points;
}

// What a colour at some opacity looks like over a background.
inline juce::Colour over (juce::Colour background, juce::Colour colour, float opacity = 1.0f)
{
    return background.overlaidWith (colour.withMultipliedAlpha (opacity));
}

// Hears the editor's params.
struct EditorParamLog : QfPluginEditor::EditorParamListener
{
    EditorParamLog (QfPluginEditor& e, int id) : editor (e), param (id) { editor.addEditorParamListener (this, param); }
    ~EditorParamLog() override { editor.removeEditorParamListener (this, param); }
    void editorParamValueChanged (int, juce::var value) override { heard.push_back ((bool) value); }

    QfPluginEditor& editor;
    int param;
    std::vector<bool> heard;
};
} // namespace control_probes
