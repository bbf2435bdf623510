#pragma once

#include "HidManager.h"

// The process-wide owner of the link manager, shared by every plug-in instance in the host. The first
// reference creates it and starts the link thread; dropping the last one deletes it, which stops the thread
// and closes every unit.
class Varnel2HidConnection
{
public:
    using ManagerFactory = std::function<std::unique_ptr<Varnel2HidManager>()>;

    // Creates the singleton on first use; null when called from inside its own construction.
    static Varnel2HidConnection* get();

    // One count per living plug-in instance. addReference returns the singleton it counted on (or null).
    static Varnel2HidConnection* addReference();
    static void releaseReference();

    // Builds managers on another backend (tests); null returns to the system's HID stack.
    static void setManagerFactory (ManagerFactory);

    Varnel2HidConnection();
    ~Varnel2HidConnection();

    int getReferenceCount() const;

    std::unique_ptr<Varnel2HidManager> manager;

private:
    int referenceCount = 0;

    static juce::SingletonHolder<Varnel2HidConnection, juce::CriticalSection, false> singletonHolder;

    JUCE_DECLARE_NON_COPYABLE (Varnel2HidConnection)
};
