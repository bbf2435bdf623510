#include <gui/look/Palettes.h>
#include <gui/meters/KMeter_MonitorHorizontal.h>
#include <gui/meters/K_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_ClipperMonitorHirizontal.h>
#include <gui/meters/VN2_ClipperMonitorVertical.h>
#include <gui/meters/VN2_ClippDiode.h>
#include <gui/meters/VN2_GainMonitorHorizontal.h>
#include <gui/meters/VN2_GainMonitorVertical.h>
#include <gui/meters/VN2_GrMonitorHorizontal.h>
#include <gui/meters/VN2_GrMonitorVertical.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>

#include <ComponentRender.h>
#include <gtest/gtest.h>

namespace
{
using qf_test::coloursNear;

bool isOpaque (juce::Colour c) { return c.getAlpha() > 200; }
bool isWhite (juce::Colour c) { return coloursNear (c, VN2_Colours::holdPeakColour, 8); }

// The covered span [first, last + 1) of the pixels along a line through the bar that pass the test, in
// component units; empty (0, 0) when none do.
juce::Range<float> spanAlong (const qf_test::Rendering& r, bool alongX, float across, float length,
                              const std::function<bool (juce::Colour)>& test)
{
    float first = -1.0f, last = -1.0f;
    for (float at = 0.5f; at < length; at += 1.0f)
        if (test (alongX ? r.at (at, across) : r.at (across, at)))
        {
            if (first < 0.0f)
                first = at - 0.5f;
            last = at + 0.5f;
        }
    return first < 0.0f ? juce::Range<float>() : juce::Range<float> (first, last);
}

struct LimiterBarRig
{
    explicit LimiterBarRig (int scaleType)
    {
        translator.scaleType = scaleType;
        vertical.setBounds (0, 0, 20, 300);
        horizontal.setBounds (0, 0, 670, 40);
        vertical.showHold = horizontal.showHold = false;
    }

    VN2_MeterDbToDimensionTranslator translator;
    VN2_ClippDiode diode;
    VN2_GainMonitorVertical vertical { translator, diode };
    VN2_GainMonitorHorizontal horizontal { translator, diode };

    float p (float dB) const { return translator.get_Dimension_from_dB (dB); }
};

TEST (LevelBars, FillEdgeFollowsTheTranslatorOnBothScales)
{
    for (int scaleType : { 0, 1 })
        for (float level : { -1.0f, -6.0f, -12.0f, -24.0f, -40.0f })
        {
            SCOPED_TRACE (testing::Message() << "scaleType " << scaleType << ", level " << level);
            LimiterBarRig rig (scaleType);

            rig.translator.dimension = 300.0f;
            rig.vertical.level = level;
            const auto v = spanAlong (qf_test::render (rig.vertical), false, 10.0f, 300.0f, isOpaque);
            EXPECT_NEAR (v.isEmpty() ? 300.0f : v.getStart(), rig.p (level), 1.0f);
            if (! v.isEmpty())
                EXPECT_EQ (v.getEnd(), 300.0f);

            rig.translator.dimension = 670.0f;
            rig.horizontal.level = level;
            const auto h = spanAlong (qf_test::render (rig.horizontal), true, 20.0f, 670.0f, isOpaque);
            EXPECT_NEAR (h.getEnd(), 670.0f - rig.p (level), 1.0f);
            if (! h.isEmpty())
                EXPECT_EQ (h.getStart(), 0.0f);
        }
}

TEST (LevelBars, FullAtOrAboveZeroAndOnlyTheTrackAtTheFarEnd)
{
    for (int scaleType : { 0, 1 })
    {
        SCOPED_TRACE (testing::Message() << "scaleType " << scaleType);
        const float farEnd = scaleType == 0 ? -50.0f : -24.0f;

        for (float level : { 0.0f, 2.0f })
        {
            LimiterBarRig rig (scaleType);
            rig.translator.dimension = 300.0f;
            rig.vertical.level = level;
            EXPECT_EQ (spanAlong (qf_test::render (rig.vertical), false, 10.0f, 300.0f, isOpaque), juce::Range<float> (0, 300));
            rig.translator.dimension = 670.0f;
            rig.horizontal.level = level;
            EXPECT_EQ (spanAlong (qf_test::render (rig.horizontal), true, 20.0f, 670.0f, isOpaque), juce::Range<float> (0, 670));
        }

        for (float level : { farEnd, farEnd - 30.0f })
        {
            LimiterBarRig rig (scaleType);
            rig.translator.dimension = 300.0f;
            rig.vertical.level = level;
            const auto image = qf_test::render (rig.vertical);
            EXPECT_TRUE (spanAlong (image, false, 10.0f, 300.0f, isOpaque).isEmpty());
            // The faint track: the bright middle of the gradient at 0.12 opacity.
            EXPECT_TRUE (coloursNear (image.at (10.0f, 150.0f), VN2_Colours::Main_color.withAlpha (0.12f), 4));

            rig.translator.dimension = 670.0f;
            rig.horizontal.level = level;
            const auto wide = qf_test::render (rig.horizontal);
            EXPECT_TRUE (spanAlong (wide, true, 20.0f, 670.0f, isOpaque).isEmpty());
            EXPECT_TRUE (coloursNear (wide.at (335.0f, 20.0f), VN2_Colours::Main_color.withAlpha (0.12f), 4));
        }
    }
}

TEST (LevelBars, HoldMarkCentredAndClampedAtBothEnds)
{
    struct Row { float hold; float verticalCentre; float horizontalCentre; };
    LimiterBarRig rig (0);
    const float t = 4.0f, tw = 5.0f; // vertical and horizontal hold thickness outside an editor
    const std::vector<Row> rows {
        { -6.0f, 300.0f * 150.0f / 400.0f, 670.0f - 670.0f * 150.0f / 400.0f },
        { -500.0f, 300.0f - t / 2.0f, tw / 2.0f },         // no hold yet: the far end
        { 0.0f, t / 2.0f, 670.0f - tw / 2.0f },            // flush with the 0 dB end
        { 6.0f, t / 2.0f, 670.0f - tw / 2.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "hold " << row.hold);
        rig.vertical.showHold = rig.horizontal.showHold = true;
        rig.vertical.holdLevel = rig.horizontal.holdLevel = row.hold;

        rig.translator.dimension = 300.0f;
        const auto v = spanAlong (qf_test::render (rig.vertical), false, 10.0f, 300.0f, isWhite);
        EXPECT_NEAR (v.getStart(), row.verticalCentre - t / 2.0f, 1.0f);
        EXPECT_NEAR (v.getEnd(), row.verticalCentre + t / 2.0f, 1.0f);

        rig.translator.dimension = 670.0f;
        const auto h = spanAlong (qf_test::render (rig.horizontal), true, 20.0f, 670.0f, isWhite);
        EXPECT_NEAR (h.getStart(), row.horizontalCentre - tw / 2.0f, 1.0f);
        EXPECT_NEAR (h.getEnd(), row.horizontalCentre + tw / 2.0f, 1.0f);

        rig.vertical.showHold = rig.horizontal.showHold = false;
        rig.translator.dimension = 300.0f;
        EXPECT_TRUE (spanAlong (qf_test::render (rig.vertical), false, 10.0f, 300.0f, isWhite).isEmpty());
        rig.translator.dimension = 670.0f;
        EXPECT_TRUE (spanAlong (qf_test::render (rig.horizontal), true, 20.0f, 670.0f, isWhite).isEmpty());
    }
}

// ---------------------------------------------------------------------------------------------------------
struct KBarRig
{
    explicit KBarRig (bool standardColours, float level)
    {
        translator.scaleType = 1;
        translator.dimension = 660.0f;
        bar.useStandardColours = standardColours;
        bar.showHold = false;
        bar.level = level;
        bar.setBounds (0, 0, 660, 30);
    }

    K_MeterDbToDimensionTranslator translator;
    VN2_ClippDiode diode;
    KMeter_MonitorHorizontal bar { translator, diode };
};

bool near (juce::Colour c, juce::Colour expected) { return coloursNear (c, expected, 10); }

TEST (KMeterBar, StandardColoursShowGreenYellowAndRedZones)
{
    KBarRig rig (true, 10.0f);
    const auto r = qf_test::render (rig.bar);
    EXPECT_TRUE (near (r.at (200, 15), VN2_Colours::greenMonitorColour1));
    EXPECT_TRUE (near (r.at (450, 15), VN2_Colours::yellowMonitorColour1));
    EXPECT_TRUE (near (r.at (550, 15), VN2_Colours::redMonitorColour1));
    EXPECT_TRUE (near (r.at (600, 15), VN2_Colours::redMonitorColour1.withAlpha (0.08f)));
}

TEST (KMeterBar, TheRedZoneStartsAboveFour)
{
    KBarRig rig (true, 4.0f);
    const auto r = qf_test::render (rig.bar);
    const float x4 = (float) juce::roundToInt (rig.translator.get_Dimension_from_dB (4.0f));
    EXPECT_TRUE (spanAlong (r, true, 15.0f, 660.0f, isOpaque).getEnd() <= x4 + 1.0f);
    EXPECT_TRUE (near (r.at (x4 - 10.0f, 15), VN2_Colours::yellowMonitorColour1));
}

TEST (KMeterBar, BelowTheLowEndOnlyTracks)
{
    for (bool standard : { true, false })
    {
        KBarRig rig (standard, -30.0f);
        const auto r = qf_test::render (rig.bar);
        EXPECT_TRUE (r.inkBounds ({ 0, 0, 660, 30 }, [] (juce::Colour c) { return c.getAlpha() > 30; }).isEmpty());
        EXPECT_GT (r.at (100, 15).getAlpha(), 0);
    }
}

TEST (KMeterBar, WithoutStandardColoursNoYellowAnywhere)
{
    KBarRig rig (false, 10.0f);
    const auto r = qf_test::render (rig.bar);
    EXPECT_TRUE (r.inkBounds ({ 0, 0, 660, 30 }, [] (juce::Colour c) {
                      return c.getAlpha() > 20 && coloursNear (c.withAlpha ((juce::uint8) 255), VN2_Colours::yellowMonitorColour1, 60);
                  }).isEmpty());
    EXPECT_TRUE (near (r.at (200, 15), VN2_Colours::Main_color));
    EXPECT_TRUE (near (r.at (450, 15), VN2_Colours::Main_color));
    EXPECT_TRUE (near (r.at (550, 15), VN2_Colours::redMonitorColour1));
}

// ---------------------------------------------------------------------------------------------------------
TEST (GainReductionBars, HangFromTheZeroEnd)
{
    VN2_MeterDbToDimensionTranslator translator;
    translator.scaleType = 0;
    VN2_GrMonitorVertical vertical (translator);
    VN2_GrMonitorHorizontal horizontal (translator);
    vertical.setBounds (0, 0, 20, 300);
    horizontal.setBounds (0, 0, 670, 40);
    const auto isGr = [] (juce::Colour c) { return coloursNear (c, VN2_Colours::grLevelColour, 4); };

    struct Row { float reduction; float length300; float length670; };
    for (const auto& row : { Row { 0.0f, 0.0f, 0.0f }, Row { -6.0f, 112.5f, 251.25f }, Row { -80.0f, 300.0f, 670.0f } })
    {
        SCOPED_TRACE (testing::Message() << "reduction " << row.reduction);
        vertical.gainReduction = horizontal.gainReduction = row.reduction;

        translator.dimension = 300.0f;
        const auto v = spanAlong (qf_test::render (vertical), false, 10.0f, 300.0f, isGr);
        EXPECT_EQ (v.getStart(), 0.0f);
        EXPECT_NEAR (v.getLength(), row.length300, 1.0f);

        translator.dimension = 670.0f;
        const auto h = spanAlong (qf_test::render (horizontal), true, 20.0f, 670.0f, isGr);
        EXPECT_NEAR (h.getLength(), row.length670, 1.0f);
        if (! h.isEmpty())
            EXPECT_EQ (h.getEnd(), 670.0f);
    }
}

TEST (ClipperBars, FillTheirFractionFromTheirStart)
{
    VN2_ClipperMonitorVertical vertical;
    VN2_ClipperMonitorHirizontal horizontal;
    vertical.setBounds (0, 0, 20, 300);
    horizontal.setBounds (0, 0, 670, 40);
    const auto inked = [] (juce::Colour c) { return c.getAlpha() > 0; };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();

    struct Row { float level; float fraction; };
    for (const auto& row : { Row { 0.0f, 0.0f }, Row { 0.5f, 0.5f }, Row { 1.0f, 1.0f }, Row { 1.5f, 1.0f },
                             Row { -0.5f, 0.0f }, Row { nan, 0.0f }, Row { inf, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "clipper " << row.level);
        vertical.clipperLevel = horizontal.clipperLevel = row.level;

        const auto rv = qf_test::render (vertical);
        const auto v = spanAlong (rv, false, 10.0f, 300.0f, inked);
        EXPECT_NEAR (v.getLength(), 300.0f * row.fraction, 1.0f);
        if (! v.isEmpty())
            EXPECT_EQ (v.getEnd(), 300.0f);

        const auto rh = qf_test::render (horizontal);
        const auto h = spanAlong (rh, true, 20.0f, 670.0f, inked);
        EXPECT_NEAR (h.getLength(), 670.0f * row.fraction, 1.0f);
        if (! h.isEmpty())
            EXPECT_EQ (h.getStart(), 0.0f);

        // Bright at the moving edge, faint at the start.
        if (row.level == 0.5f)
        {
            EXPECT_TRUE (coloursNear (rv.at (10, 151), VN2_Colours::clipperLevelColour1, 12));
            EXPECT_TRUE (coloursNear (rv.at (10, 299.5f), VN2_Colours::clipperLevelColour2, 12));
            EXPECT_TRUE (coloursNear (rh.at (334, 20), VN2_Colours::clipperLevelColour1, 12));
            EXPECT_TRUE (coloursNear (rh.at (0.5f, 20), VN2_Colours::clipperLevelColour2, 12));
        }
    }
}
} // namespace
