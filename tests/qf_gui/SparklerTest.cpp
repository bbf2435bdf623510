#include <gtest/gtest.h>
#include "MotionRig.h"

namespace
{
// A sparkler whose particles sit in a grid of cells (a star reaches out to the full width of its bounds), all of one colour, with a fixed seed.
struct SparklerRig
{
    explicit SparklerRig (int active, float alpha = 1.0f, float size = 16.0f) : sparkler (clock.function())
    {
        sparkler.setBounds (0, 0, 400, 400);
        sparkler.generator.seed (7);
        sparkler.activeCount = active;
        for (size_t i = 0; i < sparkler.particles.size(); ++i)
        {
            auto& p = sparkler.particles[i];
            p.colour = juce::Colours::white;
            p.alpha = alpha;
            p.bounds = juce::Rectangle<float> (size, size).withCentre ({ 20.0f + 40.0f * (float) (i % 10),
                                                                         20.0f + 40.0f * (float) (i / 10) });
        }
    }

    juce::Image render() { return qf_test::render (sparkler).image; }

    ManualClock clock { 1234.5 };
    QfSparkler sparkler;
};

int cellsLit (const juce::Image& image)
{
    const qf_test::Rendering rendering { image };
    const auto isInk = [] (juce::Colour c) { return c.getAlpha() != 0; };
    int lit = 0;
    for (int i = 0; i < 100; ++i)
        lit += rendering.inkBounds ({ 40.0f * (float) (i % 10), 40.0f * (float) (i / 10), 40.0f, 40.0f }, isInk).isEmpty() ? 0 : 1;
    return lit;
}

juce::uint8 maxAlpha (const juce::Image& image)
{
    juce::uint8 most = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            most = std::max (most, image.getPixelAt (x, y).getAlpha());
    return most;
}
} // namespace

TEST (Sparkler, StartsEmptyWithItsTimeFromTheClockAndEmittersAtTheCentre)
{
    SparklerRig rig (0);
    EXPECT_EQ (rig.sparkler.particles.size(), 100u);
    EXPECT_DOUBLE_EQ (rig.sparkler.lastTime, 1234.5);
    EXPECT_FLOAT_EQ (rig.sparkler.particles[0].age, 2.0f) << "a new particle counts as expired";

    rig.sparkler.setBounds (0, 0, 301, 51);
    ASSERT_EQ (rig.sparkler.emitters.size(), 100u);
    EXPECT_FLOAT_EQ (rig.sparkler.emitters[99].x, 150.0f);
    EXPECT_FLOAT_EQ (rig.sparkler.emitters[99].y, 25.0f);

    EXPECT_EQ (cellsLit (rig.render()), 0);
}

TEST (Sparkler, DrawsTheActiveParticlesAndNoMoreThanItHas)
{
    struct Case { int active, lit; };
    for (const auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 37, 37 }, Case { 100, 100 }, Case { 150, 100 },
                          Case { -3, 0 } })
    {
        SCOPED_TRACE (c.active);
        SparklerRig rig (c.active);
        EXPECT_EQ (cellsLit (rig.render()), c.lit);
    }
}

TEST (Sparkler, OpacityBecomesTheAlphaByte)
{
    struct Case { float alpha; juce::uint8 byte; };
    for (const auto c : { Case { 0.5f, 128 }, Case { -1.0f, 0 }, Case { 0.0f, 0 }, Case { 2.0f, 255 }, Case { 1.0f, 255 },
                          Case { 0.25f, 64 } })
    {
        SCOPED_TRACE (c.alpha);
        EXPECT_EQ (QfSparkler::alphaByte (c.alpha), c.byte);
        // A large star always covers the pixel at its centre whole, so that pixel shows the byte.
        SparklerRig rig (1, c.alpha);
        rig.sparkler.particles[0].bounds = juce::Rectangle<float> (120.0f, 120.0f).withCentre ({ 200.5f, 200.5f });
        EXPECT_EQ (rig.render().getPixelAt (200, 200).getAlpha(), c.byte);
    }
}

TEST (Sparkler, ZeroWidthParticlesDrawNothing)
{
    SparklerRig rig (100, 1.0f, 0.0f);
    EXPECT_EQ (maxAlpha (rig.render()), 0);
}

TEST (Sparkler, StarsTwinkleButTheSameSeedGivesTheSameImage)
{
    SparklerRig rig (100);
    const auto first = rig.render();
    const auto second = rig.render();

    SparklerRig again (100);
    const auto firstAgain = again.render();

    int changed = 0, same = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
        {
            changed += first.getPixelAt (x, y) != second.getPixelAt (x, y) ? 1 : 0;
            same += first.getPixelAt (x, y) == firstAgain.getPixelAt (x, y) ? 1 : 0;
        }

    EXPECT_GT (changed, 1000);
    EXPECT_EQ (same, 400 * 400);

    // Four draws per star and paint, whatever activeCount says beyond the particles there are.
    std::mt19937 reference (7);
    reference.discard (2 * 4 * 100);
    EXPECT_TRUE (rig.sparkler.generator == reference);
    rig.sparkler.activeCount = 500;
    rig.render();
    reference.discard (4 * 100);
    EXPECT_TRUE (rig.sparkler.generator == reference);
}

TEST (Sparkler, ThreeAndEightPointsComeHalfAsOftenAsTheOthers)
{
    // The same draws paint makes, in its order: inner radius, outer radius, points, angle.
    std::mt19937 generator (11);
    std::uniform_real_distribution<float> inner { 0.0667f, 0.2f }, outer { 1.0f, 1.0f }, points { 3.0f, 8.0f },
        angle { 0.0f, juce::MathConstants<float>::pi };
    std::map<int, int> counts;
    for (int i = 0; i < 10000; ++i)
    {
        inner (generator);
        outer (generator);
        ++counts[juce::roundToInt (points (generator))];
        angle (generator);
    }

    ASSERT_EQ (counts.size(), 6u);
    for (const int n : { 3, 8 })
        EXPECT_NEAR (counts[n], 1000, 120) << n;
    for (const int n : { 4, 5, 6, 7 })
        EXPECT_NEAR (counts[n], 2000, 160) << n;
}
