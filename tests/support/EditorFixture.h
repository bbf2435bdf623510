#pragma once

#include "LinkForTests.h"
#include "MessagePump.h"

#include <core/PluginInstance.h>
#include <gui/editor/PluginEditor.h>

// A real instance with its editor open at UI scale s (width 985 x s), holding the widgets under test as editor
// children, so they find the editor and read its layout values as they will in the plug-in. No link thread.
class EditorRig
{
public:
    explicit EditorRig (float uiScale = 1.0f)
    {
        // Kept in the per-user settings file, so another test may have left it on: the rig is the bare design.
        registry.setNonAutomatableParamValue (nullptr, ParamData::hintsVisible, false);
        editorHolder.reset (instance->createEditorIfNeeded());
        editor = dynamic_cast<Varnel2AudioProcessorEditor*> (editorHolder.get());
        jassert (editor != nullptr);

        // A bare surface: the editor's own parts would lie over and under the widgets under test. The corner
        // stays, as its own tests need it.
        for (auto* child : editor->getChildren())
            if (child != &editor->resizeCorner)
                child->setVisible (false);

        setScale (uiScale);
    }

    ~EditorRig()
    {
        widgets.clear();
        instance->editorBeingDeleted (editorHolder.get());
        editorHolder.reset();
        instance.reset();
        pumpMessages (2);
    }

    // Resizes the editor: its layout values and NA 31 follow, then its children are laid out.
    void setScale (float uiScale)
    {
        scale = uiScale;
        editor->setSize (juce::roundToInt ((float) Varnel2AudioProcessorEditor::designWidth * scale),
                         juce::roundToInt ((float) Varnel2AudioProcessorEditor::designHeight * scale));
    }

    // Design-size coordinates at the present scale.
    juce::Rectangle<int> scaled (juce::Rectangle<float> design) const
    {
        return (design * scale).toNearestInt();
    }

    // A widget owned by the rig, made visible inside the editor at design bounds times the scale.
    template <typename Widget, typename... Args>
    Widget& make (juce::Rectangle<float> designBounds, Args&&... args)
    {
        auto owned = std::make_unique<Widget> (std::forward<Args> (args)...);
        auto& widget = *owned;
        widgets.push_back (std::move (owned));
        hold (widget, designBounds);
        return widget;
    }

    // A widget owned by the test (it must go before the rig), placed the same way.
    void hold (juce::Component& widget, juce::Rectangle<float> designBounds)
    {
        editor->addAndMakeVisible (widget);
        widget.setBounds (scaled (designBounds));
    }

    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    Varnel2AudioProcessorEditor* editor = nullptr;
    float scale = 1.0f;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editorHolder;
    std::vector<std::unique_ptr<juce::Component>> widgets;
};
