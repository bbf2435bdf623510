#pragma once

// The one or two contiguous parts of a transfer through a single-producer single-consumer ring: from start1
// towards the end of the ring, then from the ring's start. One slot always stays empty, so a ring of fifoSize
// samples holds at most fifoSize - 1 and "read index == write index" always means empty.
struct QfFifoRegions
{
    int start1 = 0;
    int size1 = 0;
    int start2 = 0;
    int size2 = 0;

    int total() const noexcept { return size1 + size2; }

    static int numReady (int readIndex, int writeIndex, int fifoSize) noexcept
    {
        const auto held = writeIndex - readIndex;
        return held < 0 ? held + fifoSize : held;
    }

    // Room for at most `wanted` samples after the write index; whatever does not fit is left out.
    static QfFifoRegions forWrite (int readIndex, int writeIndex, int fifoSize, int wanted) noexcept
    {
        const auto space = fifoSize - 1 - numReady (readIndex, writeIndex, fifoSize);
        return from (writeIndex, juce::jlimit (0, juce::jmax (0, space), wanted), fifoSize);
    }

    // Exactly `count` samples from the read index; the caller has checked that they are there.
    static QfFifoRegions forRead (int readIndex, int count, int fifoSize) noexcept
    {
        return from (readIndex, count, fifoSize);
    }

    // Copies the block's channel into the ring, or silence when the block is marked clear or lacks the channel,
    // so every prepared channel stays in step with the others.
    void write (float* ring, const juce::AudioBuffer<float>& block, int channel) const noexcept
    {
        if (channel < block.getNumChannels() && ! block.hasBeenCleared())
        {
            const auto* source = block.getReadPointer (channel);
            juce::FloatVectorOperations::copy (ring + start1, source, size1);
            juce::FloatVectorOperations::copy (ring + start2, source + size1, size2);
        }
        else
        {
            juce::FloatVectorOperations::clear (ring + start1, size1);
            juce::FloatVectorOperations::clear (ring + start2, size2);
        }
    }

    // Copies the transfer out of the ring in time order: the part at the end of the ring first.
    void read (const float* ring, float* destination) const noexcept
    {
        juce::FloatVectorOperations::copy (destination, ring + start1, size1);
        juce::FloatVectorOperations::copy (destination + size1, ring + start2, size2);
    }

    int advance (int index, int fifoSize) const noexcept { return (index + total()) % fifoSize; }

private:
    static QfFifoRegions from (int start, int count, int fifoSize) noexcept
    {
        const auto first = juce::jmin (count, fifoSize - start);
        return { start, first, 0, count - first };
    }
};
