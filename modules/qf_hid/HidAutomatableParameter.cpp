HidAutomatableParameter::HidAutomatableParameter (QfParamsManager& registry, int id, IntToFloat intToFloat,
                                                  FloatToInt floatToInt, FrameWriter writer, juce::Range<float> range)
    : HidParameterMirror (std::move (writer)),
      paramId (id),
      manager (registry),
      hidIntToFloat (std::move (intToFloat)),
      hidFloatToInt (std::move (floatToInt)),
      legalRange (range)
{
}

HidAutomatableParameter::~HidAutomatableParameter()
{
    cancelPendingUpdate();
    // A gesture left open would keep the host recording.
    endGesture();
}

void HidAutomatableParameter::paramValueChanged (int id, float value)
{
    if (id != paramId || value == currentValue)
        return;

    currentValue = value;
    requestSend (hidFloatToInt (value));
}

void HidAutomatableParameter::paramInit (float value)
{
    currentValue = value;
    requestSend (hidFloatToInt (value));
}

void HidAutomatableParameter::handleAsyncUpdate()
{
    int received = 0;

    if (! takeReceivedValue (received))
        return;

    stopTimer();
    const auto nowMs = now();
    auto endDelay = firstGestureEndMs;

    if (gestureActive)
    {
        endDelay = juce::jlimit (minGestureEndMs, maxGestureEndMs, 3.0 * (nowMs - lastUpdateMs));
    }
    else
    {
        gestureActive = true;
        manager.beginParamGesture (this, paramId);
    }

    lastUpdateMs = nowMs;
    gestureEndMs = nowMs + endDelay;
    startTimer ((int) std::ceil (endDelay));

    currentValue = legalRange.clipValue (hidIntToFloat (received));
    noteRegistryValue (hidFloatToInt (currentValue));
    manager.setParamValue (this, paramId, currentValue);
}

void HidAutomatableParameter::timerCallback()
{
    // The framework's timer may run early against the clock; wait out the rest.
    if (const auto remainingMs = gestureEndMs - now(); remainingMs > 0.0)
    {
        startTimer (juce::jmax (1, (int) std::ceil (remainingMs)));
        return;
    }

    endGesture();
}

void HidAutomatableParameter::endGesture()
{
    stopTimer();

    if (gestureActive)
    {
        gestureActive = false;
        manager.endParamGesture (this, paramId);
    }
}
