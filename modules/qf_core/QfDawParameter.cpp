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
      value ((float) range.convertTo0to1 (range.snapToLegalValue ((double) plainDefault))),
      defaultValue (value.load()),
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

void QfDawParameter::paramValueChanged (int, float plainValue)
{
    const auto normalised = (float) range.convertTo0to1 (range.snapToLegalValue ((double) plainValue));
    // The registry's write is newer than a host value still waiting: that one must not overwrite it later.
    hostValuePending.store (false);
    // Stored first, so the framework's setValue call from setValueNotifyingHost finds no change.
    value.store (normalised);

    if (registry.isHostLinkOpen())
        setValueNotifyingHost (normalised);
}

void QfDawParameter::paramGestureChanged (int, bool starting)
{
    if (! registry.isHostLinkOpen())
        return;

    if (starting)
        beginChangeGesture();
    else
        endChangeGesture();
}
