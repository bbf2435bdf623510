#include "MetersWindowFixture.h"

using namespace ParamData;

using SettingsPanelTest = MetersWindowFixture;

TEST_F (SettingsPanelTest, TheDbfsPanelWritesItsOptionsAndFollowsOtherWriters)
{
    setNa (windowMeterType, 4);
    auto* page = pageAs<VN2d_dBFS_meter>();
    ASSERT_NE (page, nullptr);
    auto& panel = page->settingsPanel;
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (panel.getTitle(), "Analog meter (dBFS)");

    click (&page->settingsButton);
    EXPECT_TRUE (panel.isVisible());
    auto& host = content();
    EXPECT_EQ (host.getIndexOfChildComponent (page), host.getNumChildComponents() - 1) << "over the type button";

    const int ids[] = { dbfsWindowMeterShowHoldPeakNeedle, dbfsWindowMeterShowRmsNeedle, dbfsWindowMeterShowTextValues };
    SettingRecorder writes (registry, { ids[0], ids[1], ids[2] });
    for (int row = 0; row < 3; ++row)
    {
        SCOPED_TRACE (row);
        auto& sw = panel.switchFor (row);
        EXPECT_EQ (sw.getValue(), 1) << "on at first";

        MouseDriver mouse (sw);
        mouse.click (mouse.centre());
        EXPECT_EQ (na (ids[row]), juce::var (0));
        EXPECT_TRUE (na (ids[row]).isInt());
        EXPECT_EQ (sw.getValue(), 0);

        mouse.click (mouse.centre());
        EXPECT_EQ (na (ids[row]), juce::var (1));
        EXPECT_EQ (writes.settings.size(), (size_t) (4 * row + 2));

        const auto written = writes.settings.size();
        setNa (ids[row], false);
        EXPECT_EQ (sw.getValue(), 0) << "follows another writer";
        EXPECT_EQ (writes.settings.size(), written + 1) << "without writing back";
        setNa (ids[row], true);
        EXPECT_EQ (sw.getValue(), 1);
    }

    MouseDriver mouse (panel);
    mouse.click (panel.getFrameArea().getCentre().withY (panel.getFrameArea().getBottom() - 5.0f));
    EXPECT_TRUE (panel.isVisible()) << "a press inside the frame keeps it open";

    mouse.click ({ 5.0f, 240.0f });
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getTypeButton()), host.getNumChildComponents() - 1)
        << "the type button is in front again";

    click (&page->settingsButton);
    click (&panel.getBackButton());
    EXPECT_FALSE (panel.isVisible());
}

TEST_F (SettingsPanelTest, TheFrameIsLaidOutFromThePagesScale)
{
    const float one = 1.0f;
    VN2_SettingsPanel panel (registry, one, "Panel",
                             { { "One", dbfsWindowMeterShowHoldPeakNeedle },
                               { "Two", vu1WindowMeterReferenceLevel, { "a", "b", "c" }, 1.5f },
                               { "Three", windowMeterLufsIntegrationTime, { "24", "12", "6" }, 2.0f, true } },
                             9.0f);
    panel.setSize (800, 480);

    EXPECT_EQ (panel.getBackButton().getBounds(), juce::Rectangle<int> (120, 10, 40, 40));
    EXPECT_EQ (panel.getFrameArea(), juce::Rectangle<float> (170, 10, 460, 460));
    EXPECT_EQ (panel.getTitleArea(), juce::Rectangle<float> (180, 20, 440, 40));
    EXPECT_EQ (panel.switchFor (0).getBounds(), juce::Rectangle<int> (560, 69, 50, 40));
    EXPECT_EQ (panel.switchFor (1).getBounds(), juce::Rectangle<int> (460, 118, 150, 40));
    EXPECT_EQ (panel.captionBounds (0), juce::Rectangle<int> (190, 69, 400, 40));
    EXPECT_EQ (panel.captionBounds (1), juce::Rectangle<int> (190, 118, 533, 40));

    // A reversed row: the first position is the highest value.
    setNa (windowMeterLufsIntegrationTime, 2);
    EXPECT_EQ (panel.switchFor (2).getValue(), 0);
    setNa (windowMeterLufsIntegrationTime, 3);
    EXPECT_EQ (panel.switchFor (2).getValue(), -1) << "beyond the range: none";
    setNa (windowMeterLufsIntegrationTime, -4);
    EXPECT_EQ (panel.switchFor (2).getValue(), 2);
    MouseDriver mouse (panel.switchFor (2));
    mouse.click (panel.switchFor (2).getSegmentBounds (1).getCentre());
    EXPECT_EQ ((int) na (windowMeterLufsIntegrationTime), 1);

    const auto picture = qf_test::render (panel);
    EXPECT_TRUE (colourNear (picture.at (50, 300), juce::Colour (0xbf111111)));
    const auto outline = picture.at (170, 300).getBrightness();
    EXPECT_GT (outline, picture.at (150, 300).getBrightness() + 0.1f) << "the frame's outline";
    EXPECT_GT (outline, picture.at (200, 300).getBrightness() + 0.1f);
    EXPECT_TRUE (colourNear (picture.at (200, 25), VN2d::Colours::darkGrey2));
}
