ThreadBarierParameter::ThreadBarierParameter (QfParamsManager& registryIn, int idIn)
    : registry (registryIn),
      id (idIn)
{
}

ThreadBarierParameter::~ThreadBarierParameter()
{
    cancelPendingUpdate();
}

void ThreadBarierParameter::setParamValue (float plainValue)
{
    value.store (plainValue);
    triggerAsyncUpdate();
}

void ThreadBarierParameter::handleAsyncUpdate()
{
    const auto copy = value.load();
    registry.beginParamGesture (nullptr, id);
    registry.setParamValue (nullptr, id, copy);
    registry.endParamGesture (nullptr, id);
}
