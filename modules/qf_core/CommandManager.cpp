CommandManager::CommandManager() = default;

CommandManager::~CommandManager()
{
    // Waiting commands are dropped unseen.
    dispatcher.cancelPendingUpdate();
    commandQueue.clear();
}

void CommandManager::sendCommand (std::unique_ptr<QfCommand> command)
{
    if (command == nullptr)
        return;

    commandQueue.push_back (std::move (command));
    dispatcher.triggerAsyncUpdate();
}

void CommandManager::addCommandListener (CommandListener* listener)
{
    if (listener != nullptr)
        qf_listener_list::appendOnce (listeners, listener);
}

void CommandManager::removeCommandListener (CommandListener* listener)
{
    qf_listener_list::removeAll (listeners, listener);
}

void CommandManager::commandFallback (std::unique_ptr<QfCommand>) {}

void CommandManager::deliverOldestCommand()
{
    if (commandQueue.empty())
        return;

    auto command = std::move (commandQueue.front());
    commandQueue.pop_front();

    // A listener may add or remove listeners from its call-back: walk a copy, and skip those removed meanwhile.
    const auto snapshot = listeners;
    bool handled = false;

    for (auto it = snapshot.rbegin(); it != snapshot.rend() && ! handled; ++it)
        if (std::find (listeners.begin(), listeners.end(), *it) != listeners.end())
            handled = (*it)->commandListenerCallback (command.get());

    if (! handled)
        commandFallback (std::move (command));

    // One command per turn: the next waits for a later turn, behind whatever the handlers posted.
    if (! commandQueue.empty())
        dispatcher.triggerAsyncUpdate();
}
