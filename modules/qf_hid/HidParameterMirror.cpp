HidParameterMirror::HidParameterMirror (FrameWriter writer)
    : clock ([] { return juce::Time::getMillisecondCounterHiRes(); }),
      updateFrame (std::move (writer))
{
}

HidParameterMirror::~HidParameterMirror()
{
    cancelPendingUpdate();
}

void HidParameterMirror::setClock (Clock newClock)
{
    if (newClock != nullptr)
        clock = std::move (newClock);
}

void HidParameterMirror::checkAndSendHidChanges (int value)
{
    if (value == noValue || value == unitValue.load())
        return;

    if (const auto inFlight = valueInFlight.load(); inFlight != noValue)
    {
        if (value == inFlight)
        {
            unitValue.store (value);
            valueInFlight.store (noValue);
        }

        // Otherwise a contradiction: the plug-in's value goes out again when its time is up.
        return;
    }

    // The count is read before the waiting value: a change that this read misses is seen by the delivery.
    const auto changes = plugInChanges.load();

    if (valueToSend.load() != noValue)
        return;

    unitValue.store (value);
    receivedValue.store (pack (value, changes));
    triggerAsyncUpdate();
}

bool HidParameterMirror::shouldUpdate (juce::uint8* frame)
{
    if (const auto waiting = valueToSend.exchange (noValue); waiting != noValue)
    {
        send (frame, waiting);
        return true;
    }

    const auto inFlight = valueInFlight.load();

    if (inFlight == noValue || now() < resendDueMs)
        return false;

    // The unit already held the value when it was sent, so no report of it could come.
    if (unitValue.load() == inFlight)
    {
        valueInFlight.store (noValue);
        return false;
    }

    send (frame, inFlight);
    return true;
}

void HidParameterMirror::forcedUpdate (juce::uint8* frame)
{
    auto value = valueToSend.exchange (noValue);

    if (value == noValue)
        value = valueForPush.load();

    if (value != noValue)
        send (frame, value);
}

void HidParameterMirror::send (juce::uint8* frame, int value)
{
    if (updateFrame != nullptr)
        updateFrame (frame, value);

    valueInFlight.store (value);
    resendDueMs = now() + resendIntervalMs;
}

void HidParameterMirror::requestSend (int unitInteger)
{
    if (unitInteger == noValue)
        return;

    valueForPush.store (unitInteger);
    valueToSend.store (unitInteger);
    plugInChanges.fetch_add (1);
}

void HidParameterMirror::noteRegistryValue (int unitInteger)
{
    if (unitInteger != noValue)
        valueForPush.store (unitInteger);
}

bool HidParameterMirror::takeReceivedValue (int& value)
{
    const auto received = receivedValue.load();

    if ((juce::uint32) (received >> 32) != plugInChanges.load())
        return false;

    value = (int) (juce::uint32) received;
    return value != noValue;
}
