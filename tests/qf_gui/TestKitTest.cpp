#include <GuiTestKit.h>

// The GUI test kit itself: other tests lean on these behaviours.

TEST (GuiTestKit, AVisibleEnabledButtonClicksOnPressThenRelease)
{
    struct Case
    {
        const char* name;
        bool visible, enabled;
        int clicks;
    };

    const Case cases[] = { { "visible, enabled", true, true, 1 }, { "hidden", false, true, 0 }, { "disabled", true, false, 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TextButton button ("OK");
        button.setSize (60, 20);
        button.setVisible (c.visible);
        button.setEnabled (c.enabled);
        int clicked = 0;
        button.onClick = [&clicked] { ++clicked; };

        MouseDriver mouse (button);
        mouse.press (mouse.centre());
        mouse.release (mouse.centre());
        EXPECT_EQ (clicked, c.clicks);
    }
}

TEST (GuiTestKit, EventsCarryKeysButtonsClicksAndRisingTimes)
{
    juce::Component target;
    target.setSize (50, 50);
    MouseDriver mouse (target);
    mouse.hold (juce::ModifierKeys::shiftModifier);

    mouse.press ({ 10, 10 }, true, 2);
    const auto down = mouse.event ({ 20, 10 }, true);
    EXPECT_TRUE (down.mods.isRightButtonDown());
    EXPECT_TRUE (down.mods.isShiftDown());
    EXPECT_EQ (down.getNumberOfClicks(), 2);
    EXPECT_EQ (down.mouseDownPosition, juce::Point<float> (10, 10));

    const auto later = mouse.event ({ 20, 10 }, false);
    EXPECT_GT (later.eventTime, down.eventTime);
    EXPECT_FALSE (later.mods.isAnyMouseButtonDown());
}

TEST (GuiTestKit, ProbesTakeComponentCoordinatesAtAnyScale)
{
    struct Painted : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::red);
            g.fillRect (10, 5, 20, 10);
        }
    };

    juce::Component parent;
    parent.setSize (100, 100);
    Painted child, sibling;
    parent.addAndMakeVisible (child);
    parent.addAndMakeVisible (sibling);
    child.setBounds (20, 20, 40, 30);
    sibling.setBounds (0, 10, 22, 22); // its red square reaches past the child's top-left corner

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto alone = qf_test::render (child, scale);
        EXPECT_EQ (alone.image.getWidth(), (int) (40 * scale));
        EXPECT_TRUE (colourNear (alone.at (15, 10), juce::Colours::red));
        EXPECT_TRUE (colourNear (alone.at (5, 10), juce::Colours::black));
        EXPECT_EQ (alone.inkBounds (child.getLocalBounds().toFloat(), juce::Colours::black), (juce::Rectangle<float> (10, 5, 20, 10)));

        // In the parent's picture the overlapping sibling shows, still probed in the child's coordinates.
        const auto inParent = qf_test::renderInParent (child, scale, 4);
        EXPECT_EQ (inParent.origin, juce::Point<int> (-4, -4));
        EXPECT_TRUE (colourNear (inParent.at (15, 10), juce::Colours::red));
        EXPECT_TRUE (colourNear (inParent.at (-2, -2), juce::Colours::red)) << "the sibling's red square";
    }
}

TEST (GuiTestKit, TimersAndFramesAreSteppedByHand)
{
    struct Counter : juce::Timer
    {
        int calls = 0;
        void timerCallback() override { ++calls; }
    } timer;

    EXPECT_FALSE (stepTimer (timer));
    timer.startTimer (100000);
    EXPECT_TRUE (stepTimer (timer));
    EXPECT_EQ (timer.calls, 1);
    timer.stopTimer();

    juce::Component component;
    ManualFrameSource frames;
    int frameCount = 0;
    frames.attach (component, [&] { ++frameCount; });
    frames.step();
    frames.detach();
    frames.step();
    EXPECT_EQ (frameCount, 1);
}
