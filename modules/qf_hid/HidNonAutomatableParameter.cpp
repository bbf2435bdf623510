HidNonAutomatableParameter::HidNonAutomatableParameter (QfParamsManager& registry, int id, IntToVar intToVar,
                                                        VarToInt varToInt, FrameWriter writer, juce::Range<double> range)
    : HidParameterMirror (std::move (writer)),
      paramId (id),
      manager (registry),
      hidIntToFloat ([intToVar] (int n) { return (float) (double) intToVar (n); }),
      hidFloatToInt ([varToInt] (float value) { return varToInt (juce::var ((double) value)); }),
      legalRange (range)
{
}

HidNonAutomatableParameter::~HidNonAutomatableParameter()
{
    cancelPendingUpdate();
}

void HidNonAutomatableParameter::nonAutomatableParamValueChanged (int id, juce::var value)
{
    if (id != paramId || (value.hasSameTypeAs (currentValue) && value == currentValue))
        return;

    currentValue = value;
    requestSend (hidFloatToInt ((float) (double) value));
}

void HidNonAutomatableParameter::paramInit (const juce::var& value)
{
    currentValue = value;
    requestSend (hidFloatToInt ((float) (double) value));
}

void HidNonAutomatableParameter::handleAsyncUpdate()
{
    int received = 0;

    if (! takeReceivedValue (received))
        return;

    const auto value = legalRange.clipValue ((double) hidIntToFloat (received));
    currentValue = value;
    noteRegistryValue (hidFloatToInt ((float) value));
    manager.setNonAutomatableParamValue (this, paramId, currentValue);
}
