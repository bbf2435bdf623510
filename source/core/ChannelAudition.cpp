#include "ChannelAudition.h"

ChannelAudition::ChannelAudition (QfParamsManager& registryIn)
    : registry (registryIn)
{
    registry.addNonAutomatableParamListener (this, ParamData::auditionId, QfParamsManager::noInitialCallback);
}

ChannelAudition::~ChannelAudition()
{
    registry.removeNonAutomatableParamListener (this, ParamData::auditionId);
}

void ChannelAudition::nonAutomatableParamValueChanged (int, juce::var value)
{
    auditionId.store ((int) value);
}

void ChannelAudition::apply (juce::AudioBuffer<float>& buffer, int id) noexcept
{
    const int n = buffer.getNumSamples();
    if (n <= 0 || buffer.getNumChannels() < 2)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    switch (id)
    {
        case 1:
        case 4:
            for (int i = 0; i < n; ++i)
                left[i] = right[i] = (left[i] + right[i]) * 0.5f;
            break;
        case 2: juce::FloatVectorOperations::clear (right, n); break;
        case 3: juce::FloatVectorOperations::clear (left, n); break;
        case 5:
            for (int i = 0; i < n; ++i)
                left[i] = right[i] = (left[i] - right[i]) * 0.5f;
            break;
        case 6: juce::FloatVectorOperations::copy (right, left, n); break;
        case 7: juce::FloatVectorOperations::copy (left, right, n); break;
        default: break;
    }
}
