/*
 * Tests the limiter page of the meters window through the non-automatable settings that setNa
 * writes and na reads. SettingRecorder counts the writes a click makes, so each test can check
 * that a click writes once or not at all. The tests cover the audition buttons against the
 * AuditionTransitions table and its lit masks, the eye that hides the overlay controls, the fixed
 * source buttons, the bottom-row geometry at scales 1 and 2, and the settings panel's rows, frame
 * and closing. Each test calls showLimiter first, because it is what selects the page and hands it
 * over.
 */
#include "MetersWindowFixture.h"

#include <gui/meterswindow/VN2_LimiterMeter.h>

using namespace ParamData;
using AT = AuditionTransitions::Button;

class LimiterPageTest : public MetersWindowFixture
{
protected:
    // Writing 0 to windowMeterType selects the limiter page, and pageAs then fetches it as a
    // VN2_LimiterMeter for the test to drive.
    VN2_LimiterMeter& showLimiter()
    {
        setNa (windowMeterType, 0);
        auto* page = pageAs<VN2_LimiterMeter>();
        EXPECT_NE (page, nullptr);
        return *page;
    }

    // Checks every audition button, not only the clicked one, against AuditionTransitions::isLit
    // for the given id, so the page's toggle states must match the whole mask for that id.
    void expectLit (VN2_LimiterMeter& page, int id)
    {
        // Casting the int back to the button enum walks every value from left to mono inclusive.
        for (int b = AuditionTransitions::left; b <= AuditionTransitions::mono; ++b)
            EXPECT_EQ (page.auditionButton ((AT) b).getToggleState(), AuditionTransitions::isLit ((AT) b, id))
                << "button " << b << " for id " << id;
    }
};

TEST_F (LimiterPageTest, AuditionClicksFollowTheStripsTableAndTheMasksLightTheButtons)
{
    auto& page = showLimiter();
    // Each case starts at audition id from, clicks button and expects the id to become to.
    struct Case
    {
        int from;
        AT button;
        int to;
    };
    // Examples: from 6, left goes to 1 and right to 7; from 1, mono goes back to 0. The
    // out-of-range ids act differently: 9 with left and -1 with mono stay where they are, while 9
    // with mid moves to 4.
    const Case cases[] = { { 6, AT::left, 1 },  { 6, AT::mono, 2 },  { 6, AT::right, 7 }, { 6, AT::mid, 4 },
                           { 0, AT::side, 5 },  { 5, AT::side, 0 },  { 4, AT::left, 2 },  { 2, AT::mono, 6 },
                           { 7, AT::right, 1 }, { 1, AT::mono, 0 },  { 4, AT::mid, 0 },   { 9, AT::left, 9 },
                           { -1, AT::mono, -1 }, { 9, AT::mid, 4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.from << " " << page.auditionButton (c.button).getName());
        setNa (auditionId, c.from);
        // The lit masks are only checked for ids 0 to 7; for 9 or -1 the buttons keep whatever the
        // last in-range id lit them with.
        if (c.from >= 0 && c.from < 8)
            expectLit (page, c.from);
        // The recorder is made after setNa, so only the click's own writes are counted.
        SettingRecorder writes (registry, { auditionId });
        click (&page.auditionButton (c.button));
        EXPECT_EQ ((int) na (auditionId), c.to);
        // An unchanged id must not be written at all, as in the cases 9 to 9 and -1 to -1.
        if (c.to == c.from)
            EXPECT_TRUE (writes.settings.empty());
        else
        {
            EXPECT_EQ (writes.settings.size(), 1u);
            // The written value must be an int var, not a double or a bool.
            EXPECT_TRUE (na (auditionId).isInt());
            expectLit (page, c.to);
        }
    }

    // 7 lights its mask, and writing 9 afterwards leaves the buttons as 7 left them.
    setNa (auditionId, 7);
    expectLit (page, 7);
    setNa (auditionId, 9);
    expectLit (page, 7);
}

TEST_F (LimiterPageTest, TheEyeHidesTheNineControlsAndTheHostBringsThemBack)
{
    auto& page = showLimiter();
    for (auto* c : page.overlayControls())
        EXPECT_TRUE (c->isVisible());

    // Only windowMeterShowRemote is recorded; hiding the controls must cost exactly one write of
    // false.
    SettingRecorder writes (registry, { windowMeterShowRemote });
    click (&page.eyeButton);
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    ASSERT_EQ (writes.settings.size(), 1u);
    for (auto* c : page.overlayControls())
        EXPECT_FALSE (c->isVisible()) << c->getName();
    // The eye hides only the overlay controls: the limiter panel stays shown, and the host's type
    // button stays hidden.
    EXPECT_TRUE (page.limiterPanel.isVisible());
    EXPECT_FALSE (content().getTypeButton().isVisible());

    // A click sent through the window's peer at window point (400, 250) lands on whatever lies
    // under it there, and that turns the setting back on.
    clickThroughPeer ({ 400, 250 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    for (auto* c : page.overlayControls())
        EXPECT_TRUE (c->isVisible()) << c->getName();
}

TEST_F (LimiterPageTest, TheSourcePairOnlyStatesTheUnit)
{
    auto& page = showLimiter();
    // Two rounds check that neither clicking EXTERNAL nor triggering the disabled INTERNAL changes
    // the pair. pumpMessages (2) gives any queued change the chance to show.
    for (int i = 0; i < 2; ++i)
    {
        click (&page.externalButton);
        page.internalButton.triggerClick();
        pumpMessages (2);
        EXPECT_TRUE (page.externalButton.getToggleState());
        EXPECT_TRUE (page.externalButton.isEnabled());
        EXPECT_FALSE (page.internalButton.getToggleState());
        EXPECT_FALSE (page.internalButton.isEnabled());
    }
    // Both buttons carry the same hardware-only tooltip.
    for (auto* b : { &page.externalButton, &page.internalButton })
        EXPECT_EQ (b->getTooltip(), VN2_LimiterMeter::hardwareOnlyTooltip);
    EXPECT_EQ (page.externalButton.getName(), "EXTERNAL");
    EXPECT_EQ (page.internalButton.getName(), "INTERNAL");
}

TEST_F (LimiterPageTest, TheBottomRowAtOneAndTwo)
{
    using R = juce::Rectangle<int>;
    // eye, INTERNAL, EXTERNAL, MID, SIDE, LEFT, RIGHT, MONO: the channel trio ends at 770.
    const std::array<R, 8> atOne { R (17, 402, 60, 60),  R (105, 402, 100, 60), R (210, 402, 100, 60),
                                   R (390, 402, 60, 60), R (455, 402, 60, 60),  R (580, 402, 60, 60),
                                   R (645, 402, 60, 60), R (710, 402, 60, 60) };
    // Every rectangle at scale 2 is the scale-1 one doubled. For example, the eye at (17, 402, 60,
    // 60) becomes (34, 804, 120, 120), and MID at x 390 moves to 780.
    const std::array<R, 8> atTwo { R (34, 804, 120, 120),   R (210, 804, 200, 120),  R (420, 804, 200, 120),
                                   R (780, 804, 120, 120),  R (910, 804, 120, 120),  R (1160, 804, 120, 120),
                                   R (1290, 804, 120, 120), R (1420, 804, 120, 120) };
    EXPECT_EQ (VN2_LimiterMeter::bottomRow (1.0f), atOne);
    EXPECT_EQ (VN2_LimiterMeter::bottomRow (2.0f), atTwo);

    // Opening the window first means the bounds checked below come from the page's layout inside a
    // real window.
    auto& window = openWindow();
    auto& page = showLimiter();
    // The components are listed in the same order as atOne and atTwo.
    const juce::Component* row[] = { &page.eyeButton, &page.internalButton, &page.externalButton, &page.midButton,
                                     &page.sideButton, &page.leftButton,   &page.rightButton,    &page.monoButton };
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (row[i]->getBounds(), atOne[i]) << i;
    EXPECT_EQ (page.settingsButton.getBounds(), R (723, 17, 60, 60));
    EXPECT_EQ (page.limiterPanel.getBounds(), R (17, 94, 766, 296));
    EXPECT_EQ (page.settingsPanel.getBounds(), page.getLocalBounds());

    // A window 1600 wide, twice 800, moves the row to atTwo. The settings button ends at 1446 +
    // 120 = 1566, which leaves a 34-pixel margin.
    window.setBounds (40, 50, 1600, 960);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (row[i]->getBounds(), atTwo[i]) << i;
    EXPECT_EQ (page.settingsButton.getBounds(), R (1600 - 154, 34, 120, 120));
    // The panel keeps its scale-1 bounds and is drawn through a 2x transform. In the parent, (17,
    // 94, 766, 296) therefore covers (34, 188, 1532, 592).
    EXPECT_EQ (page.limiterPanel.getBounds(), R (17, 94, 766, 296)) << "placed once";
    EXPECT_EQ (page.limiterPanel.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (page.limiterPanel.getBoundsInParent(), R (34, 188, 1532, 592));
    EXPECT_EQ (page.settingsPanel.getBounds(), page.getLocalBounds());

    // Point (5, 300) lies left of the scaled panel's x of 34, so it shows the page's own fill.
    const auto picture = qf_test::render (page);
    EXPECT_EQ (picture.at (5, 300).getARGB(), 0xff000000u) << "the page fills with black";
}

//==============================================================================
TEST_F (LimiterPageTest, ThePanelWritesEveryRowAndShowsOtherWritersWithinItsRange)
{
    // The settings panel has seven rows, and each press clicks the centre of one segment of a
    // row's switch.
    auto& page = showLimiter();
    auto& panel = page.settingsPanel;
    EXPECT_EQ (panel.getTitle(), "Limiter");
    ASSERT_EQ (panel.getNumRows(), 7);

    struct Press
    {
        int row, segment, id, written;
    };
    // Row 0 pressed twice at segment 0 writes 0 and then 1, so a one-position row toggles. Rows 4
    // and 5 map segments to values in reverse: segment 0 of row 4 writes 2, and segment 2 writes
    // 0.
    const Press presses[] = { { 0, 0, hiResolutionMeters, 0 }, { 0, 0, hiResolutionMeters, 1 },
                              { 1, 1, verticalMeterType, 1 },  { 1, 0, verticalMeterType, 0 },
                              { 2, 0, showThreshold, 0 },      { 3, 0, showPeaks, 0 },
                              { 4, 0, peakFallRate, 2 },       { 4, 1, peakFallRate, 1 },
                              { 4, 2, peakFallRate, 0 },       { 5, 2, peakFallTime, 2 },
                              { 5, 1, peakFallTime, 1 },       { 6, 0, rms3dbCorrection, 1 } };
    // The panel must be opened with the settings button before its switches take clicks.
    click (&page.settingsButton);
    ASSERT_TRUE (panel.isVisible());
    for (const auto& p : presses)
    {
        SCOPED_TRACE (testing::Message() << "row " << p.row << " segment " << p.segment);
        auto& sw = panel.switchFor (p.row);
        SettingRecorder writes (registry, { p.id });
        // The driver clicks in the switch's own coordinates, which is where getSegmentBounds is
        // measured.
        MouseDriver mouse (sw);
        mouse.click (sw.getSegmentBounds (p.segment).getCentre());
        EXPECT_EQ (na (p.id), juce::var (p.written));
        EXPECT_TRUE (na (p.id).isInt());
        EXPECT_EQ (writes.settings.size(), 1u);
    }

    struct Shown
    {
        int row, id;
        juce::var value;
        int index;
    };
    // One-position rows show 1 for on; the others the index, -1 for none.
    const Shown shown[] = { { 0, hiResolutionMeters, false, 0 }, { 0, hiResolutionMeters, true, 1 },
                            { 1, verticalMeterType, 5, 1 },       { 1, verticalMeterType, -2, -1 },
                            { 4, peakFallRate, 2, 0 },            { 4, peakFallRate, 0, 2 },
                            { 4, peakFallRate, 3, -1 },           { 4, peakFallRate, -1, 2 },
                            { 5, peakFallTime, 9, 2 },            { 5, peakFallTime, -1, -1 },
                            { 6, rms3dbCorrection, false, 0 },    { 3, showPeaks, true, 1 } };
    // Out-of-range values are not handled alike by every row. peakFallRate -1 shows index 2, the
    // same as 0, while peakFallTime -1 shows none; verticalMeterType 5 shows 1, but -2 shows none.
    for (const auto& s : shown)
    {
        SCOPED_TRACE (testing::Message() << "row " << s.row << " value " << s.value.toString());
        setNa (s.id, s.value);
        EXPECT_EQ (panel.switchFor (s.row).getValue(), s.index);
    }
}

TEST_F (LimiterPageTest, ThePanelsFrameRowsAndClosing)
{
    openWindow();
    auto& page = showLimiter();
    auto& panel = page.settingsPanel;
    // The frame is a 460-pixel square from x 170, so its right edge is at 630.
    EXPECT_EQ (panel.getFrameArea(), juce::Rectangle<float> (170, 10, 460, 460));
    for (int row = 0; row < 7; ++row)
    {
        // The rows sit 49 pixels apart starting at y 69, and each ends at x 610, 20 pixels inside
        // the frame.
        EXPECT_EQ (panel.switchFor (row).getY(), 69 + 49 * row) << row;
        EXPECT_EQ (panel.switchFor (row).getRight(), 610) << row;
    }

    auto& host = content();
    click (&page.settingsButton);
    // Opening the panel brings the page in front of all the host's other children.
    EXPECT_EQ (host.getIndexOfChildComponent (&page), host.getNumChildComponents() - 1);
    MouseDriver mouse (panel);
    // Point (400, 455) is above the frame's bottom at 470, so the panel stays open; (100, 240) is
    // left of x 170 and closes it, which makes the type button frontmost again.
    mouse.click ({ 400.0f, 455.0f });
    EXPECT_TRUE (panel.isVisible()) << "inside the frame";
    mouse.click ({ 100.0f, 240.0f });
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getTypeButton()), host.getNumChildComponents() - 1);
}
