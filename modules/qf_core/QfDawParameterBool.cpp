QfDawParameterBool::QfDawParameterBool (QfParamsManager& registryIn,
                                        int idIn,
                                        const juce::String& nameIn,
                                        float plainDefault,
                                        const juce::String& labelIn,
                                        juce::AudioProcessorParameter::Category categoryIn)
    : QfDawParameterChoice (registryIn,
                            idIn,
                            nameIn,
                            juce::StringArray { "OFF", "ON" },
                            plainDefault > 0.5f ? 1 : 0,
                            labelIn,
                            categoryIn)
{
}

bool QfDawParameterBool::isBoolean() const
{
    return true;
}
