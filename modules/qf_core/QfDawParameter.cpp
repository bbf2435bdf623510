QfDawParameter::QfDawParameter (QfParamsManager& registryIn,
                                int idIn,
                                const juce::String& nameIn,
                                juce::NormalisableRange<double> rangeIn,
                                float plainDefault,
                                const juce::String& labelIn,
                                juce::AudioProcessorParameter::Category categoryIn)
    : juce::AudioProcessorParameter (1),
      registry (registryIn),
      id (idIn),
      range (rangeIn),
      // The host starts at the registry's own value, which may lie between the steps it is told of: a host write
      // of the nearest step is then a change that reaches the registry.
      value ((float) range.convertTo0to1 ((double) plainDefault)),
      defaultValue ((float) range.convertTo0to1 (range.snapToLegalValue ((double) plainDefault))),
      name (nameIn),
      label (labelIn),
      category (categoryIn)
{
}

QfDawParameter::~QfDawParameter() = default;

float QfDawParameter::getValue() const
{
    return value.load();
}

void QfDawParameter::setValue (float newValue)
{
    // A host may send anything; a non-finite value would poison every later conversion.
    if (! std::isfinite (newValue))
        return;

    // A host value that arrived while the registry's was on its way to the host must not be overwritten by it.
    if (const auto sender = sendingThread.load(); sender != nullptr && sender == juce::Thread::getCurrentThreadId()
                                                  && newValue == sendingValue.load())
        return;

    newValue = juce::jlimit (0.0f, 1.0f, newValue);

    if (value.exchange (newValue) == newValue)
        return;

    // Hosts automate from their audio thread: only an atomic flag is raised, which the instance's drain takes
    // on the message thread. Posting a message would lock the message queue and write to a socket, and even
    // asking whether this is the message thread takes a lock.
    hostValuePending.store (true);
}

float QfDawParameter::getDefaultValue() const
{
    return defaultValue;
}

juce::String QfDawParameter::getName (int) const
{
    return name;
}

juce::String QfDawParameter::getLabel() const
{
    return label;
}

juce::String QfDawParameter::getText (float normalised, int) const
{
    if (valueToText)
        return valueToText (normalised);

    return juce::String ((float) range.snapToLegalValue (range.convertFrom0to1 ((double) normalised)), 2);
}

double QfDawParameter::parsePlainText (const juce::String& textIn, const juce::String& labelIn)
{
    auto text = textIn.trimStart();

    if (text.endsWith (labelIn))
        text = text.dropLastCharacters (labelIn.length());

    while (text.startsWithChar ('+'))
        text = text.substring (1).trimStart();

    return text.initialSectionContainingOnly ("0123456789.,-").replaceCharacter (',', '.').getDoubleValue();
}

float QfDawParameter::getValueForText (const juce::String& text) const
{
    const double plain = textToValue ? (double) textToValue (text) : parsePlainText (text, label);
    return (float) range.convertTo0to1 ((double) (float) plain);
}

juce::AudioProcessorParameter::Category QfDawParameter::getCategory() const
{
    return category;
}

float QfDawParameter::getPlainValue() const
{
    return (float) range.convertFrom0to1 ((double) value.load());
}

float QfDawParameter::plainFromHost (float normalised) const
{
    return (float) range.convertFrom0to1 ((double) normalised);
}

void QfDawParameter::deliverPendingValue()
{
    if (hostValuePending.exchange (false))
        registry.setParamValue (this, id, plainFromHost (value.load()));
}

namespace
{
bool onMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}
} // namespace

void QfDawParameter::paramValueChanged (int, float plainValue)
{
    const auto normalised = (float) range.convertTo0to1 ((double) plainValue);
    // The registry's write is newer than a host value still waiting: that one must not overwrite it later.
    hostValuePending.store (false);
    value.store (normalised);

    // Only the listeners hear it: the framework's setValue would overwrite a host value that arrived meanwhile.
    if (! sendToHost (normalised))
        hostStale.store (true);
}

void QfDawParameter::paramGestureChanged (int, bool starting)
{
    // The framework drops a gesture made off its message thread: one the host never saw begin must not end.
    if (! onMessageThread() || hostGestureOpen.load() == starting)
        return;

    if (notifyHost ([this, starting] { starting ? beginChangeGesture() : endChangeGesture(); }))
        hostGestureOpen.store (starting);
}

void QfDawParameter::hostLinkOpened()
{
    const auto inGesture = registry.getGestureDepth (id) > 0;

    if (! hostStale.load() && hostGestureOpen.load() == inGesture)
        return;

    if (! hostGestureOpen.load() && notifyHost ([this] { beginChangeGesture(); }))
        hostGestureOpen.store (true);

    // A host value still on its way to the registry is newer than what the host missed.
    const auto missed = (float) range.convertTo0to1 ((double) registry.getParamValue (id));
    if (hostStale.load() && (hostValuePending.load() || sendToHost (missed)))
        hostStale.store (false);

    if (! inGesture && hostGestureOpen.load() && notifyHost ([this] { endChangeGesture(); }))
        hostGestureOpen.store (false);
}

void QfDawParameter::hostLinkClosing()
{
    if (hostGestureOpen.load() && notifyHost ([this] { endChangeGesture(); }))
        hostGestureOpen.store (false);
}

bool QfDawParameter::sendToHost (float normalised)
{
    sendingValue.store (normalised);
    sendingThread.store (juce::Thread::getCurrentThreadId());
    const juce::ScopeGuard sent { [this] { sendingThread.store (nullptr); } };
    return notifyHost ([this, normalised] { sendValueChangedMessageToListeners (normalised); });
}

template <typename Call>
bool QfDawParameter::notifyHost (Call&& call)
{
    // Checked at each call: a host's main thread may close the link while a message of ours is part-way.
    if (! registry.isHostLinkOpen())
        return false;

    // A throw from the host or the framework must not leave through our message: the framework's message thread
    // would end with it, silently, for every instance in the process.
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        juce::Logger::writeToLog ("QF Varnel 2: the host threw while hearing parameter " + juce::String (id) + ": " + e.what());
    }
    catch (...)
    {
        juce::Logger::writeToLog ("QF Varnel 2: the host threw while hearing parameter " + juce::String (id));
    }

    return true;
}
