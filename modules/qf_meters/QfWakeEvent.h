#pragma once

#include <atomic>
#include <chrono>
#include <semaphore>

// Wakes a worker thread from the audio thread without taking a lock: at most one release is outstanding,
// so the binary semaphore never overflows, and a signal while one is pending costs one atomic exchange.
class QfWakeEvent
{
public:
    void signal() noexcept
    {
        if (! pending.exchange (true))
            semaphore.release();
    }

    void wait (int milliseconds)
    {
        if (semaphore.try_acquire_for (std::chrono::milliseconds (milliseconds)))
            pending.store (false);
    }

private:
    std::binary_semaphore semaphore { 0 };
    std::atomic<bool> pending { false };
};
