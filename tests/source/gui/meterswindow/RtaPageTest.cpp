/*
 * Checks the RTA page of the meters window: its source buttons and the windowMeterSourceHd
 * setting, its layout for each overlay and always-widget state, the eye tab's slide animation,
 * clicks while the overlay is hidden, and the settings panel rows. showRta attaches the page to a
 * ManualFrames factory and clock, so animation frames advance only when a test calls frameAt.
 * reaperTick runs the animator's timer callback directly, so finished tasks are handled at points
 * the test chooses.
 */
#include "MetersWindowFixture.h"

#include <MotionRig.h>

#include <gui/meterswindow/VN2_RtaMeter.h>

using namespace ParamData;

class RtaPageTest : public MetersWindowFixture
{
protected:
    // Opens the window only when none is open, switches to type 7 (RTA) and hands the page the
    // manual frame source.
    VN2_RtaMeter& showRta()
    {
        if (metersWindow() == nullptr)
            openWindow();
        setNa (windowMeterType, 7);
        auto* page = pageAs<VN2_RtaMeter>();
        EXPECT_NE (page, nullptr);
        if (page != nullptr)
            page->setAnimationTime (frames.factory(), frames.animatorClock());
        return *page;
    }

    void reaperTick (VN2_RtaMeter& page) { page.getComposer().getAnimator().timerCallback(); }

    // Shared by showRta and the tests, which read its made and attached counters and advance it
    // with frameAt.
    ManualFrames frames;
};

TEST_F (RtaPageTest, SourceButtonsWriteNa56AndShowIt)
{
    setNa (isConnected, true);
    auto& page = showRta();
    auto& s = page.sources;
    EXPECT_EQ (page.getName(), "RTA window");
    EXPECT_EQ (page.analyserView.getName(), "RTA new view");
    EXPECT_EQ (page.eyeTab.getComponentID(), "eyeButton");
    // Before any source press, the instance feeds the RTA.
    EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedRta);

    struct Case
    {
        VN2d_ConvexButton* button;
        int written; // -1: nothing
        int source;
    };
    // External returns to the last hardware choice: after input it writes 0, after output it
    // writes 1. Pressing an already toggled button writes nothing, which the -1 rows check.
    const Case cases[] = { { &s.externalButton, 1, 1 },   { &s.showInputButton, 0, 0 }, { &s.showInputButton, -1, 0 },
                           { &s.externalButton, 0, 0 },   { &s.showOutputButton, 1, 1 }, { &s.showOutputButton, -1, 1 },
                           { &s.internalButton, 2, 2 },   { &s.externalButton, 1, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.button->getName() << " -> " << c.written);
        SettingRecorder writes (registry, { windowMeterSourceHd });
        click (c.button);
        if (c.written < 0)
            EXPECT_TRUE (writes.settings.empty());
        else
        {
            ASSERT_EQ (writes.settings.size(), 1u);
            EXPECT_EQ (writes.settings[0].second, juce::var (c.written));
        }
        EXPECT_EQ (page.source, c.source);
        EXPECT_EQ (s.internalButton.getToggleState(), c.source == 2);
        EXPECT_EQ (s.showInputButton.getToggleState(), c.source == 0);
        // Output stays toggled for source 1 and also for source 2.
        EXPECT_EQ (s.showOutputButton.getToggleState(), c.source != 0);
        EXPECT_EQ (page.analyserView.isSoftwareSource(), c.source == 2);
        EXPECT_EQ (page.hardwareSource, c.source != 2) << "the side widget follows the page's choice";
    }
    // The last case leaves source 1, so the feed now comes from the unit.
    EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedFromUnit);

    // An out-of-range 5 toggles external but neither input nor output.
    setNa (windowMeterSourceHd, 5);
    EXPECT_TRUE (s.externalButton.getToggleState());
    EXPECT_FALSE (s.showInputButton.getToggleState());
    EXPECT_FALSE (s.showOutputButton.getToggleState());
    EXPECT_TRUE (s.showInputButton.isEnabled());

    // Disconnecting forces source 2, disables external (with a tooltip) and input, and keeps
    // output toggled. Reconnecting enables external again but leaves source 2.
    setNa (isConnected, false);
    EXPECT_EQ ((int) na (windowMeterSourceHd), 2);
    EXPECT_FALSE (s.externalButton.isEnabled());
    EXPECT_EQ (s.externalButton.getTooltip(), "There aren't any HARDWARE connected.");
    EXPECT_FALSE (s.showInputButton.isEnabled());
    EXPECT_TRUE (s.showOutputButton.getToggleState());
    EXPECT_FALSE (s.showInputButton.getTooltip().isEmpty());
    setNa (isConnected, true);
    EXPECT_TRUE (s.externalButton.isEnabled());
    EXPECT_EQ ((int) na (windowMeterSourceHd), 2);
}

TEST_F (RtaPageTest, TheViewHasThreeSizesAndTheEyeHidesTheOverlay)
{
    auto& page = showRta();
    using R = juce::Rectangle<int>;
    struct Case
    {
        bool remote, always;
        R view;
    };
    // With the overlay shown the view is 290 tall at y 95. Hidden with the always-widget on, it is
    // 370 tall. Hidden with it off, it fills (15,15,770,450).
    for (const auto& c : { Case { true, true, R (15, 95, 770, 290) }, Case { false, true, R (15, 95, 770, 370) },
                           Case { false, false, R (15, 15, 770, 450) }, Case { true, false, R (15, 95, 770, 290) } })
    {
        SCOPED_TRACE (testing::Message() << "remote " << c.remote << ", always " << c.always);
        // The chooser is opened before each case and must be closed after the two setting writes.
        page.openSliderModesMenu();
        setNa (windowRtaAlwaysShowWidget, c.always);
        setNa (windowMeterShowRemote, c.remote);
        EXPECT_EQ (page.analyserView.getBounds(), c.view);
        for (auto* b : page.sources.all())
            EXPECT_EQ (b->isVisible(), c.remote);
        EXPECT_EQ (page.settingsButton.isVisible(), c.remote);
        EXPECT_EQ (page.inSlider.isVisible(), c.remote || c.always);
        EXPECT_EQ (page.modeButton.isVisible(), c.remote || c.always);
        EXPECT_FALSE (page.isChooserOpen());
        EXPECT_EQ (page.eyeTab.eye.getToggleState(), ! c.remote);
        EXPECT_EQ (page.eyeTab.getBounds(), R (-15, 392, 102, 80));
    }

    // At s = 1: the source row and the edge.
    EXPECT_EQ (page.sources.internalButton.getBounds(), R (340, 402, 100, 60));
    // The source buttons are 100 wide with 5 px gaps, and a 15 px gap separates external from
    // input (545 to 560).
    EXPECT_EQ (page.sources.externalButton.getBounds(), R (445, 402, 100, 60));
    EXPECT_EQ (page.sources.showInputButton.getBounds(), R (560, 402, 100, 60));
    EXPECT_EQ (page.sources.showOutputButton.getBounds(), R (665, 402, 100, 60));
    EXPECT_EQ (page.settingsButton.getBounds(), R (723, 17, 60, 60));
    // The edge area is the 800x480 page inset by 20 px on every side.
    EXPECT_EQ (page.edgeArea, R (20, 20, 760, 440));

    SettingRecorder writes (registry, { windowMeterShowRemote });
    page.eyeTab.eye.triggerClick();
    pumpMessages (2);
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    EXPECT_EQ (page.analyserView.getBounds(), R (15, 15, 770, 450));
    EXPECT_FALSE (page.sources.internalButton.isVisible());
    EXPECT_FALSE (content().getTypeButton().isVisible());

    page.eyeTab.eye.triggerClick();
    pumpMessages (2);
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    EXPECT_EQ (page.analyserView.getBounds(), R (15, 95, 770, 290));
    EXPECT_TRUE (page.sources.internalButton.isVisible());
    // Each eye click writes the overlay flag once, so two clicks give two writes.
    EXPECT_EQ (writes.settings.size(), 2u);
}

TEST_F (RtaPageTest, TheEyeTabSlidesOutAtTheEdgeAndBackOverThePage)
{
    auto& page = showRta();
    const auto rest = page.eyeRest;
    ASSERT_EQ (rest, juce::Rectangle<int> (-15, 392, 102, 80));
    MouseDriver mouse (page);

    // With the overlay shown nothing slides.
    mouse.move ({ 5.0f, 240.0f });
    // While the overlay is shown, a move to the edge starts no frame.
    EXPECT_EQ (frames.made, 0);

    setNa (windowMeterShowRemote, false);
    auto t0 = frames.now();
    mouse.move ({ 5.0f, 240.0f });
    EXPECT_FALSE (page.eyeShown);
    // With the overlay hidden, a move at (5,240), outside the edge area, starts one slide.
    EXPECT_EQ (frames.made, 1);
    mouse.move ({ 790.0f, 10.0f });
    EXPECT_EQ (frames.made, 1) << "another move on the same side starts nothing";
    // At t0+30 the tab is at x 0. By t0+130 it is at x -102, a full tab width off the page.
    frames.frameAt (t0 + 30);
    EXPECT_EQ (page.eyeTab.getBounds(), rest.withX (0));
    reaperTick (page);
    frames.frameAt (t0 + 80);
    frames.frameAt (t0 + 130);
    reaperTick (page);
    EXPECT_EQ (page.eyeTab.getBounds(), rest.withX (-102));
    pumpMessages (2);
    EXPECT_FALSE (page.eyeShown);

    t0 = frames.now();
    // A move back inside the edge area marks the tab shown at once and slides it back to rest.
    mouse.move ({ 400.0f, 240.0f });
    EXPECT_TRUE (page.eyeShown);
    mouse.move ({ 300.0f, 200.0f });
    EXPECT_EQ (frames.made, 3);
    frames.frameAt (t0 + 100);
    EXPECT_EQ (page.eyeTab.getBounds(), rest.withX (0));
    reaperTick (page);
    frames.frameAt (t0 + 130);
    reaperTick (page);
    EXPECT_EQ (page.eyeTab.getBounds(), rest);
    EXPECT_TRUE (page.eyeTab.isVisible());
    // After the slide back, no proxy and no animator task remain.
    EXPECT_EQ (findProxy (page), nullptr);
    EXPECT_EQ (page.getComposer().getAnimator().getNumTasks(), 0);
}

TEST_F (RtaPageTest, AResizeDuringASlidePutsTheTabAtRestAndANewPageEndsItCleanly)
{
    auto& page = showRta();
    setNa (windowMeterShowRemote, false);
    MouseDriver mouse (page);
    const auto t0 = frames.now();
    mouse.move ({ 790.0f, 240.0f });
    frames.frameAt (t0 + 16);
    ASSERT_NE (findProxy (page), nullptr);

    // 1600x960 is twice the design size, so the rest rectangle and the edge area both double. The
    // slide in progress is dropped, leaving the tab at rest with no proxy.
    metersWindow()->setBounds (40, 50, 1600, 960);
    EXPECT_EQ (page.eyeRest, juce::Rectangle<int> (-30, 784, 204, 160));
    EXPECT_EQ (page.eyeTab.getBounds(), page.eyeRest);
    EXPECT_TRUE (page.eyeTab.isVisible());
    EXPECT_EQ (findProxy (page), nullptr);
    frames.frameAt (t0 + 200);
    reaperTick (page);
    EXPECT_EQ (page.eyeTab.getBounds(), page.eyeRest) << "the old slide does not go on";
    EXPECT_EQ (page.analyserView.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (page.edgeArea, juce::Rectangle<int> (40, 40, 1520, 880));

    // Mid-slide, another page replaces this one.
    mouse.move ({ 800.0f, 480.0f });
    mouse.move ({ 5.0f, 480.0f });
    frames.frameAt (t0 + 216);
    setNa (windowMeterType, 6);
    pumpMessages (2);
    EXPECT_TRUE (frames.attached.empty());
    frames.frameAt (t0 + 300);
}

TEST_F (RtaPageTest, WithTheOverlayHiddenClicksIntoTheViewAndTabKeepItHidden)
{
    auto& page = showRta();
    setNa (windowMeterShowRemote, false);
    // The hidden overlay with the default always-widget layout gives the 370-tall view.
    ASSERT_EQ (page.analyserView.getBounds(), juce::Rectangle<int> (15, 95, 770, 370));

    struct Case
    {
        juce::Point<int> at;
        bool shows;
    };
    // (34,250) lies inside the view's bounds yet brings the overlay back, while (36,116) and the
    // tab at (5,430) keep it hidden.
    const Case cases[] = { { { 400, 250 }, false }, { { 36, 116 }, false }, { { 5, 430 }, false },
                           { { 34, 250 }, true },   { { 400, 40 }, true },  { { 400, 470 }, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        setNa (windowMeterShowRemote, false);
        clickThroughPeer (c.at);
        EXPECT_EQ ((bool) na (windowMeterShowRemote), c.shows);
    }
}

//==============================================================================
TEST_F (RtaPageTest, ThePanelsFiveRowsWithTheirClamps)
{
    auto& page = showRta();
    auto& panel = page.settingsPanel;
    EXPECT_EQ (panel.getTitle(), "RTA");
    ASSERT_EQ (panel.getNumRows(), 5);
    for (int row = 0; row < 5; ++row)
    {
        // Rows start at y 70 and step by 50, so row 4 sits at 270. All rows end at x 610; row 0
        // starts at 460, 100 px wider than row 1.
        EXPECT_EQ (panel.switchFor (row).getY(), 70 + 50 * row) << row;
        EXPECT_EQ (panel.switchFor (row).getRight(), 610);
    }
    EXPECT_EQ (panel.switchFor (0).getX(), 460);
    EXPECT_EQ (panel.switchFor (1).getX(), 560);

    click (&page.settingsButton);
    // Pressing a segment writes its index. Row 3 is the peak hold time, and its second press
    // rewrites it from 2 to 0.
    const std::pair<int, int> presses[] = { { 0, 1 }, { 3, 2 }, { 3, 0 } };
    for (const auto& [row, segment] : presses)
    {
        MouseDriver mouse (panel.switchFor (row));
        mouse.click (panel.switchFor (row).getSegmentBounds (segment).getCentre());
        EXPECT_EQ (na (row == 0 ? windowRtaReturnRate : windowRtaPeakHoldTime), juce::var (segment));
    }
    for (const int id : { windowRtaUseStandardColours, windowRtaShowPeaks })
    {
        // The row index is the id minus windowRtaReturnRate, so these ids are consecutive. A click
        // at the centre flips the boolean.
        const auto row = id - windowRtaReturnRate;
        const bool before = (bool) na (id);
        MouseDriver mouse (panel.switchFor (row));
        mouse.click (mouse.centre());
        EXPECT_EQ (na (id), juce::var (before ? 0 : 1));
    }

    struct Shown
    {
        int id;
        juce::var value;
        int index;
    };
    // Out-of-range values are clamped: return rate 7 shows 2, -3 shows -1, and hold time 5 shows
    // 2.
    for (const auto& s : { Shown { windowRtaReturnRate, 2, 2 }, Shown { windowRtaReturnRate, 7, 2 },
                           Shown { windowRtaReturnRate, -3, -1 }, Shown { windowRtaPeakHoldTime, 5, 2 },
                           Shown { windowRtaShowPeaks, false, 0 }, Shown { windowRtaAlwaysShowWidget, true, 1 } })
    {
        setNa (s.id, s.value);
        EXPECT_EQ (panel.switchFor (s.id - windowRtaReturnRate).getValue(), s.index) << s.id << " " << s.value.toString();
    }

    setNa (windowRtaAlwaysShowWidget, false);
    setNa (windowMeterShowRemote, false);
    EXPECT_EQ (page.analyserView.getBounds(), juce::Rectangle<int> (15, 15, 770, 450));
    EXPECT_FALSE (page.inSlider.isVisible());
    // Turning the always-widget on from the panel shrinks the view from 450 to 370 and shows the
    // input slider.
    auto& always = panel.switchFor (4);
    MouseDriver mouse (always);
    mouse.click (mouse.centre());
    EXPECT_EQ (na (windowRtaAlwaysShowWidget), juce::var (1));
    EXPECT_EQ (page.analyserView.getBounds(), juce::Rectangle<int> (15, 95, 770, 370));
    EXPECT_TRUE (page.inSlider.isVisible());
}
