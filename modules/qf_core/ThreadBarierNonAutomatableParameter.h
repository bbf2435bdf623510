#pragma once

// Hands one non-automatable value from any thread to the registry on the message thread. Only the last value
// set before the delivery counts, and it is written only when it differs from what the registry then holds
// (compared the way juce::var::equals converts types, so int 1 equals true and 1.0).
//
// The audio thread may hand over numbers and booleans only: those copy without allocating.
class ThreadBarierNonAutomatableParameter : private juce::AsyncUpdater
{
public:
    ThreadBarierNonAutomatableParameter (QfParamsManager& registry, int id);
    ~ThreadBarierNonAutomatableParameter() override;

    void setParamValue (const juce::var& newValue);

    // Delivers a value that is still waiting at once (message thread), for a reader that cannot wait a turn.
    void deliverNow() { handleUpdateNowIfNeeded(); }

    int getParamId() const noexcept { return id; }

private:
    void handleAsyncUpdate() override;

    QfParamsManager& registry;
    const int id;
    qf_lock_byte::Guarded<juce::var> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadBarierNonAutomatableParameter)
};
