/*
 * Exercises the editor shell and its menu bar against a real instance: joining and leaving the
 * instance's command queue, which listener takes which command id, switching the analysis engines
 * and scope off on close, the commands the bar's buttons and menus send, and how connect and
 * disconnect set the connection parameters and timer. Commands sent through the instance are
 * queued and reach listeners only after pumpMessages turns the message loop. The helpers read the
 * command listener list directly, record every scope switch, and give the HID bridge wrapper a
 * frame layer that ignores all traffic.
 */
#include "GuiFixture.h"

#include <hardware/HidBridgeWrapper.h>

using namespace ParamData;

namespace
{
// True when the pointer is in the listener list of the CommandManager base, which the qualified
// name reaches directly, so registration is checked without sending a command.
bool isListening (Varnel2PluginInstance& instance, CommandListener* listener)
{
    return std::find (instance.CommandManager::listeners.begin(), instance.CommandManager::listeners.end(), listener) != instance.CommandManager::listeners.end();
}

// Stands for the clipper page's oscilloscope view.
struct ScopeViewRecorder : QF_OSC_Processor::View
{
    // One entry per call, in order, so a check can demand exactly one switch to off rather than
    // only the last state.
    std::vector<bool> switched;
    void setVisualOn (bool shouldBeOn) override { switched.push_back (shouldBeOn); }
};

// Both callbacks do nothing, so a Varnel2HidBridgeWrapper can be built around it with no unit and
// no traffic.
struct SilentFrameLayer : HidDevice::Listener
{
    void hidDeviceReceiveCallback (const char*, int, char*, int, int&) override {}
    void hidConnectionCallback (bool) override {}
};
} // namespace

using EditorShellTest = GuiFixture;

TEST_F (EditorShellTest, JoinsTheCommandQueueWhileBeingBuiltAndLeavesItWhenDestroyed)
{
    auto& shell = openEditor();
    EXPECT_TRUE (isListening (*instance, &shell));
    EXPECT_TRUE (isListening (*instance, &shell.menuBar));

    // Sent right after construction, as a parked command is: the editor is there to take it.
    EXPECT_EQ (shell.getSignatureText(), Varnel2AudioProcessorEditor::signatureFor (JucePlugin_VersionString));
    // The signature starts as the build's version string; once the queued command is pumped it
    // reads "VARNEL v1.0.0", which shows the fresh editor received it.
    instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::setVersionToInitial));
    pumpMessages();
    EXPECT_EQ (shell.getSignatureText(), "VARNEL v1.0.0");

    // The bar's address is taken first because the shell reference dangles once closeEditor resets
    // the editor.
    auto* bar = &shell.menuBar;
    closeEditor();
    EXPECT_FALSE (isListening (*instance, bar));
    // With the editor gone only the registry is still listening.
    ASSERT_EQ (instance->CommandManager::listeners.size(), 1u);
    EXPECT_EQ (instance->CommandManager::listeners.front(), static_cast<CommandListener*> (&registry));
}

TEST_F (EditorShellTest, EachListenerAnswersOnlyItsOwnCommand)
{
    auto& shell = openEditor();

    struct Case
    {
        const juce::Identifier& id;
        bool editorTakes, menuBarTakes;
    };

    // Only showDeviceSelector is taken by the bar and only setVersionToInitial by the shell; every
    // other id, including one no one knows, gets false from both.
    const Case cases[] = {
        { Ids::qfVarnel2::showDeviceSelector, false, true },
        { Ids::qfVarnel2::copy, false, false },
        { Ids::qfVarnel2::paste, false, false },
        { Ids::qfVarnel2::pasteToAll, false, false },
        { Ids::qfVarnel2::undo, false, false },
        { Ids::qfVarnel2::redo, false, false },
        { Ids::qfVarnel2::resetPreset, false, false },
        { Ids::qfVarnel2::revertHardwareSettings, false, false },
        { Ids::qfVarnel2::resetKMeterClips, false, false },
        { Ids::qfVarnel2::saveHiddenPreset, false, false },
        { Ids::qfVarnel2::loadHiddenPreset, false, false },
        { Ids::qfVarnel2::loadVarnel1Preset, false, false },
        { juce::Identifier ("somethingElse"), false, false },
        { Ids::qfVarnel2::setVersionToInitial, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id.toString());
        QfCommand command (c.id);
        // The signature is checked between the two calls, and setVersionToInitial is the last
        // case, so on every earlier pass it still shows the build version: neither the bar nor an
        // earlier command changed it.
        EXPECT_EQ (shell.menuBar.commandListenerCallback (&command), c.menuBarTakes);
        EXPECT_EQ (shell.getSignatureText(), Varnel2AudioProcessorEditor::signatureFor (JucePlugin_VersionString));
        EXPECT_EQ (shell.commandListenerCallback (&command), c.editorTakes);
    }

    EXPECT_EQ (shell.getSignatureText(), "VARNEL v1.0.0");

    // A null command gets false from both listeners.
    EXPECT_FALSE (shell.commandListenerCallback (nullptr));
    EXPECT_FALSE (shell.menuBar.commandListenerCallback (nullptr));
}

TEST_F (EditorShellTest, ClosingTheEditorSwitchesTheColourAndSideChainEnginesAndTheScopeOff)
{
    ScopeViewRecorder scope;
    // The recording view is installed before the editor opens, so whatever the editor does to the
    // scope goes through it.
    instance->oscProcessor.view = &scope;
    openEditor();

    instance->colourFftProcessor.setActive (true);
    instance->sideChainFftProcessor.setActive (true);
    // Calls made while opening are dropped, so only those made by closing are counted.
    scope.switched.clear();

    closeEditor();
    EXPECT_FALSE (instance->colourFftProcessor.isActive());
    EXPECT_FALSE (instance->sideChainFftProcessor.isActive());
    EXPECT_EQ (scope.switched, std::vector<bool> { false });

    // The pointer to the stack recorder is cleared before the recorder goes out of scope; the
    // second open and close then run with no view at all.
    instance->oscProcessor.view = nullptr;

    // Without a scope view there is nothing to switch, and nothing breaks.
    openEditor();
    closeEditor();
}

TEST_F (EditorShellTest, TheBarsButtonsAndMenusSendTheirCommands)
{
    auto& bar = openEditor().menuBar;
    // The recorder returns true for each command and keeps its id; taken is cleared before every
    // click so each click's output is checked alone.
    CommandRecorder recorder;
    instance->addCommandListener (&recorder);

    const std::pair<int, const juce::Identifier*> buttons[] = {
        { QfMainMenu::undoButton, &Ids::qfVarnel2::undo },   { QfMainMenu::redoButton, &Ids::qfVarnel2::redo },
        { QfMainMenu::copyButton, &Ids::qfVarnel2::copy },   { QfMainMenu::pasteButton, &Ids::qfVarnel2::paste },
        { QfMainMenu::resetButton, &Ids::qfVarnel2::resetPreset },
    };

    for (const auto& [index, id] : buttons)
    {
        SCOPED_TRACE (index);
        recorder.taken.clear();
        // Enabled first because a disabled JUCE button ignores triggerClick, and some of these
        // start disabled.
        bar.buttons[index]->setEnabled (true);
        click (bar.buttons[index]);
        EXPECT_EQ (recorder.taken, std::vector<juce::Identifier> { *id });
    }

    // A right click on "Paste" never pastes: it offers the paste into every snapshot.
    recorder.taken.clear();
    auto& paste = *bar.buttons[QfMainMenu::pasteButton];
    // The flag is set for this one click and reset at once, so the later clicks are plain ones.
    paste.isRightClick = true;
    click (&paste);
    paste.isRightClick = false;
    // The right click opened a popup; it is dismissed and the loop turned twice, so any late
    // command would arrive before the check.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages (2);
    EXPECT_TRUE (recorder.taken.empty());

    // The paste button's menu offers the paste into every snapshot.
    recorder.taken.clear();
    int items = 0;
    // The menu is never shown: its items are walked and each action called directly, as choosing
    // it would do.
    const auto pasteMenu = bar.buildPasteMenu();
    for (juce::PopupMenu::MenuItemIterator it (pasteMenu); it.next();)
    {
        ++items;
        EXPECT_EQ (it.getItem().text, "Paste to all snapshots");
        it.getItem().action();
    }
    pumpMessages();
    EXPECT_EQ (items, 1);
    EXPECT_EQ (recorder.taken, std::vector<juce::Identifier> { Ids::qfVarnel2::pasteToAll });

    const std::pair<int, const juce::Identifier*> menuItems[] = {
        { MenuBar::recallHardwareSettingsItem, &Ids::qfVarnel2::revertHardwareSettings },
        { MenuBar::loadVarnel1SettingsItem, &Ids::qfVarnel2::loadVarnel1Preset },
        { MenuBar::savePresetItem, &Ids::qfVarnel2::saveHiddenPreset },
        { MenuBar::loadPresetItem, &Ids::qfVarnel2::loadHiddenPreset },
        { MenuBar::setVersionItem, &Ids::qfVarnel2::setVersionToInitial },
    };

    const auto idsOf = [] (const juce::PopupMenu& menu)
    {
        std::set<int> ids;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            ids.insert (it.getItem().itemID);
        return ids;
    };
    const auto offered = idsOf (bar.buildMainMenu (false)), offeredWithShift = idsOf (bar.buildMainMenu (true));

    for (const auto& [item, id] : menuItems)
    {
        SCOPED_TRACE (item);
        EXPECT_TRUE (offeredWithShift.count (item));
        // The ids set the split: the recall and legacy load items (15 and 16) lie below
        // savePresetItem (300) and are always offered, while save, load and set version appear
        // only with Shift.
        EXPECT_EQ (offered.count (item), item < MenuBar::savePresetItem ? 1u : 0u) << "the preset items are hidden without Shift";

        recorder.taken.clear();
        // menuClosed gets the chosen id as a popup would return it; the command it sends is
        // queued, hence the pump.
        bar.menuClosed (item);
        pumpMessages();
        EXPECT_EQ (recorder.taken, std::vector<juce::Identifier> { *id });
    }

    recorder.taken.clear();
    // Id 0 is what a JUCE popup returns when dismissed without a choice.
    bar.menuClosed (0);
    pumpMessages();
    EXPECT_TRUE (recorder.taken.empty()) << "a dismissed menu sends nothing";

    instance->removeCommandListener (&recorder);
}

// With no link manager the device selector's actions still set the wish and run or re-arm the check.
TEST_F (EditorShellTest, ConnectAndDisconnectSetTheWishAndRunTheCheck)
{
    auto& bar = openEditor().menuBar;
    const juce::int64 serial = 0x123456789LL; // beyond 32 bits

    // Each pass starts from no wish, serial zero and the given link state, with a fresh wrapper
    // and a stopped timer, so the state afterwards shows only what connectUnit did.
    for (const bool linked : { false, true })
    {
        SCOPED_TRACE (linked ? "NA 0 true" : "NA 0 false");
        registry.setNonAutomatableParamValue (nullptr, shouldBeConnected, false);
        registry.setNonAutomatableParamValue (nullptr, connectedDevSn, (juce::int64) 0);
        registry.setNonAutomatableParamValue (nullptr, isConnected, linked);
        instance->hidBridgeWrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::make_unique<SilentFrameLayer>());
        instance->stopTimer();

        bar.connectUnit (serial);

        // Connecting sets the wish, stores the full 64-bit serial as an int64 var and starts the
        // check at a 1000 ms interval.
        EXPECT_TRUE ((bool) na (shouldBeConnected));
        EXPECT_TRUE (na (connectedDevSn).isInt64());
        EXPECT_EQ ((juce::int64) na (connectedDevSn), serial);
        EXPECT_EQ (instance->hidBridgeWrapper == nullptr, linked) << "a current link is dropped only while one is up";
        EXPECT_TRUE (instance->isTimerRunning());
        EXPECT_EQ (instance->getTimerInterval(), 1000);
    }

    registry.setNonAutomatableParamValue (nullptr, isConnected, false);
    instance->hidBridgeWrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::make_unique<SilentFrameLayer>());
    instance->stopTimer();

    // Disconnecting clears the wish and drops the wrapper although isConnected is false here, and
    // it starts the check again while keeping the serial.
    bar.disconnectUnit();

    EXPECT_FALSE ((bool) na (shouldBeConnected));
    EXPECT_EQ ((juce::int64) na (connectedDevSn), serial) << "the serial stays for the next CONNECT";
    EXPECT_EQ (instance->hidBridgeWrapper, nullptr);
    EXPECT_TRUE (instance->isTimerRunning());
    EXPECT_EQ (instance->getTimerInterval(), 1000);

    // No manager, no units: there is nothing to choose from.
    bar.openDeviceSelector();
    EXPECT_FALSE (bar.isDeviceSelectorShowing());
    EXPECT_FALSE (bar.isUsbButtonBlinking());
}
