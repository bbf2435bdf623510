#include <GuiTestKit.h>

#include <qf_gui/include_qf_gui.h>

namespace
{
struct CountingMenu : QfMainMenu
{
    void openMenu() override { ++menusOpened; }
    void openDeviceSelector() override { ++selectorsOpened; }

    int menusOpened = 0, selectorsOpened = 0;
};

void clickButton (juce::Button& button)
{
    MouseDriver mouse (button);
    mouse.click (mouse.centre());
}
} // namespace

TEST (MainMenu, LaysOutTheGroupCentredAndTheIconsFittedToTheHeight)
{
    CountingMenu bar;
    bar.setBounds (0, 0, 985, 40);

    auto& b = bar.buttons;
    const auto textWidth = [] (MenuBarTextButton& button) { return button.getContentWidthForHeight (24.0f); };
    const auto wLabel = textWidth (bar.snapshotLabel);
    const auto wCopy = textWidth (static_cast<MenuBarTextButton&> (*b[QfMainMenu::copyButton]));
    const auto wPaste = textWidth (static_cast<MenuBarTextButton&> (*b[QfMainMenu::pasteButton]));
    const auto wReset = textWidth (static_cast<MenuBarTextButton&> (*b[QfMainMenu::resetButton]));

    // Gaps 32, margins 16, text 24 high.
    const auto group = 5 * 40 + 3 * 32 + 4 * 16 + wLabel + wCopy + wPaste + wReset;
    const auto x1 = (985 - group) / 2;

    struct Expected
    {
        const char* name;
        juce::Component* button;
        juce::Rectangle<int> bounds;
    };
    const auto labelX = x1 + 80 + 32;
    const auto copyX = labelX + wLabel + 16 + 120 + 32;
    const auto resetX = copyX + wCopy + 16 + wPaste + 16 + 32;
    const Expected layout[] = {
        { "menu", b[QfMainMenu::mainMenuButton], { 0, 0, 40, 40 } },
        { "undo", b[QfMainMenu::undoButton], { x1, 0, 40, 40 } },
        { "redo", b[QfMainMenu::redoButton], { x1 + 40, 0, 40, 40 } },
        { "label", &bar.snapshotLabel, { labelX, 0, wLabel + 16, 40 } },
        { "previous", &bar.previousArrow, { labelX + wLabel + 16, 0, 40, 40 } },
        { "number", &bar.snapshotNumber, { labelX + wLabel + 56, 0, 40, 40 } },
        { "next", &bar.nextArrow, { labelX + wLabel + 96, 0, 40, 40 } },
        { "copy", b[QfMainMenu::copyButton], { copyX, 0, wCopy + 16, 40 } },
        { "paste", b[QfMainMenu::pasteButton], { copyX + wCopy + 16, 0, wPaste + 16, 40 } },
        { "reset", b[QfMainMenu::resetButton], { resetX, 0, wReset + 16, 40 } },
        { "usb", b[QfMainMenu::usbButton], { 985 - 48, 0, 40, 40 } },
    };
    for (const auto& e : layout)
        EXPECT_EQ (e.button->getBounds(), e.bounds) << e.name;

    const auto iconHeight = [] (MenuBarButton* button)
    { return static_cast<MenuBarShapeButton*> (button)->shape.getBounds().getHeight(); };
    EXPECT_NEAR (iconHeight (b[QfMainMenu::mainMenuButton]), 28.0f, 0.01f);
    EXPECT_NEAR (iconHeight (b[QfMainMenu::undoButton]), 30.0f, 0.01f);
    EXPECT_NEAR (iconHeight (b[QfMainMenu::redoButton]), 30.0f, 0.01f);
    EXPECT_NEAR (iconHeight (&bar.previousArrow), 16.0f, 0.01f);
    EXPECT_NEAR (iconHeight (&bar.nextArrow), 16.0f, 0.01f);
    EXPECT_NEAR (iconHeight (b[QfMainMenu::usbButton]), 40.0f, 0.01f);

    for (auto* text : { &bar.snapshotLabel, &bar.snapshotNumber })
        EXPECT_FLOAT_EQ (text->font.getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (static_cast<MenuBarTextButton&> (*b[QfMainMenu::copyButton]).font.getHeight(), 24.0f);

    // Every icon sits inside its button.
    for (auto* button : { b[0], b[1], b[2], b[6], (MenuBarButton*) &bar.previousArrow, (MenuBarButton*) &bar.nextArrow })
        EXPECT_TRUE (button->getLocalBounds().toFloat().expanded (0.01f).contains (
            static_cast<MenuBarShapeButton*> (button)->shape.getBounds()));
}

TEST (MainMenu, SnapshotNumberIsClampedAndOnlyTheArrowsReport)
{
    CountingMenu bar;
    bar.setBounds (0, 0, 985, 25);
    std::vector<int> reported;
    bar.onSnapshotChange = [&reported] (int index) { reported.push_back (index); };

    EXPECT_EQ (bar.snapshotNumber.text, "") << "empty until the first set";

    bar.setSnapNo (-3);
    EXPECT_EQ (bar.snapshotNumber.text, "1");
    bar.setSnapNo (40);
    EXPECT_EQ (bar.snapshotNumber.text, "32");
    EXPECT_TRUE (reported.empty());

    clickButton (bar.nextArrow);
    EXPECT_EQ (bar.snapshotNumber.text, "32");
    clickButton (bar.previousArrow);
    EXPECT_EQ (bar.snapshotNumber.text, "31");

    bar.setSnapNo (0);
    clickButton (bar.previousArrow);
    EXPECT_EQ (bar.snapshotNumber.text, "1");

    EXPECT_EQ (reported, (std::vector<int> { 31, 30, 0 }));
}

TEST (MainMenu, ArrowsWithoutACallbackOnlyStepTheNumber)
{
    CountingMenu bar;
    bar.setBounds (0, 0, 985, 25);
    clickButton (bar.nextArrow);
    EXPECT_EQ (bar.getSnapNo(), 1);
    EXPECT_EQ (bar.snapshotNumber.text, "2");
}

TEST (MainMenu, IconsCallTheVirtualActionsAndTheLabelItsCallbackWhenSet)
{
    CountingMenu bar;
    bar.setBounds (0, 0, 985, 25);

    clickButton (bar.snapshotLabel); // nothing assigned: nothing happens

    int labelClicks = 0;
    bar.onSnapshotLabelClick = [&labelClicks] { ++labelClicks; };
    clickButton (bar.snapshotLabel);
    clickButton (*bar.buttons[QfMainMenu::mainMenuButton]);
    clickButton (*bar.buttons[QfMainMenu::usbButton]);
    for (auto index : { QfMainMenu::undoButton, QfMainMenu::copyButton, QfMainMenu::resetButton })
        clickButton (*bar.buttons[index]);
    clickButton (bar.snapshotNumber);

    EXPECT_EQ (labelClicks, 1);
    EXPECT_EQ (bar.menusOpened, 1);
    EXPECT_EQ (bar.selectorsOpened, 1);
}

TEST (MainMenu, ColoursComeFromAQfLookAndFeelOrTheDefaults)
{
    juce::Component holder;
    holder.setSize (985, 40);
    CountingMenu bar;
    holder.addAndMakeVisible (bar);
    bar.setBounds (0, 0, 985, 40);

    const auto check = [&bar] (const MainMenuColours& expected)
    {
        EXPECT_EQ (bar.backgroundTopColour, expected.backgroundTopColour);
        EXPECT_EQ (bar.backgroundBottomColour, expected.backgroundBottomColour);
        for (MenuBarButton* button : { bar.buttons[0], bar.buttons[3], (MenuBarButton*) &bar.snapshotLabel,
                                       (MenuBarButton*) &bar.nextArrow, (MenuBarButton*) &bar.snapshotNumber })
        {
            EXPECT_EQ (button->normalColour, expected.normalColour);
            EXPECT_EQ (button->onColour, expected.onColour);
            EXPECT_EQ (button->disabledColour, expected.disabledColour);
        }
        EXPECT_EQ (bar.getUsbButton().blinkColours[1], expected.blinkColour);
    };

    juce::LookAndFeel_V4 plain;
    holder.setLookAndFeel (&plain);
    check (QfMainMenu::defaultColours());
    const auto defaults = qf_test::render (bar);
    EXPECT_TRUE (colourNear (defaults.at (500, 10), juce::Colour (0xff252629), 0));

    QfLookAndFeel look;
    look.mainMenuColours.backgroundTopColour = juce::Colour (0xff000080);
    look.mainMenuColours.backgroundBottomColour = juce::Colour (0xff008000);
    look.mainMenuColours.normalColour = juce::Colour (0xffeeeeee);
    look.mainMenuColours.blinkColour = juce::Colour (0xff00ffff);
    holder.setLookAndFeel (&look);
    check (look.mainMenuColours);

    // Gradient from top to bottom, then a black line along the bottom edge.
    const auto picture = qf_test::render (bar);
    EXPECT_TRUE (colourNear (picture.at (500, 0), juce::Colour (0xff000080), 8));
    EXPECT_TRUE (colourNear (picture.at (500, 37), juce::Colour (0xff007806), 12));
    EXPECT_LT (picture.at (500, 39).getBrightness(), picture.at (500, 37).getBrightness() * 0.75f);

    holder.setLookAndFeel (nullptr);
    check (QfMainMenu::defaultColours());
}

TEST (MainMenu, QfLookAndFeelStartsWithTheDefaults)
{
    QfLookAndFeel look;
    const auto d = QfMainMenu::defaultColours();
    const auto& m = look.mainMenuColours;
    EXPECT_EQ (m.backgroundTopColour, d.backgroundTopColour);
    EXPECT_EQ (m.backgroundBottomColour, d.backgroundBottomColour);
    EXPECT_EQ (m.onColour, d.onColour);
    EXPECT_EQ (m.normalColour, d.normalColour);
    EXPECT_EQ (m.disabledColour, d.disabledColour);
    EXPECT_EQ (m.blinkColour, d.blinkColour);
}
