ThreadBarierNonAutomatableParameter::ThreadBarierNonAutomatableParameter (QfParamsManager& registryIn, int idIn)
    : registry (registryIn),
      id (idIn)
{
}

ThreadBarierNonAutomatableParameter::~ThreadBarierNonAutomatableParameter()
{
    cancelPendingUpdate();
}

void ThreadBarierNonAutomatableParameter::setParamValue (const juce::var& newValue)
{
    // No cancel before the new request: with the framework's updater a cancel followed by a request posts the
    // message again each time, so a fast writer would flood the message queue. A request that is already
    // waiting delivers the newest value anyway.
    value.store (newValue);
    triggerAsyncUpdate();
}

void ThreadBarierNonAutomatableParameter::handleAsyncUpdate()
{
    const auto copy = value.load();

    // Compared at delivery against the registry, so a value that went away and came back writes nothing.
    if (! registry.getNonAutomatableParamValue (id).equals (copy))
        registry.setNonAutomatableParamValue (nullptr, id, copy);
}
