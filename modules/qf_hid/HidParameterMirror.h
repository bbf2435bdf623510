#pragma once

// What the mirror of a control and the mirror of a setting share: one value that lives both in the registry and
// in the unit, and the hand-over between the message thread (plug-in changes, deliveries to the registry) and
// the link thread (decoded frames, replies).
//
// A plug-in value is converted to the unit's integer, waits for the next reply, then stays in flight until the
// unit reports it; after resendIntervalMs without that report it goes out again. While the plug-in has a value
// waiting or in flight, the unit's differing values are not passed on: the plug-in wins, so the registry and
// the unit cannot settle apart. A value from the unit is passed to the registry on the message thread, unless the
// plug-in changed the value after the unit's one was read.
class HidParameterMirror : public HwParameter,
                           public juce::AsyncUpdater
{
public:
    // Milliseconds of a monotonic clock, read on both threads.
    using Clock = std::function<double()>;
    using FrameWriter = std::function<void (juce::uint8* frame, int unitValue)>;

    // Outside every field's range: no value.
    static constexpr int noValue = std::numeric_limits<int>::min();
    static constexpr double resendIntervalMs = 1000.0;

    ~HidParameterMirror() override;

    // Before the link runs; the default is the framework's high-resolution millisecond counter.
    void setClock (Clock newClock);

    // Link thread, for every frame whose controls are decoded, with the field's unit integer.
    void checkAndSendHidChanges (int value);
    // Link thread: writes a waiting value, or a send the unit has not confirmed in time, into the reply frame.
    // True when it wrote.
    bool shouldUpdate (juce::uint8* frame);
    // Link thread: writes the plug-in's value into the reply whatever is waiting (the full push).
    void forcedUpdate (juce::uint8* frame);

    // For the frame layer and tests.
    bool needsSend() const noexcept { return valueToSend.load() != noValue; }
    int getValueInFlight() const noexcept { return valueInFlight.load(); }
    int getUnitValue() const noexcept { return unitValue.load(); }

protected:
    explicit HidParameterMirror (FrameWriter writer);

    double now() const { return clock(); }

    // Message thread: the plug-in's value changed; its unit integer goes out with the next reply.
    void requestSend (int unitInteger);
    // Message thread: the registry took a value from the unit; this is its unit integer for a full push.
    void noteRegistryValue (int unitInteger);
    // Message thread: the unit's latest change, unless the plug-in has changed the value since.
    bool takeReceivedValue (int& value);

private:
    void send (juce::uint8* frame, int value);

    static juce::uint64 pack (int value, juce::uint32 epoch) noexcept
    {
        return ((juce::uint64) epoch << 32) | (juce::uint32) value;
    }

    Clock clock;
    const FrameWriter updateFrame;

    // Written on the message thread.
    std::atomic<int> valueToSend { noValue };  // waiting for the next reply
    std::atomic<int> valueForPush { noValue }; // the unit integer of what the registry holds
    std::atomic<juce::uint32> plugInChanges { 0 };

    // Written on the link thread.
    std::atomic<int> unitValue { noValue };
    std::atomic<int> valueInFlight { noValue };
    std::atomic<juce::uint64> receivedValue { pack (noValue, 0) }; // with the plug-in change count it was read under
    double resendDueMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE (HidParameterMirror)
};
