#pragma once

#include <gtest/gtest.h>
#include "MessagePump.h"
#include "LinkForTests.h"

#include <core/CommandIds.h>
#include <core/PluginInstance.h>
#include <gui/editor/PluginEditor.h>
#include <gui/meterswindow/VN2_MetersWindow.h>
#include <hardware/HidConnection.h>

// Takes every command before anyone else and keeps its name.
struct CommandRecorder : CommandListener
{
    std::vector<juce::Identifier> taken;

    bool commandListenerCallback (QfCommand* command) override
    {
        taken.push_back (command->id);
        return true;
    }
};

// A real instance with its editor open, the way a host has it.
class GuiFixture : public ::testing::Test
{
protected:
    explicit GuiFixture (LinkForTests::Kind kind = LinkForTests::noManager) : link (kind) {}

    ~GuiFixture() override
    {
        // Kept in the per-user settings file: the next test starts without it.
        if (instance != nullptr)
            registry.setNonAutomatableParamValue (nullptr, ParamData::hintsVisible, false);
        closeEditor();
        instance.reset();
        pumpMessages (2);
    }

    Varnel2AudioProcessorEditor& openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        auto* ours = dynamic_cast<Varnel2AudioProcessorEditor*> (editor.get());
        EXPECT_NE (ours, nullptr);
        return *ours;
    }

    // As the framework's wrapper does it: the instance learns first that its editor goes.
    void closeEditor()
    {
        if (editor != nullptr)
            instance->editorBeingDeleted (editor.get());

        editor.reset();
    }

    // Another instance in the same host takes the unit with this serial through its own connection check.
    bool linkInstanceTo (Varnel2PluginInstance& other, juce::int64 serial)
    {
        auto& otherRegistry = other.varnelParamsManager;
        otherRegistry.setNonAutomatableParamValue (nullptr, ParamData::shouldBeConnected, true);
        otherRegistry.setNonAutomatableParamValue (nullptr, ParamData::connectedDevSn, serial);
        other.timerCallback();
        link.advance (HidManager::serviceIntervalMs);
        return pumpUntil ([&] { return (bool) otherRegistry.getNonAutomatableParamValue (ParamData::isConnected); }, 5000);
    }

    VN2_MetersWindow* metersWindow() const { return dynamic_cast<VN2_MetersWindow*> (instance->metersWindow.getComponent()); }

    juce::var na (int id) const { return registry.getNonAutomatableParamValue (id); }

    LinkForTests link;
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The buttons of a component's subtree that show a text (and, when given, carry a component id).
inline std::vector<juce::Button*> buttonsOf (juce::Component& parent, const juce::String& text, const juce::String& id = {})
{
    std::vector<juce::Button*> found;

    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            if (button->getButtonText() == text && (id.isEmpty() || button->getComponentID() == id))
                found.push_back (button);

        for (auto* inner : buttonsOf (*child, text, id))
            found.push_back (inner);
    }

    return found;
}

// A user's click: delivered on a later turn of the message thread, as a real click would be.
inline void click (juce::Button* button)
{
    ASSERT_NE (button, nullptr);
    button->triggerClick();
    pumpMessages (2);
}
