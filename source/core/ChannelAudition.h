#pragma once

#include "ParameterTools.h"

// The monitoring replacement of the output: mid, side, left, right or a mono sum, chosen by NA 32.
class ChannelAudition : public QfParamsManager::NonAutomatableParamListener
{
public:
    explicit ChannelAudition (QfParamsManager& registry);
    ~ChannelAudition() override;

    void nonAutomatableParamValueChanged (int id, juce::var value) override;

    // Audio thread: applies the current audition to channels 0 and 1 in place.
    void process (juce::AudioBuffer<float>& buffer) const noexcept { apply (buffer, auditionId.load()); }

    static void apply (juce::AudioBuffer<float>& buffer, int id) noexcept;

    std::atomic<int> auditionId { 0 };

private:
    QfParamsManager& registry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelAudition)
};
