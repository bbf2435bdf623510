#include "WidgetFixture.h"

#include <gui/widgets/VN2d_LAF_Methods.h>
#include <gui/widgets/VN2d_PopupMenu_LAF.h>
#include <gui/widgets/VN2d_ToolTipWindow_LAF.h>

using namespace widget_test;

namespace
{
juce::Image paintLook (const VN2d_LAF_Methods& look, int w, int h, bool lit)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    juce::Graphics g (image);
    look.paintButton (g, lit, true);
    return image;
}

bool reddish (juce::Colour c) { return c.getRed() > c.getGreen() + 0x10; }
} // namespace

TEST (VN2d_LAF_Methods, AWidgetWithoutAreaPaintsNothing)
{
    for (const bool lit : { false, true })
    {
        VN2d_LAF_Methods look;
        look.setScaleAndBounds (1.0f, 0, 0);
        EXPECT_TRUE (look.frameBounds.isEmpty());
        EXPECT_TRUE (look.bodyBounds (lit).isEmpty());

        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        look.paintButton (g, lit, false);
        EXPECT_EQ (inkBounds (image, image.getBounds(), 1), juce::Rectangle<int>()) << "lit " << lit;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
    }
}

TEST (VN2d_LAF_Methods, GeometryFollowsTheScale)
{
    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (s);
        VN2d_LAF_Methods look;
        look.setScaleAndBounds (s, 100, 80);
        EXPECT_EQ (look.contentBounds, juce::Rectangle<int> (0, 0, 100, 80));
        EXPECT_EQ (look.frameBounds, juce::Rectangle<float> (0, 0, 100, 80).reduced (s / 2.0f));
        EXPECT_EQ (look.bodyBounds (false), look.frameBounds.reduced (2.0f * s));
        EXPECT_EQ (look.bodyBounds (true), look.frameBounds.reduced (3.0f * s));
        EXPECT_EQ (look.bodyBounds (true), look.bodyBounds (false).reduced (s)) << "the lit body sinks by one step";
    }
}

TEST (VN2d_LAF_Methods, AtScaleTwoOutlinesAreTwoPixelsAndCornersTwelve)
{
    VN2d_LAF_Methods look;
    look.setScaleAndBounds (2.0f, 100, 80);
    juce::Image image (juce::Image::ARGB, 100, 80, true);
    juce::Graphics g (image);
    look.drawComponentFrame (g, true);

    // Along the left edge, half-way down: two columns of frame, one of background, then the black inside.
    const auto mid = 40.0f;
    for (const float x : { 0.0f, 1.0f })
        EXPECT_GT (pixel (image, x, mid).getRed(), 0x30) << x;
    EXPECT_TRUE (near (pixel (image, 2, mid), VN2d::Colours::background, 12));
    EXPECT_TRUE (near (pixel (image, 4, mid), VN2d::Colours::black));

    // A corner of 12 leaves the outermost corner pixels to the background.
    EXPECT_TRUE (near (pixel (image, 1, 1), VN2d::Colours::background, 12));
    EXPECT_TRUE (near (pixel (image, 6, 6), VN2d::Colours::black, 20)) << "inside the rounded inner fill";
    // The frame runs from dark at the top to light at the bottom.
    EXPECT_LT (pixel (image, 50, 0.0f).getRed(), pixel (image, 50, 79).getRed());
}

TEST (VN2d_LAF_Methods, ButtonBodiesInTheirColours)
{
    VN2d_LAF_Methods look;
    look.setScaleAndBounds (2.0f, 120, 80);
    const auto released = paintLook (look, 120, 80, false);
    const auto lit = paintLook (look, 120, 80, true);

    const auto rb = look.bodyBounds (false);
    const auto lb = look.bodyBounds (true);

    EXPECT_TRUE (near (pixel (released, 60, rb.getY() + 0.5f), VN2d::Colours::lightFrame2, 30)) << "bright top edge";
    EXPECT_TRUE (near (pixel (released, 60, rb.getY() + 4), VN2d::Colours::lightGrey, 12));
    EXPECT_TRUE (near (pixel (released, 60, rb.getBottom() - 4), VN2d::Colours::darkGrey, 12));
    EXPECT_FALSE (reddish (pixel (released, 60, 40)));

    EXPECT_TRUE (near (pixel (lit, 60, lb.getY() + 0.5f), VN2d::Colours::darkFrame2, 12)) << "dark outline";
    EXPECT_TRUE (near (pixel (lit, 60, lb.getY() + 4), VN2d::Colours::darkRed, 6));
    EXPECT_TRUE (near (pixel (lit, 60, lb.getBottom() - 4), VN2d::Colours::lightRed, 6));
    EXPECT_TRUE (reddish (pixel (lit, 60, 40)));
}

TEST (VN2d_PopupMenu_LAF, ItemsShowHighlightAndTick)
{
    VN2d_PopupMenu_LAF laf;
    const int w = 200, h = 24;

    struct Row
    {
        const char* name;
        bool active, highlighted, ticked;
        bool showsHighlight, showsDot;
    };
    const Row rows[] = {
        { "plain", true, false, false, false, false },
        { "highlighted", true, true, false, true, false },
        { "highlighted but disabled", false, true, false, false, false },
        { "ticked", true, false, true, false, true },
        { "ticked and disabled", false, false, true, false, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        laf.drawPopupMenuItem (g, { 0, 0, w, h }, false, row.active, row.highlighted, row.ticked, false, "VU 1", {},
                               nullptr, nullptr);

        // Right of the text, where only a highlight can reach.
        EXPECT_EQ (pixel (image, w - 6, h / 2).getRed() > 0x20, row.showsHighlight);
        EXPECT_EQ (pixel (image, 1, h / 2).getRed(), 0) << "the highlight keeps 2 px from the edge";
        EXPECT_EQ (near (pixel (image, h / 2, h / 2), VN2d::Colours::white, 8), row.showsDot);
    }
}

TEST (VN2d_PopupMenu_LAF, BackgroundRunsFromBlackAndIsFramed)
{
    VN2d_PopupMenu_LAF laf;
    juce::Image image (juce::Image::ARGB, 100, 200, true);
    juce::Graphics g (image);
    laf.drawPopupMenuBackground (g, 100, 200);
    EXPECT_TRUE (near (pixel (image, 50, 2), VN2d::Colours::black, 4));
    EXPECT_TRUE (near (pixel (image, 50, 197), VN2d::Colours::background, 4));
    EXPECT_GT (pixel (image, 0, 100).getRed(), 0x30) << "the frame";
}

class ToolTipLook : public ::testing::Test
{
protected:
    float scale = 1.0f;
    VN2d_ToolTipWindow_LAF laf { &scale };
    const juce::Rectangle<int> area { 0, 0, 800, 480 };
};

TEST_F (ToolTipLook, OpensBesideThePointerAwayFromTheNearerEdges)
{
    const juce::String tip ("Reference level");
    const auto layout = laf.layoutTooltipText (tip, juce::Colours::black);
    const auto w = (int) (layout.getWidth() + 20.0f);
    const auto h = (int) (layout.getHeight() + 20.0f);
    ASSERT_EQ (layout.getNumLines(), 1);

    struct Row
    {
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    };
    const Row rows[] = {
        { { 100, 100 }, { 124, 106 } },         // upper left: right of and below the pointer
        { { 600, 100 }, { 600 - 12 - w, 106 } }, // upper right: its right edge 12 left of the pointer
        { { 100, 300 }, { 124, 300 - 6 - h } },  // lower left: above the pointer
        { { 600, 300 }, { 600 - 12 - w, 300 - 6 - h } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.mouse.toString());
        EXPECT_EQ (laf.getTooltipBounds (tip, row.mouse, area), juce::Rectangle<int> (row.topLeft.x, row.topLeft.y, w, h));
    }
}

TEST_F (ToolTipLook, APadOfTwentySurroundsTheText)
{
    // So a text laid out 100 x 16 gets a window of 120 x 36; one line of the 14 px font, 34.
    const juce::String tip ("Reference level");
    const auto layout = laf.layoutTooltipText (tip, juce::Colours::black);
    const auto bounds = laf.getTooltipBounds (tip, { 10, 10 }, area);
    EXPECT_EQ (bounds.getWidth(), (int) (layout.getWidth() + 20.0f));
    EXPECT_EQ (bounds.getHeight(), (int) (layout.getHeight() + 20.0f));
    EXPECT_EQ (bounds.getHeight(), 34);
}

TEST_F (ToolTipLook, StaysInsideTheAreaAndIsCutToIt)
{
    const juce::String tip ("Reference level");
    const auto inside = laf.getTooltipBounds (tip, { 5, 475 }, area);
    EXPECT_TRUE (area.contains (inside)) << inside.toString();

    const juce::Rectangle<int> small (50, 40, 60, 20);
    const auto cut = laf.getTooltipBounds (tip, { 60, 45 }, small);
    EXPECT_EQ (cut, small);
}

TEST_F (ToolTipLook, LongTextsWrapIntoBalancedLines)
{
    const juce::String tips[] = {
        "Double-click to type a value; drag up or down to change it, Ctrl-click to reset it to its start",
        "Reference level of the needle: the level that reads 0 on the scale. Drag or double-click to type.",
    };
    for (const float s : { 1.0f, 2.0f })
        for (const auto& tip : tips)
        {
            SCOPED_TRACE (juce::String (s) + ": " + tip);
            scale = s;
            const auto layout = laf.layoutTooltipText (tip, juce::Colours::black);
            ASSERT_EQ (layout.getNumLines(), 2);
            const auto first = layout.getLine (0).getLineBoundsX().getLength();
            const auto second = layout.getLine (1).getLineBoundsX().getLength();
            EXPECT_LE (layout.getWidth(), 400.0f * s);
            EXPECT_GE (juce::jmin (first, second), 0.85f * juce::jmax (first, second));
        }
}

TEST_F (ToolTipLook, AtScaleTwoEverythingDoubles)
{
    scale = 2.0f;
    const juce::String tip ("Reference level");
    const auto layout = laf.layoutTooltipText (tip, juce::Colours::black);
    ASSERT_GT (layout.getNumLines(), 0);
    EXPECT_FLOAT_EQ (layout.getLine (0).runs.getFirst()->font.getHeight(), 28.0f);
    EXPECT_EQ (laf.getTooltipBounds (tip, { 10, 10 }, area).getWidth(), (int) (layout.getWidth() + 40.0f));

    const int W = 200, H = 60;
    juce::Image image (juce::Image::ARGB, W, H, true);
    juce::Graphics g (image);
    laf.drawTooltip (g, tip, W, H);

    // The outline: 2 px of white at 0xbf over the fill; a corner of 10 leaves the outermost pixel clear.
    const auto edge = pixel (image, 1, H / 2);
    EXPECT_GT (edge.getRed(), 0x90);
    EXPECT_LT (pixel (image, 3, H / 2).getRed(), 0x30) << "inside the 2 px outline";
    EXPECT_GT (pixel (image, 3, H / 2).getAlpha(), 0xd0);
    EXPECT_LT (pixel (image, 0, 0).getAlpha(), 0x40);
    // The text starts 20 in: nothing bright before it.
    EXPECT_EQ (inkBounds (image, { 4, 4, 15, H - 8 }, 0xa0), juce::Rectangle<int>());
}
