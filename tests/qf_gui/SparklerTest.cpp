#include <gtest/gtest.h>
#include "MotionRig.h"

#include <map>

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

struct StarShape
{
    int points = 0;
    float innerExtent = 0.0f, outerExtent = 0.0f; // nearest and farthest reach of the ink from the centre
};

// Reads a star back from its picture: the farthest ink from the centre is the outer radius, the shortest solid
// reach from the centre over many directions the inner one, and a circle halfway between crosses each point once.
StarShape measureStar (const juce::Image& image, juce::Point<float> centre)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto alphaAt = [&] (juce::Point<float> p)
    {
        const auto x = (int) std::floor (p.x), y = (int) std::floor (p.y);
        if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight())
            return 0;
        return (int) pixels.getPixelColour (x, y).getAlpha();
    };

    StarShape star;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() > 0)
                star.outerExtent = std::max (star.outerExtent, centre.getDistanceFrom ({ (float) x + 0.5f, (float) y + 0.5f }));

    constexpr int directions = 720;
    constexpr float step = 0.25f;
    const auto along = [&] (int d, float r)
    {
        return centre.getPointOnCircumference (r, juce::MathConstants<float>::twoPi * (float) d / (float) directions);
    };

    star.innerExtent = star.outerExtent;
    for (int d = 0; d < directions; ++d)
    {
        float solid = 0.0f;
        while (solid < star.innerExtent && alphaAt (along (d, solid + step)) > 127)
            solid += step;
        star.innerExtent = std::min (star.innerExtent, solid);
    }

    const auto halfway = (star.innerExtent + star.outerExtent) / 2.0f;
    const auto inkAt = [&] (int d) { return alphaAt (along ((d + directions) % directions, halfway)) > 0; };
    for (int d = 0; d < directions; ++d)
        star.points += inkAt (d) && ! inkAt (d - 1) ? 1 : 0;

    return star;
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

TEST (Sparkler, StarsReachTheOuterRadiusOfTheirWidthAndOuterFactor)
{
    // Outer radius = (outerFactor + 1) x half the width: the outer draw is always 1.
    struct Case { float width, outerFactor; };
    for (const auto c : { Case { 40.0f, 0.0f }, Case { 40.0f, 1.0f }, Case { 30.0f, 2.0f }, Case { 60.0f, 0.5f },
                          Case { 16.0f, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, outer factor " + juce::String (c.outerFactor));
        SparklerRig rig (1);
        auto& particle = rig.sparkler.particles[0];
        particle.outerFactor = c.outerFactor;
        particle.bounds = juce::Rectangle<float> (c.width, c.width).withCentre ({ 200.0f, 200.0f });
        for (int paint = 0; paint < 5; ++paint)
            EXPECT_NEAR (measureStar (rig.render(), { 200.0f, 200.0f }).outerExtent, (c.outerFactor + 1.0f) * c.width / 2.0f, 1.5f);
    }
}

TEST (Sparkler, EachPaintDrawsANewStarWithinTheRanges)
{
    // 100 wide at outer factor 0: outer radius 50; inner radius 0.0667 to 0.2 of the half width, 3.3 to 10.
    SparklerRig rig (1);
    rig.sparkler.setBounds (0, 0, 120, 120);
    auto& particle = rig.sparkler.particles[0];
    particle.outerFactor = 0.0f;
    particle.bounds = juce::Rectangle<float> (100.0f, 100.0f).withCentre ({ 60.0f, 60.0f });

    std::map<int, int> points;
    float smallestInner = 1000.0f, largestInner = 0.0f;
    constexpr int paints = 1200;
    for (int i = 0; i < paints; ++i)
    {
        const auto star = measureStar (rig.render(), { 60.0f, 60.0f });
        ++points[star.points];
        smallestInner = std::min (smallestInner, star.innerExtent);
        largestInner = std::max (largestInner, star.innerExtent);
        ASSERT_NEAR (star.outerExtent, 50.0f, 1.5f) << "paint " << i;
    }

    EXPECT_GT (smallestInner, 3.33f - 1.5f);
    EXPECT_LT (smallestInner, 4.5f);
    EXPECT_GT (largestInner, 9.0f);
    EXPECT_LT (largestInner, 10.0f + 1.5f);

    // 3 to 8 points, rounded to the nearest: the two ends take half a unit each, the others a whole one.
    ASSERT_EQ (points.size(), 6u);
    EXPECT_EQ (points.begin()->first, 3);
    for (const int n : { 3, 8 })
        EXPECT_NEAR (points[n], paints / 10, paints / 30) << n;
    for (const int n : { 4, 5, 6, 7 })
        EXPECT_NEAR (points[n], paints / 5, paints / 25) << n;
}
