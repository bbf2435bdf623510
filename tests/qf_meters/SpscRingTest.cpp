#include <gtest/gtest.h>
#include <qf_meters/include_qf_meters.h>

#include <random>
#include <thread>

namespace
{
// A ring with its samples: what the meter processors keep around one.
struct SampleRing
{
    explicit SampleRing (int size) : samples ((size_t) size) { ring.reset (size); }

    // Returns how many of the values went in.
    int write (float first, int count)
    {
        const auto regions = ring.reserveWrite (count);
        for (int i = 0; i < regions.size1; ++i)
            samples[(size_t) (regions.start1 + i)] = first + (float) i;
        for (int i = 0; i < regions.size2; ++i)
            samples[(size_t) (regions.start2 + i)] = first + (float) (regions.size1 + i);
        ring.commitWrite (regions);
        return regions.total();
    }

    std::vector<float> read (int count)
    {
        QfFifoRegions regions;
        if (! ring.reserveRead (count, regions))
            return {};
        std::vector<float> out ((size_t) count);
        regions.read (samples.data(), out.data());
        ring.commitRead (regions);
        return out;
    }

    std::vector<float> samples;
    QfSpscRing ring;
};

std::vector<float> countFrom (float first, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i)
        values.push_back (first + (float) i);
    return values;
}
} // namespace

TEST (SpscRing, EmptyRingHasNothingToReadAndAllButOneSlotFree)
{
    SampleRing r (8);
    EXPECT_EQ (r.ring.getSize(), 8);
    EXPECT_EQ (r.ring.getNumReady(), 0);
    EXPECT_EQ (r.ring.getFreeSpace(), 7);

    QfFifoRegions regions;
    EXPECT_FALSE (r.ring.reserveRead (1, regions));
    EXPECT_TRUE (r.ring.reserveRead (0, regions));
    EXPECT_EQ (regions.total(), 0);

    // A size below one still leaves a usable, empty ring rather than a division by zero.
    QfSpscRing degenerate;
    degenerate.reset (0);
    EXPECT_EQ (degenerate.getSize(), 1);
    EXPECT_EQ (degenerate.reserveWrite (5).total(), 0);
}

TEST (SpscRing, AFullRingTakesNoMoreAndAReadMakesRoomAgain)
{
    SampleRing r (8);
    EXPECT_EQ (r.write (1.0f, 10), 7) << "what does not fit is left out";
    EXPECT_EQ (r.ring.getNumReady(), 7);
    EXPECT_EQ (r.ring.getFreeSpace(), 0);
    EXPECT_EQ (r.write (100.0f, 1), 0);

    QfFifoRegions regions;
    EXPECT_FALSE (r.ring.reserveRead (8, regions)) << "never more than waits";
    EXPECT_EQ (r.read (3), countFrom (1.0f, 3));
    EXPECT_EQ (r.ring.getFreeSpace(), 3);
    EXPECT_EQ (r.write (8.0f, 3), 3);
    EXPECT_EQ (r.read (7), countFrom (4.0f, 7));
    EXPECT_EQ (r.ring.getNumReady(), 0);
}

TEST (SpscRing, TransfersAcrossTheEndComeOutInTimeOrder)
{
    // Every start position, every length that fits: a write and a read that wrap split into two regions.
    for (int start = 0; start < 8; ++start)
        for (int count = 1; count <= 7; ++count)
        {
            SCOPED_TRACE (testing::Message() << "start " << start << ", count " << count);
            SampleRing r (8);
            r.write (0.0f, start);
            r.ring.skipAll();
            ASSERT_EQ (r.ring.getReadIndex(), start);

            const auto regions = r.ring.reserveWrite (count);
            EXPECT_EQ (regions.start1, start);
            EXPECT_EQ (regions.size1, std::min (count, 8 - start));
            EXPECT_EQ (regions.start2, 0);
            EXPECT_EQ (regions.size2, count - regions.size1);

            EXPECT_EQ (r.write (50.0f, count), count);
            EXPECT_EQ (r.ring.getWriteIndex(), (start + count) % 8);
            EXPECT_EQ (r.read (count), countFrom (50.0f, count));
            EXPECT_EQ (r.ring.getReadIndex(), (start + count) % 8);
        }
}

TEST (SpscRing, ResetEmptiesAndResizes)
{
    SampleRing r (8);
    r.write (1.0f, 5);
    r.read (2);
    r.ring.reset (16);
    EXPECT_EQ (r.ring.getSize(), 16);
    EXPECT_EQ (r.ring.getNumReady(), 0);
    EXPECT_EQ (r.ring.getReadIndex(), 0);
    EXPECT_EQ (r.ring.getWriteIndex(), 0);
}

// One producer and one consumer thread, blocks of random sizes on both sides: every value arrives once, in
// order, and the consumer never sees a slot the producer has not finished writing.
TEST (SpscRingConcurrency, ProducerAndConsumerThreadsHandOverEveryValueInOrder)
{
    constexpr int total = 1 << 19;
    SampleRing r (1000);

    std::thread producer ([&r]
    {
        std::mt19937 random (3);
        std::uniform_int_distribution<int> sizes (1, 300);
        for (int next = 0; next < total;)
        {
            next += r.write ((float) next, std::min (sizes (random), total - next));
            std::this_thread::yield();
        }
    });

    std::mt19937 random (4);
    std::uniform_int_distribution<int> sizes (1, 400);
    int expected = 0, outOfOrder = 0;

    while (expected < total)
    {
        const auto count = std::min (sizes (random), total - expected);
        const auto values = r.read (count);
        if (values.empty())
        {
            std::this_thread::yield();
            continue;
        }
        for (auto v : values)
            outOfOrder += v != (float) expected++;
    }

    producer.join();
    EXPECT_EQ (outOfOrder, 0);
    EXPECT_EQ (r.ring.getNumReady(), 0);
}
