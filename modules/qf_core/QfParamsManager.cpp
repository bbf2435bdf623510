using qf_listener_list::appendOnce;
using qf_listener_list::removeAll;

QfParamsManager::~QfParamsManager()
{
    while (! nonAutomatable.empty())
        nonAutomatable.pop_back();

    while (! automatable.empty())
        automatable.pop_back();
}

void QfParamsManager::addHostParameter (juce::AudioProcessorParameter* parameter)
{
    if (parameter == nullptr)
        return;

    auto record = std::make_unique<AutomatableParameter>();
    record->hostParameter = parameter;
    record->id = getNumAutomatableParams();

    if (auto* daw = dynamic_cast<QfDawParameter*> (parameter))
        record->value = daw->getPlainValue();

    if (auto* listener = dynamic_cast<AutomatableParamListener*> (parameter))
        record->listeners.push_back (listener);

    automatable.push_back (std::move (record));
}

void QfParamsManager::addNonAutomatableParam (const juce::var& initialValue)
{
    auto record = std::make_unique<NonAutomatableParamData>();
    record->value = initialValue;
    nonAutomatable.push_back (std::move (record));
}

void QfParamsManager::addParamListener (AutomatableParamListener* listener, int id, ListenerInitState init)
{
    if (listener == nullptr || ! isAutomatableId (id))
        return;

    appendOnce (automatable[(size_t) id]->listeners, listener);

    if (init == initialCallback)
        listener->paramValueChanged (nullptr, id, automatable[(size_t) id]->value);
}

void QfParamsManager::removeParamListener (AutomatableParamListener* listener, int id)
{
    if (isAutomatableId (id))
        removeAll (automatable[(size_t) id]->listeners, listener);
}

void QfParamsManager::addNonAutomatableParamListener (NonAutomatableParamListener* listener, int id, ListenerInitState init)
{
    if (listener == nullptr || ! isNonAutomatableId (id))
        return;

    appendOnce (nonAutomatable[(size_t) id]->listeners, listener);

    if (init == initialCallback)
        listener->nonAutomatableParamValueChanged (id, nonAutomatable[(size_t) id]->value);
}

void QfParamsManager::removeNonAutomatableParamListener (NonAutomatableParamListener* listener, int id)
{
    if (isNonAutomatableId (id))
        removeAll (nonAutomatable[(size_t) id]->listeners, listener);
}

void QfParamsManager::setParamValue (AutomatableParamListener* source, int id, float value)
{
    if (! isAutomatableId (id))
        return;

    auto& record = *automatable[(size_t) id];
    record.value = value;

    // The length is read afresh each step: a listener added during the pass is called in it, and a nested
    // write of the same id hands its newer value to the listeners that follow.
    for (size_t i = 0; i < record.listeners.size(); ++i)
        record.listeners[i]->paramValueChanged (source, id, record.value);
}

void QfParamsManager::beginParamGesture (AutomatableParamListener* source, int id)
{
    if (! isAutomatableId (id))
        return;

    auto& record = *automatable[(size_t) id];

    if (record.gestureDepth++ == 0)
        for (size_t i = 0; i < record.listeners.size(); ++i)
            record.listeners[i]->paramGestureChanged (source, id, true);
}

void QfParamsManager::endParamGesture (AutomatableParamListener* source, int id)
{
    if (! isAutomatableId (id))
        return;

    auto& record = *automatable[(size_t) id];

    // A stray end must not leave the depth negative, or every later gesture on this id would go unheard.
    if (record.gestureDepth == 0)
        return;

    if (--record.gestureDepth == 0)
        for (size_t i = 0; i < record.listeners.size(); ++i)
            record.listeners[i]->paramGestureChanged (source, id, false);
}

void QfParamsManager::setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value)
{
    if (! isNonAutomatableId (id))
        return;

    auto& record = *nonAutomatable[(size_t) id];
    record.value = std::move (value);

    for (size_t i = 0; i < record.listeners.size(); ++i)
        if (record.listeners[i] != source)
            record.listeners[i]->nonAutomatableParamValueChanged (id, record.value);
}

float QfParamsManager::getParamValue (int id) const
{
    return isAutomatableId (id) ? automatable[(size_t) id]->value : 0.0f;
}

juce::var QfParamsManager::getNonAutomatableParamValue (int id) const
{
    return isNonAutomatableId (id) ? nonAutomatable[(size_t) id]->value : juce::var (-1);
}

int QfParamsManager::getGestureDepth (int id) const
{
    return isAutomatableId (id) ? automatable[(size_t) id]->gestureDepth : 0;
}

void QfParamsManager::deliverPendingHostValues()
{
    for (auto& record : automatable)
        if (auto* daw = dynamic_cast<QfDawParameter*> (record->hostParameter))
            daw->deliverPendingValue();
}

juce::AudioProcessorParameter* QfParamsManager::getHostParameter (int id) const
{
    return isAutomatableId (id) ? automatable[(size_t) id]->hostParameter : nullptr;
}

bool QfParamsManager::isParamListener (const AutomatableParamListener* listener, int id) const
{
    if (! isAutomatableId (id))
        return false;
    const auto& list = automatable[(size_t) id]->listeners;
    return std::find (list.begin(), list.end(), listener) != list.end();
}

bool QfParamsManager::isNonAutomatableParamListener (const NonAutomatableParamListener* listener, int id) const
{
    if (! isNonAutomatableId (id))
        return false;
    const auto& list = nonAutomatable[(size_t) id]->listeners;
    return std::find (list.begin(), list.end(), listener) != list.end();
}
