#include <gtest/gtest.h>
#include <qf_core/include_qf_core.h>
#include <ManualTime.h>

TEST (QfTickAccumulator, AnyDisplayRateGivesSixtyTicksASecond)
{
    for (const double rate : { 30.0, 59.94, 60.0, 75.0, 144.0, 165.0 })
    {
        SCOPED_TRACE (rate);
        ManualClock clock;
        QfTickAccumulator ticks;
        ticks.setClock (clock.function());
        ticks.restart();

        int total = 0;
        const auto frames = (int) std::round (10.0 * rate);
        for (int frame = 1; frame <= frames; ++frame)
        {
            clock.nowMs = 1000.0 + frame * 1000.0 / rate;
            total += ticks.ticksForFrame();
        }

        EXPECT_NEAR (total, 600, 1);
    }
}

TEST (QfTickAccumulator, KeepsTheRemainderBetweenFrames)
{
    QfTickAccumulator ticks;
    // 10 ms frames: a tick is due at 16.7, 33.3 and 50 ms.
    std::vector<int> perFrame;
    for (int i = 0; i < 5; ++i)
        perFrame.push_back (ticks.addElapsed (10.0));

    EXPECT_EQ (perFrame, (std::vector<int> { 0, 1, 0, 1, 1 }));
    EXPECT_NEAR (ticks.getRemainderMs(), 0.0, 1.0e-6);
}

TEST (QfTickAccumulator, LongOrBrokenGapsAreBounded)
{
    struct Case
    {
        const char* name;
        double gapMs;
        int ticks;
    };

    const Case cases[] = {
        { "a 5 s stall gives one second", 5000.0, 60 },
        { "exactly one second", 1000.0, 60 },
        { "negative", -40.0, 0 },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 0 },
        { "infinite", std::numeric_limits<double>::infinity(), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QfTickAccumulator ticks;
        ticks.addElapsed (10.0);
        EXPECT_EQ (ticks.addElapsed (c.gapMs), c.ticks);
    }

    // The part of a stall beyond one second is dropped, not paid out later.
    QfTickAccumulator ticks;
    ticks.addElapsed (5000.0);
    EXPECT_EQ (ticks.addElapsed (16.0), 0);
}

TEST (QfTickAccumulator, ReadsTheInjectedClock)
{
    ManualClock clock;
    QfTickAccumulator ticks;
    ticks.setClock (clock.function());

    // The first frame only starts the count.
    EXPECT_EQ (ticks.ticksForFrame(), 0);
    clock.advance (50.0);
    EXPECT_EQ (ticks.ticksForFrame(), 3);

    // A clock that steps back gives nothing and counts on from its new time.
    clock.advance (-500.0);
    EXPECT_EQ (ticks.ticksForFrame(), 0);
    clock.advance (1000.0 / 60.0);
    EXPECT_EQ (ticks.ticksForFrame(), 1);

    clock.advance (5000.0);
    EXPECT_EQ (ticks.ticksForFrame(), 60);
}
