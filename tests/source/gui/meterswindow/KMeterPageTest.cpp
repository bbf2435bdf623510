/*
 * Checks the K-meter page of the meters window against its settings. It covers where the -20 dBFS
 * mark sits and what it says for each scale, and how the source buttons write the source setting
 * and switch the instance's meter feed. It also covers the software source forced when no unit is
 * connected, which controls the remote and always-show settings reveal, and how a resize scales
 * the panel and mark while moving the buttons. Further tests map the settings panel rows to
 * consecutive setting ids. Each test opens the page through showKMeter, changes settings with
 * setNa or clicks, and counts writes with SettingRecorder.
 */
#include "MetersWindowFixture.h"

#include <gui/meterswindow/VN2_KMeter.h>

using namespace ParamData;

class KMeterPageTest : public MetersWindowFixture
{
protected:
    // Opens the window on meter type 6, the K-meter page; the check flags a failure if the shown
    // page is of another type.
    VN2_KMeter& showKMeter()
    {
        openWindow();
        setNa (windowMeterType, 6);
        auto* page = pageAs<VN2_KMeter>();
        EXPECT_NE (page, nullptr);
        return *page;
    }

    // The mark's centre in the page's design coordinates, which stays put under the transform a
    // resize applies.
    static juce::Point<int> markCentre (VN2_KMeter& page) { return page.mark.getBounds().getCentre(); }
};

TEST_F (KMeterPageTest, TheMarkSitsAtMinus20DbfsOfEachScale)
{
    auto& page = showKMeter();
    EXPECT_EQ (page.kMeters.getBounds(), juce::Rectangle<int> (17, 94, 766, 296));
    // The mark is 30 by 20, so K-12 centres it at x 361, y 264.
    EXPECT_EQ (page.mark.getBounds(), juce::Rectangle<int> (361 - 15, 254, 30, 20)) << "K-12 after the first layout";
    EXPECT_TRUE (page.mark.isVisible());

    struct Case
    {
        int scale;
        VN2d_ConvexButton* button;
        int x;
        const char* caption;
    };
    // The K-14 and K-20 marks sit 20 and 67 px right of K-12's. K-12 comes last, so each case
    // changes the scale from the one before it.
    const Case cases[] = { { 1, &page.k14Button, 381, "79" }, { 2, &page.k20Button, 428, "85" }, { 0, &page.k12Button, 361, "77" } };
    for (const bool byButton : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.caption << (byButton ? " by its button" : " from elsewhere"));
            if (byButton)
            {
                // Only writes of the scale setting are counted, and a click must make exactly one.
                SettingRecorder writes (registry, { windowKMeterScale });
                click (c.button);
                EXPECT_EQ (writes.settings.size(), 1u);
                EXPECT_EQ (na (windowKMeterScale), juce::var (c.scale));
            }
            else
            {
                // Writing 0 first makes the chosen scale arrive as a change. For K-12 the 0 is
                // itself that change, since it follows K-20.
                setNa (windowKMeterScale, 0);
                setNa (windowKMeterScale, c.scale);
            }
            EXPECT_EQ (markCentre (page), juce::Point<int> (c.x, 264));
            EXPECT_EQ (page.mark.caption, c.caption);
            EXPECT_EQ (page.kMeters.kTranslator.scaleType, c.scale);
            // Only the chosen scale's button stays toggled on.
            for (auto* b : { &page.k12Button, &page.k14Button, &page.k20Button })
                EXPECT_EQ (b->getToggleState(), b == c.button);
        }

    setNa (windowKMeterScale, 1);
    // Scale 3 is not one of the three. The page lays out and toggles as for K-20, but keeps the
    // caption of the last known scale, K-14's "79".
    setNa (windowKMeterScale, 3);
    EXPECT_TRUE (page.k20Button.getToggleState());
    EXPECT_FALSE (page.k14Button.getToggleState());
    EXPECT_EQ (markCentre (page), juce::Point<int> (428, 264));
    EXPECT_EQ (page.mark.caption, "79") << "an unknown scale keeps the caption";

    // The show-mark setting hides the mark whatever the scale, and a scale change while hidden
    // does not bring it back.
    setNa (windowKMeterShow20DbfsMark, false);
    EXPECT_FALSE (page.mark.isVisible());
    setNa (windowKMeterScale, 0);
    EXPECT_FALSE (page.mark.isVisible());
    setNa (windowKMeterShow20DbfsMark, true);
    EXPECT_TRUE (page.mark.isVisible());

    const auto picture = qf_test::render (page);
    // At K-12 the mark covers x 346 to 375 and y 254 to 273, so (361, 257) lies inside the tag.
    EXPECT_TRUE (colourNear (picture.at (361, 257), juce::Colours::yellow)) << "the tag";
}

TEST_F (KMeterPageTest, EachSourceClickWritesOnceAndOnlyTheSoftwareSourceFeedsTheProcessor)
{
    setNa (isConnected, true);
    auto& page = showKMeter();
    auto& s = page.sources;
    // With a unit connected, the page starts on the software source, which feeds the processor's
    // K-meter.
    EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedKMeter);

    struct Case
    {
        VN2d_ConvexButton* button;
        int source;
    };
    // Sources are 0 for the unit's input, 1 for its output and 2 for software. The repeated clicks
    // on a button that is already on must still write once.
    const Case cases[] = { { &s.externalButton, 1 }, { &s.showInputButton, 0 }, { &s.showInputButton, 0 },
                           { &s.showOutputButton, 1 }, { &s.internalButton, 2 }, { &s.internalButton, 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.button->getName() << " " << c.source);
        SettingRecorder writes (registry, { windowMeterSourceHd });
        click (c.button);
        ASSERT_EQ (writes.settings.size(), 1u) << "the partner that goes off writes nothing";
        EXPECT_EQ (writes.settings[0].second, juce::var (c.source));
        EXPECT_EQ (page.meterSource, c.source);
        // External covers both unit sources, and the output button stays on under software, so
        // only the input source turns output off.
        EXPECT_EQ (s.internalButton.getToggleState(), c.source == 2);
        EXPECT_EQ (s.externalButton.getToggleState(), c.source != 2);
        EXPECT_EQ (s.showInputButton.getToggleState(), c.source == 0);
        EXPECT_EQ (s.showOutputButton.getToggleState(), c.source != 0);
        // Under software the input button is disabled and carries a tooltip; otherwise it is
        // enabled with no tooltip.
        EXPECT_EQ (s.showInputButton.isEnabled(), c.source != 2);
        EXPECT_EQ (s.showInputButton.getTooltip().isEmpty(), c.source != 2);
        // Only the software source keeps the processor's K-meter feed; either unit source switches
        // it to the unit's feed.
        EXPECT_EQ (instance->meterFeedMode.load(),
                   c.source == 2 ? Varnel2PluginInstance::feedKMeter : Varnel2PluginInstance::feedFromUnit);
        EXPECT_EQ (page.kMeters.softwareSource.load(), c.source == 2);
    }
}

TEST_F (KMeterPageTest, WithoutAUnitTheSoftwareSourceIsForcedAndStays)
{
    // A stored input source with no unit connected is rewritten to 2 when the page opens.
    setNa (windowMeterSourceHd, 0);
    auto& page = showKMeter();
    auto& s = page.sources;
    EXPECT_EQ ((int) na (windowMeterSourceHd), 2);
    EXPECT_TRUE (s.internalButton.getToggleState());
    EXPECT_FALSE (s.externalButton.isEnabled());
    EXPECT_EQ (s.externalButton.getTooltip(), "There aren't any HARDWARE connected.");
    EXPECT_FALSE (s.showInputButton.getToggleState());
    EXPECT_TRUE (s.showOutputButton.getToggleState());
    EXPECT_FALSE (s.showOutputButton.isEnabled());
    EXPECT_EQ (s.showInputButton.getTooltip(),
               "In the plugin we have no access to input data. SOFTWARE meters only shows the output of the plugin.");
    EXPECT_EQ (s.internalButton.getTitle(), "Internal button");

    // Connecting a unit enables external but leaves the forced software source selected.
    setNa (isConnected, true);
    EXPECT_TRUE (s.externalButton.isEnabled());
    EXPECT_TRUE (s.externalButton.getTooltip().isEmpty());
    EXPECT_EQ ((int) na (windowMeterSourceHd), 2);
    EXPECT_TRUE (s.internalButton.getToggleState());
}

TEST_F (KMeterPageTest, OverlayAndWidgetFollowRemoteAndAlwaysShow)
{
    auto& page = showKMeter();
    for (const auto always : { true, false })
        for (const auto remote : { true, false })
        {
            SCOPED_TRACE (testing::Message() << "always " << always << ", remote " << remote);
            // The open chooser must be closed by the setting changes that follow, as checked
            // below.
            page.openSliderModesMenu();
            setNa (windowKMeterAlwaysShowWidget, always);
            setNa (windowMeterShowRemote, remote);
            // Overlay controls follow only remote, while the sliders and mode button show if
            // either setting is on.
            for (auto* c : page.overlayControls())
                EXPECT_EQ (c->isVisible(), remote) << c->getName();
            for (juce::Component* c : { (juce::Component*) &page.inSlider, (juce::Component*) &page.outSlider,
                                        (juce::Component*) &page.modeButton })
                EXPECT_EQ (c->isVisible(), always || remote);
            EXPECT_FALSE (page.isChooserOpen());
        }

    setNa (windowMeterShowRemote, true);
    // The eye button turns remote off, hiding overlay controls such as the K-12 button. A click
    // that reaches the page through the peer turns it back on.
    click (&page.eyeButton);
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    EXPECT_FALSE (page.k12Button.isVisible());
    clickThroughPeer ({ 400, 250 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    EXPECT_TRUE (page.k12Button.isVisible());
}

TEST_F (KMeterPageTest, AResizeChangesOnlyTheTwoTransformsAndMovesTheButtons)
{
    auto& page = showKMeter();
    auto& window = *metersWindow();
    setNa (windowKMeterScale, 1);
    const auto panelBounds = page.kMeters.getBounds();
    const auto markBounds = page.mark.getBounds();
    EXPECT_EQ (page.k12Button.getBounds(), juce::Rectangle<int> (92, 402, 60, 60));
    EXPECT_EQ (page.k20Button.getBounds(), juce::Rectangle<int> (222, 402, 60, 60));
    EXPECT_EQ (page.sources.showOutputButton.getBounds(), juce::Rectangle<int> (665, 402, 100, 60));

    // The new size doubles the layout. Button bounds double, e.g. K-12 goes from (92, 402, 60, 60)
    // to (184, 804, 120, 120), while the panel and mark keep their bounds and gain a 2x transform.
    window.setBounds (40, 50, 1600, 960);
    EXPECT_EQ (page.kMeters.getBounds(), panelBounds);
    EXPECT_EQ (page.mark.getBounds(), markBounds);
    EXPECT_EQ (page.kMeters.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (page.mark.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (page.k12Button.getBounds(), juce::Rectangle<int> (184, 804, 120, 120));
    EXPECT_EQ (page.sources.internalButton.getBounds(), juce::Rectangle<int> (680, 804, 200, 120));
    // After scaling, the settings button sits 34 px from the top and from the right edge: 1600 -
    // 154 plus its 120 px width leaves 34 px.
    EXPECT_EQ (page.settingsButton.getBounds(), juce::Rectangle<int> (1600 - 154, 34, 120, 120));

    setNa (windowKMeterScale, 2);
    EXPECT_EQ (page.mark.getBounds().getCentre(), juce::Point<int> (428, 264)) << "placed in design units";
}

//==============================================================================
TEST_F (KMeterPageTest, ThePanelWritesRowNToNa86PlusNAndFollowsOtherWriters)
{
    auto& page = showKMeter();
    auto& panel = page.settingsPanel;
    EXPECT_EQ (panel.getTitle(), "K-meter");
    // Seven rows, for ids windowKMeterShowPeaks to windowKMeterShowPeaks + 6.
    ASSERT_EQ (panel.getNumRows(), 7);
    // Rows are 50 px apart: row 2 is at y 170, so row 6 is at 170 + 4 × 50 = 370.
    EXPECT_EQ (panel.switchFor (6).getBounds(), juce::Rectangle<int> (560, 370, 50, 40));
    EXPECT_EQ (panel.switchFor (2).getBounds(), juce::Rectangle<int> (510, 170, 100, 40));

    // Both are written before the panel opens, so opening must read the current values.
    setNa (windowKMeterPeakHoldTime, 1);
    setNa (windowKMeterShowPeaks, false);
    click (&page.settingsButton);
    EXPECT_EQ (panel.switchFor (1).getValue(), 1) << "changed while hidden, shown on opening";
    EXPECT_EQ (panel.switchFor (0).getValue(), 0);

    for (int row = 0; row < 7; ++row)
    {
        SCOPED_TRACE (row);
        const auto id = windowKMeterShowPeaks + row;
        auto& sw = panel.switchFor (row);
        const auto last = sw.getNumPositions() - 1;
        SettingRecorder writes (registry, { id });
        MouseDriver mouse (sw);
        // Clicking the last segment writes that segment's index, and every write must be a single
        // int.
        mouse.click (sw.getSegmentBounds (last).getCentre());
        ASSERT_EQ (writes.settings.size(), 1u);
        EXPECT_TRUE (na (id).isInt());
        // A one-segment switch acts as a toggle, so the written value is the switch's own value
        // after the click, as 1 or 0.
        const auto expected = last > 0 ? last : (sw.getValue() == 1 ? 1 : 0);
        EXPECT_EQ ((int) na (id), expected);
        if (id == windowKMeterShow20DbfsMark)
        {
            EXPECT_EQ (page.mark.isVisible(), expected == 1) << "the mark follows at once";
        }
    }

    auto& mark5 = panel.switchFor (4);
    // A click in the middle of row 4's switch must leave the mark shown.
    MouseDriver mouse (mark5);
    mouse.click (mouse.centre());
    EXPECT_TRUE (page.mark.isVisible());

    // Out-of-range values map to segments: a hold time of 7 selects segment 2, "inf", and -1
    // selects none (-1). An averaging type of 4 selects segment 1.
    setNa (windowKMeterPeakHoldTime, 7);
    EXPECT_EQ (panel.switchFor (1).getValue(), 2) << "\"inf\"";
    setNa (windowKMeterPeakHoldTime, -1);
    EXPECT_EQ (panel.switchFor (1).getValue(), -1);
    setNa (windowKMeterAvgType, 4);
    EXPECT_EQ (panel.switchFor (2).getValue(), 1);
}
