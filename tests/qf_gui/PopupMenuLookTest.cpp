#include <gtest/gtest.h>

#include <qf_gui/include_qf_gui.h>

#include <MessagePump.h>

namespace
{
juce::Image blankImage (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

bool isInk (juce::Colour c) { return c.getAlpha() > 40; }

// The rectangle of pixels with ink inside area; empty when there is none.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    return left > right ? juce::Rectangle<int>() : juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1);
}

void expectColourNear (juce::Colour actual, juce::uint32 expected, int tolerance = 2)
{
    const juce::Colour e (expected);
    EXPECT_NEAR (actual.getAlpha(), e.getAlpha(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getRed(), e.getRed(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getGreen(), e.getGreen(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getBlue(), e.getBlue(), tolerance) << actual.toDisplayString (true);
}

struct Row
{
    bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    juce::String text = "Item";
    const juce::Drawable* icon = nullptr;
    const juce::Colour* colour = nullptr;
};

juce::Image drawRow (PopupMenu_LAF& look, int w, int h, const Row& row)
{
    auto image = blankImage (w, h);
    juce::Graphics g (image);
    look.drawPopupMenuItem (g, { 0, 0, w, h }, row.separator, row.active, row.highlighted, row.ticked,
                            row.subMenu, row.text, {}, row.icon, row.colour);
    return image;
}

// The brightest pixel of a row: the text's full colour where a glyph stem covers whole pixels.
juce::Colour strongestInk (const juce::Image& image)
{
    juce::Colour best (0u);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);
    return best;
}
} // namespace

TEST (PopupMenuLook, SeparatorLineSitsInPixelRowFour)
{
    PopupMenu_LAF look;
    for (int h : { 10, 9 })
    {
        SCOPED_TRACE (h);
        Row row;
        row.separator = true;
        const auto image = drawRow (look, 100, h, row);

        EXPECT_EQ (inkBounds (image, image.getBounds()), juce::Rectangle<int> (5, 4, 90, 1).withHeight (1));
        // Translucent colours lose a little in the premultiplied image.
        expectColourNear (image.getPixelAt (50, 4), PopupMenu_LAF::separatorColour, 4);
    }
}

TEST (PopupMenuLook, HighlightedActiveRowHasTheGradientBar)
{
    PopupMenu_LAF look;
    Row row;
    row.highlighted = true;
    row.text = {};
    const auto image = drawRow (look, 200, 40, row);

    EXPECT_FALSE (isInk (image.getPixelAt (0, 0))) << "the bar leaves a one-pixel rim";
    expectColourNear (image.getPixelAt (100, 1), 0xff3f3f3f, 3);
    expectColourNear (image.getPixelAt (100, 19), PopupMenu_LAF::highlightMiddle, 3);
    expectColourNear (image.getPixelAt (100, 38), PopupMenu_LAF::highlightBottom, 3);
}

TEST (PopupMenuLook, InactiveRowsShowNoBarAndHalfAlphaText)
{
    PopupMenu_LAF look;
    Row row;
    row.highlighted = true;
    row.active = false;
    row.text = "IIII";
    const auto image = drawRow (look, 200, 24, row);

    EXPECT_FALSE (isInk (image.getPixelAt (150, 12))) << "no highlight bar";
    EXPECT_NEAR (strongestInk (image).getAlpha(), 0x80, 2);
    expectColourNear (strongestInk (image).withAlpha ((juce::uint8) 0xff), PopupMenu_LAF::textColour, 3);
}

TEST (PopupMenuLook, AnItemsOwnColourChangesNothing)
{
    PopupMenu_LAF look;
    const auto red = juce::Colours::red;

    for (bool active : { true, false })
    {
        Row plain, coloured;
        plain.active = coloured.active = active;
        plain.text = coloured.text = "Coloured";
        coloured.colour = &red;

        const auto a = drawRow (look, 200, 24, plain), b = drawRow (look, 200, 24, coloured);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;
    }
}

TEST (PopupMenuLook, TickedRowWithAnIconShowsOnlyTheIcon)
{
    PopupMenu_LAF look;
    juce::DrawablePath icon;
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    icon.setPath (square);
    icon.setFill (juce::Colours::green);

    Row iconOnly, iconTicked, tickOnly;
    iconOnly.text = iconTicked.text = tickOnly.text = {};
    iconOnly.icon = iconTicked.icon = &icon;
    iconTicked.ticked = tickOnly.ticked = true;

    const auto a = drawRow (look, 200, 24, iconOnly), b = drawRow (look, 200, 24, iconTicked);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << "," << y;

    // The icon is centred in the icon column, never scaled up; a tick fills the column in the text colour.
    EXPECT_EQ (inkBounds (a, a.getBounds()), juce::Rectangle<int> (9, 7, 11, 10)) << "x 9.5 to 19.5";
    const auto tick = drawRow (look, 200, 24, tickOnly);
    EXPECT_FALSE (inkBounds (tick, tick.getBounds()).isEmpty());
    EXPECT_EQ (strongestInk (tick), juce::Colour (PopupMenu_LAF::textColour));
}

TEST (PopupMenuLook, NarrowRowsAreNarrowedByAFifthOfTheirTwentieth)
{
    PopupMenu_LAF look;
    const auto textLeft = [&look] (int w)
    {
        Row row;
        row.text = "H";
        const auto image = drawRow (look, w, 24, row);
        return inkBounds (image, image.getBounds()).getX();
    };

    // Wide rows are narrowed by 5 each side, a row of 80 by 80 / 20 = 4, a row of 60 by 3.
    EXPECT_EQ (textLeft (200), textLeft (100));
    EXPECT_EQ (textLeft (80), textLeft (100) - 1);
    EXPECT_EQ (textLeft (60), textLeft (100) - 2);
}

TEST (PopupMenuLook, SubmenuArrowSitsAtTheRightEdge)
{
    PopupMenu_LAF look;
    Row row;
    row.text = {};
    row.subMenu = true;
    const auto image = drawRow (look, 200, 24, row);
    const auto arrow = inkBounds (image, image.getBounds());

    // Narrowed row ends at 194; the arrow's strip is 0.6 x the font's ascent wide.
    const auto arrowH = 0.6f * juce::Font (17.0f).getAscent();
    EXPECT_NEAR (arrow.getX(), 194 - (int) arrowH, 2);
    EXPECT_NEAR (arrow.getCentreY(), 12, 1);
    EXPECT_NEAR (arrow.getHeight(), arrowH, 3);
}

TEST (PopupMenuLook, SectionHeaderSitsInTheLowerLeftOfEightyPercent)
{
    PopupMenu_LAF look;
    auto image = blankImage (200, 40);
    {
        juce::Graphics g (image);
        look.drawPopupMenuSectionHeader (g, { 0, 0, 200, 40 }, "HEADER");
    }

    const auto ink = inkBounds (image, image.getBounds());
    EXPECT_GE (ink.getX(), 12);
    EXPECT_LE (ink.getX(), 14);
    EXPECT_LE (ink.getBottom(), 32) << "nothing in the lowest fifth of the row";
    EXPECT_GE (ink.getBottom(), 26) << "anchored to the bottom of the band";
    EXPECT_EQ (strongestInk (image), juce::Colour (PopupMenu_LAF::headerColour));
}

TEST (PopupMenuLook, BackgroundIsAVerticalGradientWithAnOutline)
{
    PopupMenu_LAF look;
    auto image = blankImage (120, 101);
    {
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, 120, 101);
    }

    expectColourNear (image.getPixelAt (60, 1), PopupMenu_LAF::backgroundTop, 2);
    expectColourNear (image.getPixelAt (60, 50), 0xff2f2f2f, 2);
    expectColourNear (image.getPixelAt (60, 99), PopupMenu_LAF::backgroundBottom, 2);

    // The outline: black at 0x99 over the gradient, on each edge.
    const auto outlined = juce::Colour (PopupMenu_LAF::backgroundTop).overlaidWith (juce::Colour (PopupMenu_LAF::backgroundOutline));
    expectColourNear (image.getPixelAt (60, 0), outlined.getARGB(), 3);
    expectColourNear (image.getPixelAt (0, 50), juce::Colour (0xff2f2f2f).overlaidWith (juce::Colour (PopupMenu_LAF::backgroundOutline)).getARGB(), 3);
}

TEST (PopupMenuLook, ARealMenuShowsWithTheLook)
{
    PopupMenu_LAF look;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("Section");
    menu.addItem (1, "First");
    menu.addItem (2, "Second", false, true);
    menu.addSeparator();
    juce::PopupMenu sub;
    sub.addItem (3, "Inner");
    menu.addSubMenu ("More", sub);

    juce::Component target;
    target.setBounds (100, 100, 50, 20);
    target.addToDesktop (0);
    target.setVisible (true);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target));

    juce::Component* window = nullptr;
    ASSERT_TRUE (pumpUntil ([&window]
                            {
                                for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                                    if (auto* c = juce::Desktop::getInstance().getComponent (i))
                                        if (c->getName() == "menu" && c->isShowing())
                                            window = c;
                                return window != nullptr;
                            },
                            3000));

    const auto image = window->createComponentSnapshot (window->getLocalBounds());
    const auto h = (float) window->getHeight();
    const auto y = window->getHeight() / 2;
    const auto expected = juce::Colour (PopupMenu_LAF::backgroundTop)
                              .interpolatedWith (juce::Colour (PopupMenu_LAF::backgroundBottom), ((float) y + 0.5f) / h);
    expectColourNear (image.getPixelAt (2, y), expected.getARGB(), 3);

    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessages();
    target.removeFromDesktop();
}
