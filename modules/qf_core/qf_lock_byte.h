#pragma once

// The lock byte of the cross-thread setters: it guards only the copy of one value, so a writer on the audio or
// link thread never waits longer than the other side's copy.
namespace qf_lock_byte
{
using Flag = std::atomic<std::uint8_t>;

inline void acquire (Flag& flag) noexcept
{
    for (;;)
    {
        std::uint8_t expected = 0;

        if (flag.compare_exchange_weak (expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return;

        while (flag.load (std::memory_order_relaxed) != 0)
        {
            // spin: the holder only copies one value
        }
    }
}

inline void release (Flag& flag) noexcept
{
    flag.store (0, std::memory_order_release);
}

struct ScopedHold
{
    explicit ScopedHold (Flag& f) noexcept : flag (f) { acquire (flag); }
    ~ScopedHold() { release (flag); }

    Flag& flag;

    JUCE_DECLARE_NON_COPYABLE (ScopedHold)
};

// One value behind a lock byte, copied whole on either side.
template <typename Value>
class Guarded
{
public:
    void store (Value newValue)
    {
        {
            const ScopedHold hold (lockFlag);
            std::swap (value, newValue);
        }
        // The previous value is released here, outside the lock: dropping the last reference to a string frees it.
    }

    Value load() const
    {
        const ScopedHold hold (lockFlag);
        return value;
    }

private:
    mutable Flag lockFlag { 0 };
    Value value {};
};
} // namespace qf_lock_byte
