#include "EditorLayout.h"
#include <gui/editor/PluginEditor.h>

Varnel2AudioProcessorEditor* EditorLayout::findEditor (const juce::Component& component)
{
    for (auto* ancestor = component.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* editor = dynamic_cast<Varnel2AudioProcessorEditor*> (ancestor))
            return editor;

    return nullptr;
}

EditorLayout EditorLayout::of (const juce::Component& component)
{
    EditorLayout layout;

    if (auto* editor = findEditor (component))
    {
        // An entry the editor lacks reads as a void value, which is 0.
        const auto read = [editor] (int index) { return (float) (double) editor->getEditorParamValue (index); };
        layout.uiScale = read (Varnel2AudioProcessorEditor::uiScaleParam);
        layout.cornerRadius = read (Varnel2AudioProcessorEditor::cornerRadiusParam);
        layout.outlineThickness = read (Varnel2AudioProcessorEditor::outlineThicknessParam);
    }

    return layout;
}
