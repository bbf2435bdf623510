QfDawParameterChoice::QfDawParameterChoice (QfParamsManager& registryIn,
                                            int idIn,
                                            const juce::String& nameIn,
                                            juce::StringArray choicesIn,
                                            int defaultIndex,
                                            const juce::String& labelIn,
                                            juce::AudioProcessorParameter::Category categoryIn)
    : QfDawParameter (registryIn,
                      idIn,
                      nameIn,
                      juce::NormalisableRange<double> (0.0, (double) juce::jmax (0, choicesIn.size() - 1), 1.0),
                      (float) defaultIndex,
                      labelIn,
                      categoryIn),
      choices (std::move (choicesIn))
{
}

int QfDawParameterChoice::getNumSteps() const
{
    return choices.size();
}

bool QfDawParameterChoice::isDiscrete() const
{
    return true;
}

juce::String QfDawParameterChoice::getText (float normalised, int) const
{
    const auto index = (int) range.snapToLegalValue (range.convertFrom0to1 ((double) normalised));
    return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
}

float QfDawParameterChoice::getValueForText (const juce::String& text) const
{
    return (float) range.convertTo0to1 ((double) choices.indexOf (text));
}

float QfDawParameterChoice::plainFromHost (float normalised) const
{
    // The host shows the nearest choice, so the registry holds that choice too.
    return (float) range.snapToLegalValue (range.convertFrom0to1 ((double) normalised));
}
