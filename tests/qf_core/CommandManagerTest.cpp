#include <gtest/gtest.h>
#include "MessagePump.h"
#include <qf_core/include_qf_core.h>

namespace
{
// Counts its deletions, so tests can see who owned it last.
struct CountedCommand : QfCommand
{
    CountedCommand (const char* name, int& deletionsIn) : QfCommand (juce::Identifier (name)), deletions (deletionsIn) {}
    ~CountedCommand() override { ++deletions; }
    int& deletions;
};

// Takes the commands whose names it knows and logs every offer.
struct LoggingListener : CommandListener
{
    LoggingListener (std::string tagIn, std::vector<std::string>& logIn, std::set<std::string> takesIn = {})
        : tag (std::move (tagIn)), log (logIn), takes (std::move (takesIn))
    {
    }

    bool commandListenerCallback (QfCommand* command) override
    {
        log.push_back (tag + ":" + command->id.toString().toStdString());
        if (onOffer)
            onOffer (command);
        return takes.count (command->id.toString().toStdString()) > 0;
    }

    std::string tag;
    std::vector<std::string>& log;
    std::set<std::string> takes;
    std::function<void (QfCommand*)> onOffer;
};

struct TestManager : CommandManager
{
    explicit TestManager (std::vector<std::string>& logIn) : log (logIn) {}

    void commandFallback (std::unique_ptr<QfCommand> command) override
    {
        log.push_back ("fallback:" + command->id.toString().toStdString());
        if (keepInFallback)
            kept = std::move (command);
    }

    std::vector<std::string>& log;
    bool keepInFallback = false;
    std::unique_ptr<QfCommand> kept;
};

class CommandManagerTest : public ::testing::Test
{
protected:
    std::vector<std::string> log;
    TestManager manager { log };
    int deletions = 0;

    void send (const char* name) { manager.sendCommand (std::make_unique<CountedCommand> (name, deletions)); }
};
} // namespace

TEST_F (CommandManagerTest, NewestListenerFirstUntilOneTakesIt)
{
    LoggingListener registry ("registry", log, { "undo" }), editor ("editor", log, { "showDeviceSelector" }), menu ("menu", log);
    manager.addCommandListener (&registry);
    manager.addCommandListener (&editor);
    manager.addCommandListener (&menu);
    manager.addCommandListener (&editor); // no second entry

    send ("undo");
    send ("showDeviceSelector");
    send ("paste");
    EXPECT_TRUE (log.empty()) << "nothing is delivered synchronously";
    pumpMessages();

    EXPECT_EQ (log, (std::vector<std::string> { "menu:undo", "editor:undo", "registry:undo",
                                                "menu:showDeviceSelector", "editor:showDeviceSelector",
                                                "menu:paste", "editor:paste", "registry:paste", "fallback:paste" }));
    EXPECT_EQ (deletions, 3);
    EXPECT_EQ (manager.getNumWaitingCommands(), 0);
}

TEST_F (CommandManagerTest, OneCommandPerTurnInTheOrderSent)
{
    LoggingListener listener ("l", log);
    // A message posted while the first command is handled runs before the second command: separate turns.
    listener.onOffer = [this] (QfCommand* c)
    {
        if (c->id == juce::Identifier ("first"))
            juce::MessageManager::callAsync ([this] { log.push_back ("between"); });
    };
    manager.addCommandListener (&listener);

    send ("first");
    send ("second");
    pumpMessages();

    EXPECT_EQ (log, (std::vector<std::string> { "l:first", "fallback:first", "between", "l:second", "fallback:second" }));
}

TEST_F (CommandManagerTest, CommandSentFromAHandlerWaitsBehindTheQueued)
{
    LoggingListener listener ("l", log, { "a", "b", "c" });
    listener.onOffer = [this] (QfCommand* c)
    {
        if (c->id == juce::Identifier ("a"))
            send ("c");
    };
    manager.addCommandListener (&listener);

    send ("a");
    send ("b");
    pumpMessages();
    EXPECT_EQ (log, (std::vector<std::string> { "l:a", "l:b", "l:c" }));
}

TEST_F (CommandManagerTest, FallbackMayKeepTheCommand)
{
    manager.keepInFallback = true;
    send ("showDeviceSelector");
    pumpMessages();

    ASSERT_NE (manager.kept, nullptr);
    EXPECT_EQ (deletions, 0);
    EXPECT_EQ (log, (std::vector<std::string> { "fallback:showDeviceSelector" }));
    manager.kept.reset();
    EXPECT_EQ (deletions, 1);
}

TEST_F (CommandManagerTest, ListenersChangedFromInsideACallback)
{
    LoggingListener oldest ("oldest", log), middle ("middle", log), newest ("newest", log), newcomer ("newcomer", log);
    manager.addCommandListener (&oldest);
    manager.addCommandListener (&middle);
    manager.addCommandListener (&newest);

    // The newest removes the middle one and itself and adds a newcomer: the middle one is skipped, the newcomer
    // waits for the next command.
    newest.onOffer = [&] (QfCommand*)
    {
        manager.removeCommandListener (&middle);
        manager.removeCommandListener (&newest);
        manager.addCommandListener (&newcomer);
    };

    send ("x");
    send ("y");
    pumpMessages();

    EXPECT_EQ (log, (std::vector<std::string> { "newest:x", "oldest:x", "fallback:x", "newcomer:y", "oldest:y", "fallback:y" }));
    EXPECT_EQ (manager.listeners, (std::vector<CommandListener*> { &oldest, &newcomer }));
}

TEST_F (CommandManagerTest, DestroyingTheManagerDropsWaitingCommandsUnseen)
{
    LoggingListener listener ("l", log);
    {
        TestManager doomed (log);
        doomed.addCommandListener (&listener);
        doomed.sendCommand (std::make_unique<CountedCommand> ("a", deletions));
        doomed.sendCommand (new CountedCommand ("b", deletions));
        EXPECT_EQ (doomed.getNumWaitingCommands(), 2);
    }

    EXPECT_EQ (deletions, 2);
    pumpMessages (2);
    EXPECT_TRUE (log.empty());
}
