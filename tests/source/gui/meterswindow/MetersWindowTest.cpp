#include <source/gui/editor/GuiFixture.h>
#include <XWindowLog.h>

using namespace ParamData;

using MetersWindowTest = GuiFixture;

TEST_F (MetersWindowTest, TheMenuBarsToggleOpensAndDeletesTheWindow)
{
    auto& bar = openEditor().menuBar;
    const std::vector<juce::Button*> meters { &bar.metersWindowButton };

    const std::pair<const char*, std::function<void()>> toggles[] = {
        { "button", [&] { click (meters.front()); } },
        { "main menu", [&] { bar.menuClosed (MenuBar::metersWindowItem); } },
    };

    for (const auto& [how, toggle] : toggles)
    {
        SCOPED_TRACE (how);
        toggle();
        ASSERT_NE (metersWindow(), nullptr);
        EXPECT_TRUE ((bool) na (windowMeterOpened));
        EXPECT_TRUE (meters.front()->getToggleState());

        const auto menu = bar.buildMainMenu (false);
        juce::PopupMenu::MenuItemIterator items (menu);
        bool offersClose = false;
        while (items.next())
            offersClose |= items.getItem().itemID == MenuBar::metersWindowItem && items.getItem().text == "Close Meters Window";
        EXPECT_TRUE (offersClose);

        toggle();
        EXPECT_EQ (instance->metersWindow.getComponent(), nullptr) << "deleted at once, not closed later";
        EXPECT_FALSE ((bool) na (windowMeterOpened));
        EXPECT_FALSE (meters.front()->getToggleState());
    }
}

TEST_F (MetersWindowTest, TheWindowIsTheDesignedDocumentWindow)
{
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    auto* window = metersWindow();
    ASSERT_NE (window, nullptr);

    EXPECT_EQ (window->getName(), "Varnel 2 - Meters Window");
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff36383d));
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getMenuBarComponent(), nullptr);
    EXPECT_EQ (window->getConstrainer(), &window->borderConstrainer);
    EXPECT_EQ (window->borderConstrainer.getFixedAspectRatio(), (double) (5.0f / 3.0f));
    EXPECT_EQ (window->borderConstrainer.getFixedAspectRatio(), 1.6666666269302368);
    EXPECT_TRUE (window->isResizable());
    EXPECT_NE (dynamic_cast<VN2_MetersWindowComponent*> (window->getContentComponent()), nullptr);
}

// On Linux a window changes its always-on-top state only by being built again; a shown window built again is
// taken off the screen for a moment, and a host that looks then finds nothing.
TEST_F (MetersWindowTest, TheWindowGoesOnTheScreenOnceAlreadyOnTop)
{
    XWindowLog log;
    ASSERT_TRUE (log.isReady());

    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    auto* window = metersWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isShowing());

    EXPECT_TRUE (pumpUntil ([&] { log.update(); return log.mapped() > 0; }, 5000));
    pumpMessages();
    log.update();
    EXPECT_EQ (log.mapped(), 1);
    EXPECT_EQ (log.takenDown(), 0);
    EXPECT_EQ (metersWindow(), window);
}

TEST_F (MetersWindowTest, CloseButtonAndEscapeDeleteTheWindowOnALaterTurn)
{
    const std::pair<const char*, std::function<bool (VN2_MetersWindow&)>> closings[] = {
        { "close button", [] (VN2_MetersWindow& w) { w.closeButtonPressed(); return true; } },
        { "Escape", [] (VN2_MetersWindow& w) { return w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
    };

    for (const auto& [how, close] : closings)
    {
        SCOPED_TRACE (how);
        registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
        auto* window = metersWindow();
        ASSERT_NE (window, nullptr);

        EXPECT_TRUE (close (*window));
        EXPECT_EQ (metersWindow(), window) << "never deleted inside its own handler";

        pumpMessages();
        EXPECT_EQ (instance->metersWindow.getComponent(), nullptr);
        EXPECT_FALSE ((bool) na (windowMeterOpened));
    }
}

TEST_F (MetersWindowTest, OtherKeysLeaveTheWindowOpen)
{
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    auto* window = metersWindow();
    ASSERT_NE (window, nullptr);

    for (const auto& key : { juce::KeyPress ('a'), juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0),
                             juce::KeyPress (juce::KeyPress::spaceKey) })
    {
        SCOPED_TRACE (key.getTextDescription());
        EXPECT_FALSE (window->keyPressed (key));
    }

    pumpMessages();
    EXPECT_EQ (metersWindow(), window);
    EXPECT_TRUE ((bool) na (windowMeterOpened));
}

TEST_F (MetersWindowTest, AClosePendingWhenTheInstanceGoesIsHarmless)
{
    const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    ASSERT_NE (metersWindow(), nullptr);

    metersWindow()->closeButtonPressed();
    metersWindow()->closeButtonPressed();
    instance.reset();
    pumpMessages();
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
}

TEST (BorderBoundsConstrainer, LimitsAndAspectHoldInsideTheFrame)
{
    BorderBoundsConstrainer constrainer;
    constrainer.border = juce::BorderSize<int> (30, 4, 6, 4);
    constrainer.setFixedAspectRatio ((double) (5.0f / 3.0f));
    constrainer.setSizeLimits (400, 240, 1600, 960);
    const juce::Rectangle<int> screen (0, 0, 10000, 10000);

    struct Case
    {
        int innerWidth, innerHeight;
        bool top, left, bottom, right;
        int expectedInnerWidth;
    };

    const Case cases[] = {
        { 1000, 600, false, false, true, true, 1000 }, // already right
        { 1000, 500, false, false, false, true, 1000 }, // width dragged: height follows
        { 100, 60, false, false, true, true, 400 },    // below the minimum
        { 3000, 1800, false, false, true, true, 1600 }, // above the maximum
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.innerWidth) + " x " + juce::String (c.innerHeight));
        auto bounds = constrainer.border.addedTo (juce::Rectangle<int> (100, 100, c.innerWidth, c.innerHeight));
        const auto previous = constrainer.border.addedTo (juce::Rectangle<int> (100, 100, 800, 480));
        constrainer.checkBounds (bounds, previous, screen, c.top, c.left, c.bottom, c.right);

        const auto inner = constrainer.border.subtractedFrom (bounds);
        EXPECT_EQ (inner.getWidth(), c.expectedInnerWidth);
        EXPECT_NEAR (inner.getHeight(), c.expectedInnerWidth * 3.0 / 5.0, 1.0);
        EXPECT_EQ (inner.getX(), 100) << "the left edge was not dragged";
    }
}
