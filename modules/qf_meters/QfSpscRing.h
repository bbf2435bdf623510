#pragma once

// The two indices of a single-producer single-consumer ring of `getSize()` slots. The samples live in the
// owner's buffers, as many channels or streams as it keeps, all moving on these indices: the producer reserves
// room, copies into the regions and commits them; the consumer reserves what waits, copies out and commits.
// Only the indices cross threads: each side owns its own index, reads the other's with acquire and publishes
// its own with release, so what a commit hands over is complete when the other side sees it.
class QfSpscRing
{
public:
    // Neither side running: a new size, emptied.
    void reset (int newSize) noexcept
    {
        size = juce::jmax (1, newSize);
        readIndex.store (0);
        writeIndex.store (0);
    }

    int getSize() const noexcept { return size; }
    // The most the ring holds at once: one slot always stays empty.
    int getCapacity() const noexcept { return size - 1; }

    // Either side; from the other side a snapshot that may already have moved on.
    int getNumReady() const noexcept
    {
        return QfFifoRegions::numReady (readIndex.load (std::memory_order_acquire),
                                        writeIndex.load (std::memory_order_acquire), size);
    }
    int getFreeSpace() const noexcept { return getCapacity() - getNumReady(); }
    int getReadIndex() const noexcept { return readIndex.load (std::memory_order_acquire); }
    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }

    // Producer: room for at most `wanted` samples; what does not fit is left out.
    QfFifoRegions reserveWrite (int wanted) const noexcept
    {
        return QfFifoRegions::forWrite (readIndex.load (std::memory_order_acquire),
                                        writeIndex.load (std::memory_order_relaxed), size, wanted);
    }

    // Producer: hands the written regions to the consumer; returns the samples now waiting.
    int commitWrite (const QfFifoRegions& regions) noexcept
    {
        const auto newWrite = regions.advance (writeIndex.load (std::memory_order_relaxed), size);
        writeIndex.store (newWrite, std::memory_order_release);
        return QfFifoRegions::numReady (readIndex.load (std::memory_order_acquire), newWrite, size);
    }

    // Consumer: exactly `count` samples, oldest first; false, and nothing reserved, while fewer wait.
    bool reserveRead (int count, QfFifoRegions& regions) const noexcept
    {
        const auto r = readIndex.load (std::memory_order_relaxed);
        if (count < 0 || QfFifoRegions::numReady (r, writeIndex.load (std::memory_order_acquire), size) < count)
            return false;

        regions = QfFifoRegions::forRead (r, count, size);
        return true;
    }

    // Consumer: gives the read regions back to the producer.
    void commitRead (const QfFifoRegions& regions) noexcept
    {
        readIndex.store (regions.advance (readIndex.load (std::memory_order_relaxed), size), std::memory_order_release);
    }

    // Consumer: drops everything waiting.
    void skipAll() noexcept { readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release); }

private:
    int size = 1;
    std::atomic<int> readIndex { 0 };
    std::atomic<int> writeIndex { 0 };
};
