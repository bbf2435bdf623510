#include <GuiTestKit.h>

#include <qf_gui/include_qf_gui.h>

namespace
{
// The defaults are distinct colours, so a probe can tell which one was used.
MainMenuColours testColours() { return QfMainMenu::defaultColours(); }

juce::Path square (float side = 10.0f)
{
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, side, side);
    return p;
}

// The most opaque pixel: full content colour where the content covers a whole pixel.
juce::Colour strongest (const qf_test::Rendering& r)
{
    juce::Colour best;
    for (int y = 0; y < r.image.getHeight(); ++y)
        for (int x = 0; x < r.image.getWidth(); ++x)
            if (r.image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = r.image.getPixelAt (x, y);
    return best;
}

bool isInk (juce::Colour c) { return c.getAlpha() > 100; }

// A button painted pressed or not, straight into an image.
template <typename ButtonType>
qf_test::Rendering paintButton (ButtonType& button, bool down, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, (int) ((float) button.getWidth() * scale),
                       (int) ((float) button.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    button.paintButton (g, false, down);
    return { image, scale, {} };
}

struct ShapeButtonFixture
{
    ShapeButtonFixture()
    {
        parent.setSize (100, 60);
        parent.addAndMakeVisible (button);
        button.setShape (square());
        button.setBounds (0, 0, 60, 40);
        button.setContentHeight (20.0f);
        button.setColours (testColours());
    }

    juce::Component parent;
    MenuBarShapeButton button;
};
} // namespace

TEST (MenuBarButtons, ContentTakesTheColourOfItsStateWithDisabledWinning)
{
    struct Case
    {
        const char* name;
        bool on, enabled, parentEnabled;
        juce::uint32 expected;
    };

    const Case cases[] = {
        { "normal", false, true, true, 0xffb3b6bd },
        { "on", true, true, true, 0xffd63232 },
        { "disabled", false, false, true, 0xff51565f },
        { "disabled and on", true, false, true, 0xff51565f },
        { "parent disabled", true, true, false, 0xff51565f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ShapeButtonFixture shape;
        MenuBarTextButton text;
        shape.parent.addAndMakeVisible (text);
        text.setText ("Copy");
        text.setBounds (0, 0, 80, 30);
        text.setContentHeight (20.0f);
        text.setColours (testColours());

        for (MenuBarButton* button : { (MenuBarButton*) &shape.button, (MenuBarButton*) &text })
        {
            button->setToggleable (true);
            button->setToggleState (c.on, juce::dontSendNotification);
            button->setEnabled (c.enabled);
        }
        shape.parent.setEnabled (c.parentEnabled);

        const auto shapeImage = qf_test::render (shape.button);
        EXPECT_TRUE (colourNear (shapeImage.at (30, 20), juce::Colour (c.expected), 0));
        EXPECT_EQ (shapeImage.at (2, 2), juce::Colour()) << "no background";
        EXPECT_TRUE (colourNear (strongest (qf_test::render (text)), juce::Colour (c.expected), 1));
    }
}

TEST (MenuBarButtons, ShapeIsFittedToTheContentHeightAndCentred)
{
    ShapeButtonFixture f;
    EXPECT_EQ (f.button.shape.getBounds(), juce::Rectangle<float> (20.0f, 10.0f, 20.0f, 20.0f));
    EXPECT_EQ (f.button.getContentWidthForHeight (30.0f), 30);

    f.button.setBounds (0, 0, 80, 40);
    EXPECT_EQ (f.button.shape.getBounds(), juce::Rectangle<float> (30.0f, 10.0f, 20.0f, 20.0f)) << "re-centred, same size";
}

TEST (MenuBarButtons, PressedShapeShrinksToNinetyTwoPercentAboutItsCentre)
{
    ShapeButtonFixture f;
    f.button.setShape (square());
    f.button.setContentHeight (25.0f);

    const auto up = paintButton (f.button, false, 2.0f).inkBounds ({ 0, 0, 60, 40 }, isInk);
    const auto down = paintButton (f.button, true, 2.0f).inkBounds ({ 0, 0, 60, 40 }, isInk);

    EXPECT_NEAR (up.getWidth(), 25.0f, 0.5f);
    EXPECT_NEAR (down.getWidth(), 25.0f * 0.92f, 0.5f);
    EXPECT_NEAR (down.getHeight(), 25.0f * 0.92f, 0.5f);
    EXPECT_NEAR (down.getCentreX(), up.getCentreX(), 0.5f);
    EXPECT_NEAR (down.getCentreY(), up.getCentreY(), 0.5f);
    EXPECT_EQ (f.button.shape.getBounds().getHeight(), 25.0f) << "the stored shape is not changed by the paint";
}

TEST (MenuBarButtons, PressedTextIsDrawnAtNinetySixPercentAboutTheSameCentre)
{
    MenuBarTextButton text;
    text.setText ("Paste");
    text.setBounds (0, 0, 120, 50);
    text.setContentHeight (30.0f);
    text.setColours (testColours());

    const auto up = paintButton (text, false, 2.0f).inkBounds ({ 0, 0, 120, 50 }, isInk);
    const auto down = paintButton (text, true, 2.0f).inkBounds ({ 0, 0, 120, 50 }, isInk);

    EXPECT_NEAR (down.getHeight() / up.getHeight(), 0.96f, 0.03f);
    EXPECT_NEAR (down.getCentreX(), up.getCentreX(), 1.0f);
    EXPECT_NEAR (down.getCentreY(), up.getCentreY(), 1.0f);
    EXPECT_FLOAT_EQ (text.font.getHeight(), 30.0f);
}

TEST (MenuBarButtons, TextWidthIsMeasuredInTheEmbeddedBoldFaceRoundedUp)
{
    MenuBarTextButton text;
    text.setText ("Snapshot:");
    text.setContentHeight (12.0f);

    const auto lato = juce::Font (qf_embedded_fonts::lato (true, false)).withHeight (24.0f);
    EXPECT_EQ (text.getContentWidthForHeight (24.0f), (int) std::ceil (lato.getStringWidthFloat ("Snapshot:")));
    EXPECT_FLOAT_EQ (text.font.getHeight(), 12.0f) << "measuring leaves the font alone";
    EXPECT_EQ (text.font.getTypefacePtr()->getName(), lato.getTypefacePtr()->getName());
}

TEST (MenuBarButtons, EmptyShapeMeasuresNothingAndPaintsNothing)
{
    MenuBarShapeButton empty;
    empty.setBounds (0, 0, 40, 40);
    empty.setColours (testColours());
    empty.setContentHeight (30.0f);
    empty.setBounds (0, 0, 50, 40);

    EXPECT_EQ (empty.getContentWidthForHeight (30.0f), 0);
    EXPECT_TRUE (empty.shape.isEmpty());
    EXPECT_TRUE (paintButton (empty, false).inkBounds ({ 0, 0, 50, 40 }, isInk).isEmpty());
    EXPECT_TRUE (paintButton (empty, true).inkBounds ({ 0, 0, 50, 40 }, isInk).isEmpty());
}

TEST (MenuBarButtons, AReplacedShapeKeepsTheHeightAndAFirstOneWaitsForTheBar)
{
    MenuBarShapeButton button;
    button.setBounds (0, 0, 40, 40);

    button.setShape (square (100.0f));
    EXPECT_EQ (button.shape.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 100.0f)) << "unfitted";

    button.setContentHeight (16.0f);
    EXPECT_EQ (button.shape.getBounds(), juce::Rectangle<float> (12.0f, 12.0f, 16.0f, 16.0f));

    juce::Path tall;
    tall.addRectangle (0.0f, 0.0f, 50.0f, 100.0f);
    button.setShape (tall);
    EXPECT_EQ (button.shape.getBounds(), juce::Rectangle<float> (16.0f, 12.0f, 8.0f, 16.0f)) << "the old icon's height";
}

TEST (MenuBarButtons, RightClickIsKnownOnlyInsideTheClick)
{
    ShapeButtonFixture f;
    std::vector<bool> seenInClick, seenInPress;
    f.button.onClick = [&] { seenInClick.push_back (f.button.isRightClick); };
    f.button.onMouseDownFunc = [&] { seenInPress.push_back (f.button.isRightClick); };

    MouseDriver mouse (f.button);
    mouse.click (mouse.centre(), true);
    EXPECT_FALSE (f.button.isRightClick);
    mouse.click (mouse.centre(), false);

    EXPECT_EQ (seenInClick, (std::vector<bool> { true, false }));
    EXPECT_EQ (seenInPress, (std::vector<bool> { true, false }));
    EXPECT_FALSE (f.button.isRightClick);
}

TEST (MenuBarButtons, MouseHooksRunAfterTheButtonsOwnHandling)
{
    ShapeButtonFixture f;
    std::vector<std::string> log;
    f.button.onMouseEnterFunc = [&] { log.push_back (f.button.isOver() ? "enter over" : "enter"); };
    f.button.onMouseExitFunc = [&] { log.push_back ("exit"); };
    f.button.onMouseUpFunc = [&] { log.push_back ("up"); };
    f.button.onClick = [&] { log.push_back ("click"); };

    MouseDriver mouse (f.button);
    mouse.enter (mouse.centre());
    mouse.click (mouse.centre());
    mouse.exit ({ 200.0f, 200.0f });

    EXPECT_EQ (log, (std::vector<std::string> { "enter over", "click", "up", "exit" }));
}

TEST (MenuBarButtons, AHookLeftEmptyIsSkippedAndTheOthersStillRun)
{
    using Hook = std::function<void()> MenuBarButton::*;
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<MenuBarButton>()> make;
    };
    const Kind kinds[] = {
        { "shape", [] { auto b = std::make_unique<MenuBarShapeButton>(); b->setShape (square()); return b; } },
        { "text", [] { auto b = std::make_unique<MenuBarTextButton>(); b->setText ("Copy"); return b; } },
        { "usb", [] { auto b = std::make_unique<MenuBarUsbButton>(); b->setShape (square()); return b; } },
        { "hinted text", [] { auto b = std::make_unique<Qf_ComponentWithHint<MenuBarTextButton>>(); b->setText ("Snapshot:"); return b; } },
    };

    const std::pair<const char*, Hook> hooks[] = { { "enter", &MenuBarButton::onMouseEnterFunc },
                                                   { "down", &MenuBarButton::onMouseDownFunc },
                                                   { "up", &MenuBarButton::onMouseUpFunc },
                                                   { "exit", &MenuBarButton::onMouseExitFunc } };
    struct Emptied
    {
        const char* name;
        std::vector<std::string> hooks;
    };
    const Emptied emptied[] = { { "enter", { "enter" } },         { "down", { "down" } }, { "up", { "up" } },
                                { "exit", { "exit" } },           { "all four", { "enter", "down", "up", "exit" } } };

    for (const auto& kind : kinds)
        for (const auto& e : emptied)
        {
            SCOPED_TRACE (std::string (kind.name) + ", " + e.name + " left empty");
            juce::Component parent;
            parent.setSize (100, 60);
            auto button = kind.make();
            parent.addAndMakeVisible (*button);
            button->setBounds (0, 0, 60, 30);

            std::vector<std::string> log;
            for (const auto& [name, hook] : hooks)
                (*button).*hook = [&log, n = std::string (name)] { log.push_back (n); };
            button->onClick = [&] { log.push_back ("click"); };
            for (const auto& name : e.hooks)
                for (const auto& [hookName, hook] : hooks)
                    if (name == hookName)
                        (*button).*hook = nullptr;

            MouseDriver mouse (*button);
            mouse.enter (mouse.centre());
            mouse.click (mouse.centre());
            mouse.exit ({ 200.0f, 200.0f });

            std::vector<std::string> expected;
            for (const auto* step : { "enter", "down", "click", "up", "exit" })
                if (std::find (e.hooks.begin(), e.hooks.end(), step) == e.hooks.end())
                    expected.push_back (step);
            EXPECT_EQ (log, expected);
        }
}

TEST (MenuBarButtons, AltShowsTheAlternativeTextOnlyWhenThereIsOne)
{
    for (const juce::String alternative : { "Paste to all", "" })
    {
        SCOPED_TRACE (alternative);
        MenuBarTextButton text;
        text.setText ("Paste");
        text.alternativeText = alternative;
        text.setBounds (0, 0, 150, 30);
        text.setContentHeight (18.0f);
        text.setColours (testColours());
        const auto plainInk = paintButton (text, false).inkBounds ({ 0, 0, 150, 30 }, isInk);

        MouseDriver mouse (text);
        mouse.hold (juce::ModifierKeys::altModifier);
        mouse.enter (mouse.centre());
        EXPECT_EQ (text.showAlternative, alternative.isNotEmpty());

        mouse.changeKeys ({});
        EXPECT_FALSE (text.showAlternative);
        mouse.changeKeys (juce::ModifierKeys::altModifier);
        EXPECT_EQ (text.showAlternative, alternative.isNotEmpty());

        const auto shownInk = paintButton (text, false).inkBounds ({ 0, 0, 150, 30 }, isInk);
        if (alternative.isNotEmpty())
            EXPECT_GT (shownInk.getWidth(), plainInk.getWidth() + 20.0f);
        else
            EXPECT_EQ (shownInk, plainInk);

        mouse.exit ({ 300.0f, 0.0f });
        EXPECT_FALSE (text.showAlternative);

        text.setEnabled (false);
        mouse.enter (mouse.centre());
        EXPECT_FALSE (text.showAlternative) << "never while disabled";
    }
}

TEST (MenuBarButtons, UsbButtonShowsTheLinkByColourAndBlink)
{
    const auto colours = testColours();
    MenuBarUsbButton usb;
    usb.setShape (square());
    usb.setBounds (0, 0, 40, 40);
    usb.setContentHeight (30.0f);
    usb.setColours (colours);

    const auto shown = [&usb] { return qf_test::render (usb).at (20, 20); };

    EXPECT_EQ (shown(), colours.normalColour) << "none: steady normal";
    EXPECT_FALSE (usb.isBlinking());

    usb.setDevicesAvailable (true);
    EXPECT_TRUE (usb.isBlinking());
    EXPECT_EQ (usb.getTimerInterval(), 500);
    EXPECT_EQ (shown(), colours.normalColour) << "the blink starts on normal";

    std::vector<juce::Colour> phases;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE (stepTimer (usb));
        phases.push_back (shown());
    }
    EXPECT_EQ (phases, (std::vector<juce::Colour> { colours.blinkColour, colours.normalColour, colours.blinkColour,
                                                    colours.normalColour }));

    ASSERT_TRUE (stepTimer (usb));
    usb.setConnected (true);
    EXPECT_FALSE (usb.isBlinking()) << "connecting stops the blink at once";
    EXPECT_EQ (shown(), colours.blinkColour);

    usb.setDevicesAvailable (false);
    EXPECT_EQ (shown(), colours.blinkColour) << "connected stays steady";

    usb.setConnected (false);
    EXPECT_FALSE (usb.isBlinking());
    EXPECT_EQ (shown(), colours.normalColour);

    // A record set again mid-blink keeps the phase it is in.
    usb.setDevicesAvailable (true);
    ASSERT_TRUE (stepTimer (usb));
    usb.setColours (colours);
    EXPECT_EQ (shown(), colours.blinkColour);
}

TEST (MenuBarButtons, HintedMenuBarButtonsReportHoverAfterTheirOwnHandling)
{
    Qf_ComponentWithHint<MenuBarTextButton> label;
    label.setText ("Snapshot:");
    label.alternativeText = "Hide";
    label.setBounds (0, 0, 100, 30);

    std::vector<std::string> log;
    label.onMouseEnterFunc = [&] { log.push_back ("button enter"); };
    label.onHoverFunc = [&] (bool entered) { log.push_back (entered ? "hint on" : "hint off"); };

    MouseDriver mouse (label);
    mouse.hold (juce::ModifierKeys::altModifier);
    mouse.enter (mouse.centre());
    EXPECT_TRUE (label.showAlternative);
    mouse.exit ({ 300.0f, 0.0f });

    EXPECT_EQ (log, (std::vector<std::string> { "button enter", "hint on", "hint off" }));
}
