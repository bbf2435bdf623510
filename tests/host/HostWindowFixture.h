#pragma once

#include "HostSession.h"
#include "support/MessagePump.h"
#include "support/XServerDriver.h"

#include <qf_gui/include_qf_gui.h>

// The built bundle prepared in a host, its editor in a host window on the X server, and a user at the pointer.
class HostWindowFixture : public ::testing::Test
{
protected:
    void createPlugin()
    {
        ASSERT_TRUE (x.isReady()) << "needs an X server with XTest";
        plugin = host.create();
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (48000.0, 512);
    }

    juce::AudioProcessorEditor& openEditor()
    {
        editor.reset (plugin->createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        editor->setTopLeftPosition (origin);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages();
        return *editor;
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        // The framework's embedding of the plug-in's window answers a window change on a later turn, holding a
        // plain pointer to itself: every such answer is let through while the embedding still lives.
        editor->setVisible (false);
        for (int i = 0; i < 3; ++i)
        {
            x.sync();
            pumpMessages (4);
        }

        plugin->editorBeingDeleted (editor.get());
        editor.reset();
        pumpMessages (2);
    }

    // The pointer arrives first, as a hand's would, then presses.
    void clickOnScreen (juce::Point<int> p)
    {
        x.moveTo (p + juce::Point<int> (2, 2));
        pumpMessages (4);
        x.click (p);
        pumpMessages (4);
    }

    // The plug-in repaints on its own turns: the screen is read until it shows what is expected, or the time
    // is up (the last reading is returned either way). A slow paint is no fault, hence the hang guard.
    template <typename Shows>
    juce::Image grabShowing (juce::Rectangle<int> area, Shows&& shows, int ms = hangGuardMs)
    {
        juce::Image shot;
        pumpUntil ([&]
        {
            x.sync();
            shot = x.grab (area);
            return shot.isValid() && shows (shot);
        }, ms);
        return shot;
    }

    // Where the product's bar puts the settings button, right of the analyser toggle, and the toggles' width.
    static int settingsButtonX (juce::Rectangle<int> bar)
    {
        QfMainMenu kit;
        kit.setBounds (bar.withZeroOrigin());
        const auto resetRight = kit.buttons[QfMainMenu::resetButton]->getRight();
        return resetRight + (kit.buttons[QfMainMenu::usbButton]->getX() - resetRight) / 2;
    }

    static int toggleWidth (juce::Rectangle<int> bar) { return juce::roundToInt (1.3f * (float) bar.getHeight()); }

    XServerDriver x;
    PluginHost host;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    const juce::Point<int> origin { 40, 40 };
};
