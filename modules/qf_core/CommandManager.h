#pragma once

// A queue of commands delivered on the message thread, one per turn, in the order sent. Each command goes to
// the listeners from the newest to the oldest until one takes it, and to commandFallback when none does.
// Message thread only.
class CommandManager
{
public:
    CommandManager();
    virtual ~CommandManager();

    // Takes ownership; the command is delivered on a later turn of the message thread.
    void sendCommand (std::unique_ptr<QfCommand> command);
    void sendCommand (QfCommand* command) { sendCommand (std::unique_ptr<QfCommand> (command)); }

    void addCommandListener (CommandListener* listener);
    void removeCommandListener (CommandListener* listener);

    // Receives a command that no listener took; it is deleted on return unless the override keeps it.
    virtual void commandFallback (std::unique_ptr<QfCommand> command);

    int getNumWaitingCommands() const noexcept { return (int) commandQueue.size(); }

    // Registration order, oldest first.
    std::vector<CommandListener*> listeners;

private:
    class CommandAsyncCallback : public juce::AsyncUpdater
    {
    public:
        explicit CommandAsyncCallback (CommandManager& m) : manager (m) {}
        ~CommandAsyncCallback() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { manager.deliverOldestCommand(); }

    private:
        CommandManager& manager;
    };

    void deliverOldestCommand();

    CommandAsyncCallback dispatcher { *this };
    std::deque<std::unique_ptr<QfCommand>> commandQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandManager)
};
