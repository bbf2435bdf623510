#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Varnel2AudioProcessorEditor;

// The editor's layout values as an editor widget reads them at its own layout: from the first plug-in editor
// among its ancestors, or the defaults when it is not (yet) inside one. Widgets do not listen for changes: the
// editor writes the values before it lays out its children.
struct EditorLayout
{
    float uiScale = 1.0f;
    float cornerRadius = 10.0f;
    float outlineThickness = 1.0f;

    // The first Varnel2AudioProcessorEditor above the component, starting at its parent; null without one.
    static Varnel2AudioProcessorEditor* findEditor (const juce::Component& component);

    static EditorLayout of (const juce::Component& component);
};
