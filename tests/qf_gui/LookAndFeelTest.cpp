#include <GuiTestKit.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
std::string faceOf (const juce::Typeface::Ptr& face)
{
    return face == nullptr ? "none" : (face->getName() + " " + face->getStyle()).toStdString();
}

// Draws one line of text the way a widget does, with a font made afresh at each paint, in a box inside a
// larger picture so ink outside the box shows.
struct TextBox : juce::Component
{
    TextBox (juce::String textToDraw, juce::String family, int flags, juce::Rectangle<int> boxArea)
        : text (std::move (textToDraw)), typefaceName (std::move (family)), styleFlags (flags), box (boxArea)
    {
        setSize (box.getRight() + 20, box.getBottom() + 20);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (typefaceName, (float) box.getHeight(), styleFlags));
        g.drawText (text, box, juce::Justification::centred, false);
    }

    juce::String text, typefaceName;
    int styleFlags;
    juce::Rectangle<int> box;
};

const juce::String defaultSans = juce::Font::getDefaultSansSerifFontName();
} // namespace

TEST (QfLookAndFeel, ChoosesTheLatoFaceByTheBoldAndItalicFlagsAlone)
{
    QfLookAndFeel look;

    const std::string expected[] = { "Lato Regular", "Lato Bold", "Lato Italic", "Lato Bold Italic",
                                     "Lato Regular", "Lato Regular", "Lato Regular", "Lato Regular" };

    for (int flags = 0; flags < 8; ++flags)
    {
        SCOPED_TRACE (flags);
        EXPECT_EQ (faceOf (look.getTypefaceForFont (juce::Font (14.0f, flags))), expected[flags]);
    }

    // The family a font names is not looked at.
    EXPECT_EQ (faceOf (look.getTypefaceForFont (juce::Font ("Helvetica Neue", 14.0f, juce::Font::bold))), "Lato Bold");
    EXPECT_EQ (faceOf (look.getTypefaceForFont (juce::Font ("Liberation Serif", "Italic", 14.0f))), "Lato Italic");
}

TEST (QfLookAndFeel, SetsTheMenuColoursOverTheDarkScheme)
{
    QfLookAndFeel look;
    juce::LookAndFeel_V4 framework;

    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xff36383du);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0xff252629u);
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId).getARGB(), 0xff252629u);
    EXPECT_EQ (look.findColour (juce::Label::textColourId), framework.findColour (juce::Label::textColourId));

    const auto& c = look.mainMenuColours;
    const juce::uint32 fields[] = { c.backgroundTopColour.getARGB(), c.backgroundBottomColour.getARGB(), c.onColour.getARGB(),
                                    c.normalColour.getARGB(), c.disabledColour.getARGB(), c.blinkColour.getARGB() };
    const juce::uint32 expected[] = { 0xff252629, 0xff252629, 0xffd63232, 0xffb3b6bd, 0xff51565f, 0xff0092ff };
    for (size_t i = 0; i < std::size (fields); ++i)
        EXPECT_EQ (fields[i], expected[i]) << "field " << i;
}

TEST (QfLookAndFeel, TextStillDrawsAfterAnotherLookWasDestroyed)
{
    QfFontPolicy policy;
    auto popupLook = std::make_unique<QfLookAndFeel>();
    QfLookAndFeel editorLook;

    TextBox label ("Ygp 0123", defaultSans, juce::Font::plain, { 10, 10, 100, 16 });
    label.setLookAndFeel (&editorLook);

    const auto area = label.getLocalBounds().toFloat();
    const auto before = qf_test::render (label).inkAmount (area, juce::Colours::black);
    ASSERT_GT (before, 0.0);

    // Empties the framework's typeface cache while the label still draws.
    popupLook.reset();

    const auto after = qf_test::render (label).inkAmount (area, juce::Colours::black);
    EXPECT_DOUBLE_EQ (after, before);
    label.setLookAndFeel (nullptr);
}

TEST (QfFontPolicy, IsTheDefaultLookOnlyWhileHeld)
{
    ASSERT_EQ (QfFontPolicy::getNumHolders(), 0);

    {
        QfFontPolicy first;
        auto* installed = QfFontPolicy::getInstalled();
        ASSERT_NE (installed, nullptr);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), installed);

        {
            QfFontPolicy second;
            EXPECT_EQ (QfFontPolicy::getNumHolders(), 2);
            EXPECT_EQ (QfFontPolicy::getInstalled(), installed);
        }

        // Still held by the first.
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), installed);
    }

    EXPECT_EQ (QfFontPolicy::getInstalled(), nullptr);
    EXPECT_EQ (dynamic_cast<QfFontPolicyLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

TEST (QfFontPolicy, SansAndHelveticaNeueResolveToTheEmbeddedLiberationSans)
{
    QfFontPolicy policy;
    auto& installed = *QfFontPolicy::getInstalled();

    struct Case
    {
        const char* name;
        juce::Font font;
        bool bold, italic;
        const char* face;
    };

    const Case cases[] = {
        { "Helvetica Neue Regular 16", juce::Font ("Helvetica Neue", "Regular", 16.0f), false, false, "Liberation Sans Regular" },
        { "Helvetica Neue bold", juce::Font ("Helvetica Neue", 16.0f, juce::Font::bold), true, false, "Liberation Sans Bold" },
        { "unnamed plain", juce::Font (16.0f), false, false, "Liberation Sans Regular" },
        { "unnamed bold", juce::Font (16.0f, juce::Font::bold), true, false, "Liberation Sans Bold" },
        { "unnamed italic", juce::Font (16.0f, juce::Font::italic), false, true, "Liberation Sans Italic" },
        { "unnamed bold italic", juce::Font (16.0f, juce::Font::bold | juce::Font::italic), true, true, "Liberation Sans Bold Italic" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto face = c.font.getTypefacePtr();
        // The very face built from the embedded file, not one the machine happens to have installed.
        EXPECT_EQ (face.get(), installed.getEmbeddedFace (c.bold, c.italic).get());
        EXPECT_EQ (faceOf (face), c.face);
    }

    // Any other family is the framework's business.
    EXPECT_FALSE (QfFontPolicyLookAndFeel::isSubstituted (juce::Font ("DejaVu Serif", 16.0f, 0)));
}

TEST (QfFontPolicy, TextSitsInsideItsBoxWithItsDescenders)
{
    QfFontPolicy policy;
    const juce::Rectangle<int> box (20, 20, 80, 16);

    for (const auto& family : { juce::String ("Helvetica Neue"), defaultSans })
    {
        SCOPED_TRACE (family);
        TextBox text ("Ygp", family, juce::Font::plain, box);

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            const auto picture = qf_test::render (text, scale);
            const auto ink = picture.inkBounds (text.getLocalBounds().toFloat(), juce::Colours::black);

            ASSERT_FALSE (ink.isEmpty());
            EXPECT_TRUE (box.toFloat().contains (ink)) << ink.toString() << " outside " << box.toString();
            // The descenders reach well below the middle of the box: the text is not cut off at its baseline.
            EXPECT_GT (ink.getBottom(), (float) box.getCentreY() + 4.0f);
            EXPECT_LT (ink.getY(), (float) box.getCentreY() - 4.0f);
        }
    }
}

TEST (QfFontPolicy, BoldDrawsMoreInkThanPlain)
{
    QfFontPolicy policy;
    const juce::Rectangle<int> box (10, 10, 120, 20);

    TextBox plain ("Ygp Bold", defaultSans, juce::Font::plain, box);
    TextBox bold ("Ygp Bold", defaultSans, juce::Font::bold, box);

    const auto area = plain.getLocalBounds().toFloat();
    const auto plainInk = qf_test::render (plain).inkAmount (area, juce::Colours::black);
    const auto boldInk = qf_test::render (bold).inkAmount (area, juce::Colours::black);

    EXPECT_GT (plainInk, 0.0);
    EXPECT_GT (boldInk, plainInk * 1.2);
}
