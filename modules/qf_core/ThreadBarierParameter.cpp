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
    value.set (plainValue);
    triggerAsyncUpdate();
}

void ThreadBarierParameter::handleAsyncUpdate()
{
    deliverPending();
}

void ThreadBarierParameter::deliverPending()
{
    const auto copy = value.take();

    if (! copy.has_value())
        return;

    registry.beginParamGesture (nullptr, id);
    registry.setParamValue (nullptr, id, *copy);
    registry.endParamGesture (nullptr, id);
}
