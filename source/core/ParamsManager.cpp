#include "ParamsManager.h"

using namespace ParamData;

Varnel2ParamsManager::Varnel2ParamsManager (Varnel2PluginInstance& owner)
    : pluginInstance (owner)
{
    for (int id = 0; id < numAutomatableParams; ++id)
    {
        // The processor base takes ownership when the instance adds it.
        addHostParameter (createHostParameter (id).release());
    }

    for (int id = 0; id < numNonAutomatableParams; ++id)
        addNonAutomatableParam (getInitValueForNonAutomatableParam (id));

    outGainOffsetCopy.store ((double) getNonAutomatableParamValue (ParamData::outGainOffset));
}

Varnel2ParamsManager::~Varnel2ParamsManager() = default;

std::unique_ptr<QfDawParameter> Varnel2ParamsManager::createHostParameter (int id)
{
    const auto& row = automatableRows[id];
    const juce::String name (paramName[id]);
    const auto category = juce::AudioProcessorParameter::genericParameter;
    const auto plainDefault = (float) getDefaultValueForId (id);

    switch (row.kind)
    {
        case ParamKind::boolean:
            return std::make_unique<QfDawParameterBool> (*this, id, name, plainDefault, juce::String(), category);

        case ParamKind::choice:
            return std::make_unique<QfDawParameterChoice> (*this, id, name, getChoicesForId (id), (int) plainDefault, juce::String(), category);

        case ParamKind::continuous:
            break;
    }

    auto parameter = std::make_unique<QfDawParameter> (*this, id, name, getRangeForId (id), plainDefault, juce::String(), category);

    if (id == outputGain)
        installOutputGainText (*parameter);

    return parameter;
}

void Varnel2ParamsManager::installOutputGainText (QfDawParameter& parameter)
{
    const auto range = parameter.getRange();
    const auto offset = [this] { return (double) (float) outGainOffsetCopy.load(); };

    parameter.valueToText = [range, offset] (float normalised)
    {
        const auto v = juce::jlimit (0.0, 1.0, (double) normalised);
        const auto step = range.interval;
        auto x = range.start + v * (range.end - range.start);
        x = std::floor ((x - range.start) / step + 0.5) * step + range.start;
        x = juce::jlimit (range.start, range.end, x);
        return juce::String (x + offset(), 2);
    };

    // Typing the shown text must give back the same value, so the offset comes off again.
    parameter.textToValue = [offset] (const juce::String& text)
    {
        return (float) (QfDawParameter::parsePlainText (text, {}) - offset());
    };
}

void Varnel2ParamsManager::setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value)
{
    if (id == ParamData::outGainOffset)
        outGainOffsetCopy.store ((double) value);

    QfParamsManager::setNonAutomatableParamValue (source, id, std::move (value));
}

juce::NormalisableRange<double> Varnel2ParamsManager::getRangeForId (int id)
{
    if (! juce::isPositiveAndBelow (id, numAutomatableParams))
        return { 0.0, 1.0, 0.0 };

    const auto& row = automatableRows[id];

    if (row.kind == ParamKind::continuous || id == firstColorFreqCh1 || id == secondColorFreqCh1
        || id == firstColorFreqCh2 || id == secondColorFreqCh2)
        return { row.start, row.end, row.step };

    return { 0.0, 1.0, 0.0 };
}

double Varnel2ParamsManager::getDefaultValueForId (int id) const
{
    if (! juce::isPositiveAndBelow (id, numAutomatableParams))
        return 0.0;

    if (id == outputGain)
    {
        // Before NA 9 exists (while the registry is built) it is about to receive its initial value.
        const auto offset = juce::isPositiveAndBelow ((int) ParamData::outGainOffset, getNumNonAutomatableParams())
                                ? (double) getNonAutomatableParamValue (ParamData::outGainOffset)
                                : (double) getInitValueForNonAutomatableParam (ParamData::outGainOffset);
        return (double) -(float) offset;
    }

    return automatableRows[id].defaultValue;
}

juce::StringArray Varnel2ParamsManager::getChoicesForId (int id)
{
    const auto labels = [] (int first, int count)
    {
        juce::StringArray result;
        for (int i = 0; i < count; ++i)
            result.add (naParamName[first + i]);
        return result;
    };

    switch (id)
    {
        case snapshot: return labels (snapshotLabelsStart, numSnapshots);
        case mfFreq: return { "2kHz", "7kHz" };
        case secondColorModeCh1:
        case secondColorModeCh2: return { "EVEN", "ODD" };
        case firstColorFreqCh1:
        case secondColorFreqCh1:
        case firstColorFreqCh2:
        case secondColorFreqCh2: return labels (thirdOctaveLabelsStart, numThirdOctaveBands);
        default: return { "CHOICE 1", "CHOICE 2" };
    }
}

juce::var Varnel2ParamsManager::getInitValueForNonAutomatableParam (int id)
{
    if (! juce::isPositiveAndBelow (id, numNonAutomatableParams))
        return juce::var (-1);

    return nonAutomatableRows[id].initial.toVar();
}
