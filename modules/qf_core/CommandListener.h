#pragma once

class QfCommand;

// Offered each command of a CommandManager, newest listener first. Returns true when it handled the command;
// the command is only lent for the call.
class CommandListener
{
public:
    virtual ~CommandListener() = default;
    virtual bool commandListenerCallback (QfCommand* command) = 0;
};
