#include "HidConnection.h"

juce::SingletonHolder<Varnel2HidConnection, juce::CriticalSection, false> Varnel2HidConnection::singletonHolder;

namespace
{
// Guards the count, so that counting down and deleting on the last reference are one step.
juce::CriticalSection& referenceLock()
{
    static juce::CriticalSection lock;
    return lock;
}

// Separate from the count's lock: construction runs under the singleton holder's lock.
juce::CriticalSection& factoryLock()
{
    static juce::CriticalSection lock;
    return lock;
}

Varnel2HidConnection::ManagerFactory& managerFactory()
{
    static Varnel2HidConnection::ManagerFactory factory;
    return factory;
}
} // namespace

Varnel2HidConnection* Varnel2HidConnection::get()
{
    return singletonHolder.get();
}

Varnel2HidConnection::Varnel2HidConnection()
{
    ManagerFactory factory;
    {
        const juce::ScopedLock sl (factoryLock());
        factory = managerFactory();
    }

    manager = factory ? factory() : std::make_unique<Varnel2HidManager>();
}

Varnel2HidConnection::~Varnel2HidConnection()
{
    // Joins the link thread, which closes every unit and tells their listeners.
    manager.reset();
    singletonHolder.clear (this);
}

int Varnel2HidConnection::getReferenceCount() const
{
    const juce::ScopedLock sl (referenceLock());
    return referenceCount;
}

Varnel2HidConnection* Varnel2HidConnection::addReference()
{
    const juce::ScopedLock sl (referenceLock());
    auto* connection = get();

    if (connection != nullptr)
        ++connection->referenceCount;

    return connection;
}

void Varnel2HidConnection::releaseReference()
{
    const juce::ScopedLock sl (referenceLock());
    auto* connection = singletonHolder.instance.load();

    if (connection == nullptr || connection->referenceCount <= 0)
        return;

    if (--connection->referenceCount == 0)
        singletonHolder.deleteInstance();
}

void Varnel2HidConnection::setManagerFactory (ManagerFactory factory)
{
    const juce::ScopedLock sl (factoryLock());
    managerFactory() = std::move (factory);
}
