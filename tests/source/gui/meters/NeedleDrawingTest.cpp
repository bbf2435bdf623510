#include "NeedleRig.h"

#include <LinkForTests.h>
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/meters/VN2_NeedleGeometry.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>

namespace
{
// A point at `radius` from the pivot along a needle angle, and one `aside` to its right, perpendicular.
juce::Point<float> alongNeedle (juce::Point<float> pivot, float angle, float radius, float aside = 0.0f)
{
    return pivot + juce::Point<float> (radius * std::sin (angle) + aside * std::cos (angle),
                                       -radius * std::cos (angle) + aside * std::sin (angle));
}

int brightness (juce::Colour c)
{
    return ((int) c.getRed() + (int) c.getGreen() + (int) c.getBlue()) / 3;
}

template <typename Face>
void prepare (Face& face, int width)
{
    face.setSize (width, juce::roundToInt (face.getAspectRatio() * (float) width));
    face.prepareMeterFace();
}
} // namespace

TEST (NeedleDrawing, DbfsNeedleStandsAtItsAngle)
{
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto db : { -30.0f, -12.0f, 0.0f, 4.0f })
        {
            SCOPED_TRACE (juce::String (db) + " dB at " + juce::String (scale) + "x");
            VN2_DbfsMeterComponent face;
            face.showRms (false);
            face.showPeakHold (false);
            face.showValues (false);
            prepare (face, 380);
            face.levelDb = db;
            face.updateMeter();
            const auto picture = qf_test::render (face, scale);
            const auto angle = face.getNeedleAngle();

            // Between the scale and the movement the window is white.
            for (const auto radius : { 115.0f, 140.0f })
            {
                EXPECT_LT (brightness (picture.at (alongNeedle (face.getPivot(), angle, radius))), 60);
                EXPECT_GT (brightness (picture.at (alongNeedle (face.getPivot(), angle, radius, 6.0f))), 200);
                EXPECT_GT (brightness (picture.at (alongNeedle (face.getPivot(), angle, radius, -6.0f))), 200);
            }
        }
}

TEST (NeedleDrawing, PpmNeedleIsWhiteOnTheDialAndHiddenUnderTheBezelAtBothEnds)
{
    for (const auto scale : { 1.0f, 2.0f })
        for (const auto db : { -100.0f, -8.0f, 0.0f, 8.0f, 40.0f })
        {
            SCOPED_TRACE (juce::String (db) + " dB at " + juce::String (scale) + "x");
            VN2_PpmMeterComponent face;
            prepare (face, 380);
            ASSERT_EQ (face.getHeight(), 231);
            face.levelDb = db;
            face.updateMeter();
            const auto angle = face.getNeedleAngle();
            const auto picture = qf_test::render (face, scale);

            VN2_PpmMeterComponent empty;
            prepare (empty, 380);
            empty.levelDb = db > 0.0f ? -100.0f : 40.0f; // the needle at the other end
            empty.updateMeter();
            const auto without = qf_test::render (empty, scale);

            // Inside the window, the needle is white and the dial beside it dark.
            EXPECT_GT (brightness (picture.at (alongNeedle (face.getPivot(), angle, 110.0f))), 220);
            EXPECT_LT (brightness (picture.at (alongNeedle (face.getPivot(), angle, 110.0f, 7.0f))), 80);
            EXPECT_LT (brightness (picture.at (alongNeedle (face.getPivot(), angle, 110.0f, -7.0f))), 80);

            // In the bottom frame the needle does not show: the bezel is the same as with the needle elsewhere.
            const auto underFrame = alongNeedle (face.getPivot(), angle, (face.getPivot().y - (231.0f - 15.0f)) / std::cos (angle));
            EXPECT_TRUE (colourNear (picture.at (underFrame), without.at (underFrame), 1));
        }
}

TEST (NeedleDrawing, DbfsMaskFramesTheWindowAndItsDome)
{
    VN2_DbfsMeterComponent face;
    face.showRms (false);
    face.showPeakHold (false);
    face.showValues (false);
    face.setSize (380, 228);
    const auto s = 1.0f;

    // Not yet rendered: only the needle and the mask.
    {
        const auto picture = qf_test::render (face);
        for (const auto& p : { juce::Point<float> (3, 3), { 376, 100 }, { 190, 225 }, { 5, 114 }, { 100, 3 } })
            EXPECT_TRUE (colourNear (picture.at (p), juce::Colours::black)) << p.toString();
        for (const auto& p : { juce::Point<float> (190, 60), { 300, 120 }, { 60, 200 } })
            EXPECT_EQ (picture.at (p).getAlpha(), 0) << p.toString();

        // The dome's top at H - 36 s on the centre line.
        const auto domeTop = 228.0f - 36.0f * s;
        EXPECT_EQ (picture.at (190.5f, domeTop - 1.5f).getAlpha(), 0);
        EXPECT_TRUE (colourNear (picture.at (190.5f, domeTop + 1.5f), juce::Colours::black));
    }

    face.prepareMeterFace();
    const auto picture = qf_test::render (face);
    for (const auto& p : { juce::Point<float> (3, 3), { 376, 100 }, { 190, 225 } })
        EXPECT_TRUE (colourNear (picture.at (p), juce::Colours::black)) << p.toString();
    for (const auto& p : { juce::Point<float> (190, 105), { 300, 110 } })
        EXPECT_GT (brightness (picture.at (p)), 200) << p.toString();
}

TEST (NeedleDrawing, FlagsOffLeaveOnlyThePeakNeedleAndTheMask)
{
    VN2_DbfsMeterComponent face;
    prepare (face, 380);
    face.setPeakHold (-5.0f);
    face.setRmsLevel (-20.0f);
    face.levelDb = -35.0f;
    face.updateMeter();

    const auto rmsPoint = alongNeedle (face.getPivot(), face.getRmsAngle(), 130.0f);
    const auto holdPoint = alongNeedle (face.getPivot(), face.getHoldAngle(), 130.0f);
    const auto textPoint = face.getPeakValueBox().getCentre().toFloat();

    const auto on = qf_test::render (face);
    EXPECT_TRUE (colourNear (on.at (rmsPoint), VN2d::Colours::dbfsRedNeedle, 8));
    EXPECT_TRUE (colourNear (on.at (holdPoint), juce::Colours::darkgrey, 8));
    EXPECT_GT (on.inkAmount (face.getPeakValueBox().toFloat(), juce::Colours::white), 0.0);

    face.showRms (false);
    face.showPeakHold (false);
    face.showValues (false);
    VN2_DbfsMeterComponent bare;
    bare.showRms (false);
    bare.showPeakHold (false);
    bare.showValues (false);
    prepare (bare, 380);
    bare.levelDb = -35.0f;
    bare.updateMeter();

    const auto off = qf_test::render (face);
    const auto reference = qf_test::render (bare);
    for (const auto& p : { rmsPoint, holdPoint, textPoint, face.getRmsValueBox().getCentre().toFloat() })
        EXPECT_EQ (off.at (p), reference.at (p)) << p.toString();
}

TEST (NeedleDrawing, SnapshotBeforeTheFirstRenderPaintsOnlyNeedles)
{
    VN2_PpmMeterComponent ppm;
    ppm.setSize (380, 231);
    ppm.useFaceSnapshot (true);
    ppm.levelDb = 0.0f;
    ppm.updateMeter();
    const auto picture = qf_test::render (ppm);
    EXPECT_EQ (picture.at (10, 10).getAlpha(), 0) << "no bezel";
    EXPECT_EQ (picture.at (60, 60).getAlpha(), 0) << "no dial";
    EXPECT_TRUE (colourNear (picture.at (alongNeedle (ppm.getPivot(), ppm.getNeedleAngle(), 110.0f)), juce::Colours::white));

    // After a render the snapshot is a stretched copy until the page renders again.
    ppm.useFaceSnapshot (false);
    ppm.prepareMeterFace();
    ppm.useFaceSnapshot (true);
    ppm.setSize (760, 462);
    const auto stretched = qf_test::render (ppm);
    EXPECT_TRUE (colourNear (stretched.at (4, 231), juce::Colour (0xff9c9c9c), 60)) << "the rim, doubled";
}

TEST (NeedleDrawing, DbfsGeometryAtScaleOne)
{
    VN2_DbfsMeterComponent face;
    face.setSize (380, 228);
    EXPECT_NEAR (face.innerBaseline (0.0f), 69.4f, 0.05f);
    EXPECT_NEAR (face.outerLine (0.0f, 22.0f), 37.7f, 0.05f);
    EXPECT_NEAR (face.scaleAngle (0.0f), 0.614f, 0.001f);
    EXPECT_EQ (face.getRmsValueBox(), juce::Rectangle<int> (28, 181, 84, 32));
    EXPECT_EQ (face.getPeakValueBox(), juce::Rectangle<int> (274, 181, 84, 32));

    const auto standard = VN2_NeedleGeometry::makeStandardNeedleAndMask (380.0f, 228.0f, 1.0f);
    EXPECT_NEAR (standard.needle.getBounds().getY(), 50.6f, 0.01f);
    EXPECT_NEAR (standard.needle.getBounds().getWidth(), 3.85f, 0.01f);
    EXPECT_EQ (standard.pivot, juce::Point<float> (190.0f, 239.4f));
    EXPECT_FALSE (standard.mask.contains (190.0f, 228.0f - 37.0f));
    EXPECT_TRUE (standard.mask.contains (190.0f, 228.0f - 35.0f));
    EXPECT_TRUE (standard.mask.contains (11.0f - 0.5f, 114.0f));
    EXPECT_FALSE (standard.mask.contains (11.0f + 0.5f, 114.0f));
}

TEST (NeedleDrawing, FacesTakeTheMetersWindowScale)
{
    LinkForTests link (LinkForTests::noManager);
    auto instance = std::make_unique<Varnel2PluginInstance>();
    auto& registry = instance->varnelParamsManager;
    {
        VN2_MetersWindowComponent content (*instance, registry);
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSizeScale, 1.5);

        juce::Component page;
        content.addAndMakeVisible (page);
        VN2_DbfsMeterComponent dbfs;
        VN2_PpmMeterComponent ppm;
        page.addAndMakeVisible (dbfs);
        page.addAndMakeVisible (ppm);
        dbfs.setSize (570, 342);
        ppm.setSize (570, 346);
        EXPECT_EQ (dbfs.getScale(), 1.5f);
        EXPECT_EQ (ppm.getScale(), 1.5f);
        EXPECT_NEAR (dbfs.getRmsValueBox().getY(), 181 * 1.5, 2.0) << "boxes follow s";

        VN2_DbfsMeterComponent outside;
        outside.setSize (570, 342);
        EXPECT_EQ (outside.getScale(), 1.0f);
    }
    instance.reset();
    pumpMessages (2);
}
