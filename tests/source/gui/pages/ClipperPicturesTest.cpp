/*
 * Checks the curve builders behind the clipper pictures and two picture components that draw them.
 * The first tests read each path's points and compare them with a unit sine over x from 0 to 1,
 * either scaled, saturated or clipped at 0.75. The later tests drive a HardClipAnimPist and a
 * ClipTrimAnimPict through their public fields and through triggerAsyncUpdate or
 * handleAsyncUpdate. They then count rebuilds or inspect rendered pixels.
 */
#include <gui/pages/ClipperCurves.h>
#include <gui/pages/HardClipAnimPist.h>

#include "GuiTestKit.h"

namespace
{
// The points a curve passes through, in order (its start included).
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    // The iterator reports the start of a subpath and the end of each line in x1/y1, so a start
    // point and N segments give N + 1 entries.
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);
    while (it.next())
        points.push_back ({ it.x1, it.y1 });
    return points;
}

// One full period over x in [0, 1], so x = 0.25 is the peak and x = 0.5 a zero crossing.
float sineAt (float x)
{
    return std::sin (juce::MathConstants<float>::twoPi * x);
}

TEST (ClipperPictures, TrimmedSineGrowsFromTheSineToTwiceItsHeight)
{
    const auto sine = pointsOf (ClipperCurves::sine());
    // 101 points means x steps of 1/100, so index 25 is x = 0.25, checked against the peak of 1 at
    // the end of the test.
    ASSERT_EQ (sine.size(), 101u);
    EXPECT_EQ (sine.front(), juce::Point<float> (0.0f, 0.0f));

    // The factor is 1 + p: p = 0 leaves the sine, p = 1 doubles it and p = 0.5 gives 1.5 times its
    // height, while x never moves.
    for (const auto [p, factor] : { std::pair { 0.0f, 1.0f }, std::pair { 1.0f, 2.0f }, std::pair { 0.5f, 1.5f } })
    {
        SCOPED_TRACE (p);
        const auto trimmed = pointsOf (ClipperCurves::trimmedSine (p));
        ASSERT_EQ (trimmed.size(), sine.size());
        for (size_t i = 0; i < sine.size(); ++i)
        {
            EXPECT_FLOAT_EQ (trimmed[i].x, sine[i].x);
            EXPECT_NEAR (trimmed[i].y, factor * sine[i].y, 1e-6f);
        }
    }
    EXPECT_NEAR (sine[25].y, 1.0f, 1e-6f);
}

TEST (ClipperPictures, SaturationLiftsSmallValuesButKeepsFullScale)
{
    struct Row { float v, p, expected; };
    // Both strengths keep 1 at 1 and 0 at 0, while 0.5 rises to 0.852 at p = 0 and to 0.922 at p =
    // 1; the negative row shows the curve is odd.
    for (const auto row : { Row { 0.5f, 0.0f, 0.852f }, Row { 0.5f, 1.0f, 0.922f }, Row { 1.0f, 0.0f, 1.0f },
                            Row { 1.0f, 1.0f, 1.0f }, Row { -0.5f, 0.0f, -0.852f }, Row { 0.0f, 0.5f, 0.0f } })
    {
        SCOPED_TRACE (juce::String (row.v) + " at p " + juce::String (row.p));
        EXPECT_NEAR (ClipperCurves::saturate (row.v, row.p), row.expected, 5e-4f);
    }

    // The curve itself: each point is the saturated sine.
    const auto curve = pointsOf (ClipperCurves::saturatedSine (1.0f));
    ASSERT_EQ (curve.size(), 102u); // the start and i = 0 .. 100
    for (int i = 0; i <= 100; ++i)
        EXPECT_NEAR (curve[(size_t) i + 1].y, ClipperCurves::saturate (sineAt ((float) i / 100.0f), 1.0f), 1e-6f) << i;
}

TEST (ClipperPictures, ClippedCurveIsFlatAtThreeQuarters)
{
    // Mode 0 clips the trimmed sine, scaled by p + 1, and mode 2 clips the saturated sine; the
    // expected input below is built the same way.
    for (const int mode : { 0, 2 })
        for (const float p : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (mode) + " / " + juce::String (p));
            const auto curve = pointsOf (ClipperCurves::clippedSine (p, mode));
            int flat = 0;
            // Index 0 is the path's start and is skipped.
            for (size_t i = 1; i < curve.size(); ++i)
            {
                const auto x = curve[i].x;
                const auto input = mode == 0 ? sineAt (x) * (p + 1.0f) : ClipperCurves::saturate (sineAt (x), p);
                EXPECT_LE (std::abs (curve[i].y), 0.75f);
                if (std::abs (input) >= 0.75f)
                {
                    EXPECT_EQ (std::abs (curve[i].y), 0.75f) << x;
                    ++flat;
                }
                else
                {
                    EXPECT_NEAR (curve[i].y, input, 1e-6f) << x;
                }
            }
            // More than ten points on the plateau shows the clip really flattens the top rather
            // than only touching 0.75.
            EXPECT_GT (flat, 10);
        }
}

TEST (ClipperPictures, WritesInOneTurnCostOneRebuildAndTheHardPictureChoosesItsInput)
{
    HardClipAnimPist picture;
    picture.setSize (121, 110);
    pumpMessages();
    // The baseline is read after the first pumped messages, so the rebuild caused by sizing is not
    // counted.
    const auto before = picture.rebuildCount;

    picture.trimProportion = 1.0f;
    picture.triggerAsyncUpdate();
    picture.saturationMode = SoftClipAnimPict::saturation;
    picture.triggerAsyncUpdate();
    picture.hard = true;
    picture.triggerAsyncUpdate();
    // Three writes, each followed by triggerAsyncUpdate, coalesce into one pending update handled
    // here once.
    pumpMessages();

    EXPECT_EQ (picture.rebuildCount, before + 1);
    ASSERT_EQ (picture.curves.size(), 3u);
    // With p = 1 the trimmed sine peaks at 2, the largest y of its bounds.
    EXPECT_NEAR (picture.curves[0].getBounds().getBottom(), 2.0f, 1e-5f) << "with hard set the input is the trimmed sine";
    EXPECT_NEAR (picture.curves[2].getBounds().getBottom(), 0.75f, 1e-6f);

    picture.hard = false;
    // Calling handleAsyncUpdate directly rebuilds at once without a message loop; with hard off
    // the input is the saturated sine, whose peak stays at 1.
    picture.handleAsyncUpdate();
    EXPECT_NEAR (picture.curves[0].getBounds().getBottom(), 1.0f, 1e-5f);
}

TEST (ClipperPictures, WithoutAnEditorTheyDrawAtScaleOneInsideAFifteenPixelMargin)
{
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    } backdrop;
    ClipTrimAnimPict picture;
    backdrop.setBounds (0, 0, 121, 110);
    picture.setBounds (backdrop.getLocalBounds());
    backdrop.addAndMakeVisible (picture);
    picture.trimProportion = 1.0f;
    picture.handleAsyncUpdate();

    EXPECT_EQ (picture.scale, 1.0f);
    // 121 x 110 less a 15-pixel margin on each side leaves 91 x 80.
    EXPECT_EQ (picture.drawingArea, juce::Rectangle<float> (15.0f, 15.0f, 91.0f, 80.0f));

    const auto lit = [] (juce::Colour c) { return qf_test::coloursNear (c, juce::Colour (0xff98cfc9), 40); };
    const auto dark = [] (juce::Colour c) { return qf_test::coloursNear (c, juce::Colour (0xff4c7470), 30); };

    // Off: only the thin dark sine (half of the area's height) and the axis.
    auto rendering = qf_test::render (backdrop);
    EXPECT_TRUE (rendering.inkBounds (backdrop.getLocalBounds().toFloat(), lit).isEmpty());
    const auto sine = rendering.inkBounds ({ 15.0f, 0.0f, 91.0f, 54.0f }, dark);
    // The axis sits at 15 + 80 / 2 = 55 and the sine's amplitude is a quarter of the 80-pixel
    // height, so its top is near 35.
    EXPECT_NEAR (sine.getY(), 55.0f - 20.0f, 1.5f);

    // On, at p = 1: the lit trimmed sine fills the area's height, at once and without a rebuild.
    const auto rebuilds = picture.rebuildCount;
    picture.active = true;
    rendering = qf_test::render (backdrop);
    const auto trimmed = rendering.inkBounds (backdrop.getLocalBounds().toFloat(), lit);
    // At p = 1 the trimmed sine is twice as tall and spans the full 80 pixels, 15 to 95.
    EXPECT_NEAR (trimmed.getY(), 15.0f, 1.5f);
    EXPECT_NEAR (trimmed.getBottom(), 95.0f, 1.5f);
    // The count must stay the same: switching active may not rebuild the curves.
    EXPECT_EQ (picture.rebuildCount, rebuilds);
}
} // namespace
