#pragma once

// Hands one automatable value from any thread to the registry, where it arrives on the message thread as a
// complete gesture with no source. Repeated sets before the delivery coalesce into the latest value; the
// caller decides when a value is worth sending.
class ThreadBarierParameter : private juce::AsyncUpdater
{
public:
    ThreadBarierParameter (QfParamsManager& registry, int id);
    ~ThreadBarierParameter() override;

    // Any thread but a real-time one: the delivery is posted to the message thread.
    void setParamValue (float plainValue);

    // A real-time thread: only atomics are written; the value waits for deliverPending on the message thread.
    void setParamValueFromRealtimeThread (float plainValue) noexcept { value.set (plainValue); }

    // Message thread: delivers a value still waiting, as one gesture.
    void deliverPending();

    int getParamId() const noexcept { return id; }

private:
    void handleAsyncUpdate() override;

    QfParamsManager& registry;
    const int id;
    QfPendingValue<float> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadBarierParameter)
};
