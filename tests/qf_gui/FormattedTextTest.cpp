#include <gtest/gtest.h>

#include <qf_gui/include_qf_gui.h>

namespace
{
// One character per text character: '.' for a markup character, otherwise the digit of its font entry.
std::string fontPattern (const juce::String& text)
{
    QfFormattedText area;
    std::string pattern;
    for (auto font : QfFormattedText::computeCharacterFonts (text, area.startTokens, area.endTokens))
        pattern += font == QfFormattedText::tokenFont ? '.' : (char) ('0' + font);
    return pattern;
}

// Whole pixels: a range's bounds are rounded outwards, so an invisible token may still measure up to 2.
float widthOf (QfFormattedText& area, int start, int end)
{
    return area.editor.getTextBounds ({ start, end }).getBounds().toFloat().getWidth();
}

struct Shown
{
    Shown (const juce::String& text, float height = 20.0f)
    {
        area.setSize (600, 60);
        area.baseFont = juce::Font (height);
        area.defineTokens();
        area.editor.setText (text, false);
        area.renderText();
    }

    QfFormattedText area;
};
} // namespace

TEST (FormattedText, MarksEachCharacterWithTheFontOfItsSpan)
{
    struct Case
    {
        const char* text;
        const char* pattern;
    };

    const Case cases[] = {
        { "plain text", "0000000000" },
        { "<b>Title</b> rest", "...11111....00000" },
        { "<b>a</b> and <b>c</b>", "...1....00000...1...." },
        { "</b>x<b>y", "000000000" },
        { "x <b>never closed", "00000000000000000" },
        { "<b>bold <i>it</i> bold</b>", "...11111...33....11111...." },
        // An earlier pair's tokens inside a later span stay invisible; the later style wins inside.
        { "<i>see <b>this</b></i>", "...3333...3333........" },
        { "<u>under</u> <i>it</i>", "...22222.... ...33...." },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto expected = std::string (c.pattern);
        std::replace (expected.begin(), expected.end(), ' ', '0');
        EXPECT_EQ (fontPattern (c.text), expected);
    }
}

TEST (FormattedText, TableHoldsThePlainBaseAndOneStylePerPair)
{
    QfFormattedText area;
    area.baseFont = juce::Font (18.0f);
    area.defineTokens();

    ASSERT_EQ (area.fonts.size(), 4);
    EXPECT_EQ (area.startTokens, juce::StringArray ({ "", "<b>", "<u>", "<i>" }));
    EXPECT_EQ (area.endTokens, juce::StringArray ({ "", "</b>", "</u>", "</i>" }));

    const int styles[] = { juce::Font::plain, juce::Font::bold, juce::Font::underlined, juce::Font::italic };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (area.fonts[i].getStyleFlags(), styles[i]) << i;
        EXPECT_FLOAT_EQ (area.fonts[i].getHeight(), 18.0f) << i;
    }
    EXPECT_EQ (area.baseFont.getStyleFlags(), juce::Font::plain);
}

TEST (FormattedText, ShownTextTakesItsSpanFontsAndTokensTakeNoRoom)
{
    Shown shown ("<b>Title</b> rest");
    auto& area = shown.area;

    EXPECT_EQ (area.editor.getText(), "<b>Title</b> rest") << "the markup stays in the text";
    EXPECT_NEAR (widthOf (area, 3, 8), area.fonts[1].getStringWidthFloat ("Title"), 1.5f);
    EXPECT_NEAR (widthOf (area, 13, 17), area.fonts[0].getStringWidthFloat ("rest"), 1.5f);
    EXPECT_LE (widthOf (area, 0, 3), 2.0f);
    EXPECT_LE (widthOf (area, 8, 12), 2.0f);
}

TEST (FormattedText, PlainTextIsDrawnWhollyInTheBaseFont)
{
    Shown shown ("plain words only");
    EXPECT_NEAR (widthOf (shown.area, 0, 16), shown.area.fonts[0].getStringWidthFloat ("plain words only"), 1.5f);
}

TEST (FormattedText, NestedMarkupShowsNoTokenAndNoExtraWidth)
{
    Shown nested ("<i>see <b>this</b></i>");
    Shown flat ("<i>see this</i>");

    EXPECT_NEAR ((float) nested.area.editor.getTextWidth(), (float) flat.area.editor.getTextWidth(), 1.0f);
    EXPECT_LE (widthOf (nested.area, 7, 10), 2.0f) << "the inner <b> is invisible";
}

TEST (FormattedText, RenderingTwiceChangesNothingAndRestoresTheCaret)
{
    Shown shown ("<b>Title</b> and some plain text");
    auto& area = shown.area;

    std::vector<float> before;
    for (int i = 0; i < area.editor.getTotalNumChars(); ++i)
        before.push_back (widthOf (area, i, i + 1));

    area.editor.setCaretPosition (9);
    area.renderText();

    EXPECT_EQ (area.editor.getText(), "<b>Title</b> and some plain text");
    for (int i = 0; i < area.editor.getTotalNumChars(); ++i)
        EXPECT_FLOAT_EQ (widthOf (area, i, i + 1), before[(size_t) i]) << i;

    EXPECT_EQ (area.editor.getCaretPosition(), 9);
    EXPECT_TRUE (area.editor.getHighlightedRegion().isEmpty());
}

TEST (FormattedText, EditorIsReadOnlyAndFillsTheArea)
{
    QfFormattedText area;
    area.setBounds (3, 4, 250, 30);

    EXPECT_TRUE (area.editor.isReadOnly());
    EXPECT_TRUE (area.editor.isMultiLine());
    EXPECT_FALSE (area.editor.isPopupMenuEnabled());
    EXPECT_EQ (area.editor.getBounds(), juce::Rectangle<int> (0, 0, 250, 30));
    EXPECT_EQ (area.editor.findColour (juce::TextEditor::textColourId), juce::Colours::white);
}
