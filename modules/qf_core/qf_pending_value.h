#pragma once

// A value handed from a real-time thread to the message thread without a lock, an allocation or a system call:
// the writer stores into an atomic and raises a flag; the message thread takes the newest value when it next
// drains. Several sets before a drain give one delivery of the last.
template <typename Value>
class QfPendingValue
{
public:
    static_assert (std::atomic<Value>::is_always_lock_free);

    void set (Value newValue) noexcept
    {
        value.store (newValue, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
    }

    // The newest value when one was set since the last take.
    std::optional<Value> take() noexcept
    {
        if (! pending.exchange (false, std::memory_order_acquire))
            return std::nullopt;

        return value.load (std::memory_order_relaxed);
    }

    // Drops a waiting value: something newer made it stale.
    void discard() noexcept { pending.store (false, std::memory_order_relaxed); }

    bool isPending() const noexcept { return pending.load (std::memory_order_relaxed); }

private:
    std::atomic<Value> value {};
    std::atomic<bool> pending { false };
};

// Calls its drain on the message thread at a steady rate: the road by which values that real-time threads
// left in atomics reach the registry.
class QfMessageThreadDrain : private juce::Timer
{
public:
    static constexpr int intervalMs = 20;

    explicit QfMessageThreadDrain (std::function<void()> drainIn) : drain (std::move (drainIn)) {}
    ~QfMessageThreadDrain() override { stop(); }

    void start() { startTimer (intervalMs); }
    void stop() { stopTimer(); }

    // Tests turn the steady drain by hand.
    void drainNow() { timerCallback(); }

private:
    void timerCallback() override { drain(); }

    std::function<void()> drain;

    JUCE_DECLARE_NON_COPYABLE (QfMessageThreadDrain)
};
