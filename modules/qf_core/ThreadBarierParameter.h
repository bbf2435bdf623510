#pragma once

// Hands one automatable value from any thread to the registry, where it arrives on the message thread as a
// complete gesture with no source. Repeated sets before the delivery coalesce into the latest value; the
// caller decides when a value is worth sending.
class ThreadBarierParameter : private juce::AsyncUpdater
{
public:
    ThreadBarierParameter (QfParamsManager& registry, int id);
    ~ThreadBarierParameter() override;

    // Any thread; never waits longer than the message thread's copy of one float.
    void setParamValue (float plainValue);

    int getParamId() const noexcept { return id; }

private:
    void handleAsyncUpdate() override;

    QfParamsManager& registry;
    const int id;
    qf_lock_byte::Guarded<float> value;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreadBarierParameter)
};
