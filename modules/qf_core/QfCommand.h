#pragma once

// An action that is not a parameter value, named by an identifier. Senders create it and hand its ownership to
// a CommandManager, which offers it to its listeners on the message thread.
class QfCommand
{
public:
    explicit QfCommand (const juce::Identifier& commandId) : id (commandId) {}
    virtual ~QfCommand() = default;

    const juce::Identifier id;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QfCommand)
};
