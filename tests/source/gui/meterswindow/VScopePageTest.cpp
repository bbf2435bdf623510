#include "MetersWindowFixture.h"

#include <gui/meterswindow/VN2_VScope.h>

using namespace ParamData;

class VScopePageTest : public MetersWindowFixture
{
protected:
    VN2_VScope& showScope()
    {
        setNa (windowMeterType, 8);
        auto* page = pageAs<VN2_VScope>();
        EXPECT_NE (page, nullptr);
        return *page;
    }
};

TEST_F (VScopePageTest, TheSoftwareSourceIsTheOnlyOne)
{
    auto& page = showScope();
    EXPECT_EQ (content().getTypeButton().getName(), "V-SCOPE");
    EXPECT_EQ (instance->meterFeedMode.load(), Varnel2PluginInstance::feedVectorscope);

    EXPECT_TRUE (page.internalButton.getToggleState());
    EXPECT_EQ (page.internalButton.getTitle(), "Internal button");
    EXPECT_FALSE (page.externalButton.isEnabled());
    EXPECT_FALSE (page.externalButton.getToggleState());
    EXPECT_TRUE (page.externalButton.getTooltip().startsWith ("Because relationship between channels"));

    click (&page.internalButton);
    EXPECT_TRUE (page.internalButton.getToggleState()) << "a click does not turn it off";
    EXPECT_EQ (page.view.getParentComponent(), &page);
    EXPECT_TRUE (page.view.isVisible());
}

TEST_F (VScopePageTest, OverlayAndWidgetFollowRemoteAndAlwaysShow)
{
    auto& page = showScope();

    for (const auto always : { true, false })
        for (const auto remote : { true, false })
        {
            SCOPED_TRACE (juce::String ("always ") + (always ? "on" : "off") + ", remote " + (remote ? "on" : "off"));
            page.openSliderModesMenu();
            ASSERT_TRUE (page.isChooserOpen());

            setNa (windowVscopeAlwaysShowWidget, always);
            setNa (windowMeterShowRemote, remote);

            for (juce::Component* c : { (juce::Component*) &page.settingsButton, (juce::Component*) &page.externalButton,
                                        (juce::Component*) &page.internalButton, (juce::Component*) &page.eyeButton })
                EXPECT_EQ (c->isVisible(), remote);
            for (juce::Component* c : { (juce::Component*) &page.inSlider, (juce::Component*) &page.outSlider,
                                        (juce::Component*) &page.modeButton })
                EXPECT_EQ (c->isVisible(), always || remote);
            EXPECT_FALSE (page.isChooserOpen()) << "every change closes the mode menu";
            EXPECT_FALSE (page.rmsLevelButton.isVisible());
            EXPECT_EQ (content().getTypeButton().isVisible(), remote);
        }

    setNa (windowMeterShowRemote, true);
    page.openSliderModesMenu();
    click (&page.eyeButton);
    EXPECT_FALSE ((bool) na (windowMeterShowRemote));
    EXPECT_FALSE (page.isChooserOpen());
    clickThroughPeer ({ 400, 300 });
    EXPECT_TRUE ((bool) na (windowMeterShowRemote));
    EXPECT_TRUE (page.eyeButton.isVisible());
}

TEST_F (VScopePageTest, ThePanelSwitchesAlwaysShowWidget)
{
    auto& page = showScope();
    auto& panel = page.settingsPanel;
    EXPECT_EQ (panel.getTitle(), "Vectorscope & phase");
    EXPECT_EQ (panel.getNumRows(), 1);

    click (&page.settingsButton);
    ASSERT_TRUE (panel.isVisible());
    auto& host = content();
    EXPECT_EQ (host.getIndexOfChildComponent (&page), host.getNumChildComponents() - 1);

    auto& sw = panel.switchFor (0);
    EXPECT_EQ (sw.getValue(), 1);
    MouseDriver press (sw);
    press.click (press.centre());
    EXPECT_EQ (na (windowVscopeAlwaysShowWidget), juce::var (0));
    setNa (windowVscopeAlwaysShowWidget, true);
    EXPECT_EQ (sw.getValue(), 1);

    MouseDriver mouse (panel);
    mouse.click (panel.getFrameArea().getCentre());
    EXPECT_TRUE (panel.isVisible());
    mouse.click ({ 5.0f, 5.0f });
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (host.getIndexOfChildComponent (&host.getTypeButton()), host.getNumChildComponents() - 1);

    click (&page.settingsButton);
    VN2_MetersWindowComponent::applyTypesMenuResult (&host, 9);
    ASSERT_NE (pageAs<VN2_VScope>(), nullptr);
    EXPECT_FALSE (pageAs<VN2_VScope>()->settingsPanel.isVisible()) << "choosing V-SCOPE again rebuilds the page";
}

TEST_F (VScopePageTest, TheViewIsPlacedOnceAndScaled)
{
    auto& window = openWindow();
    auto& page = showScope();
    EXPECT_EQ (page.view.getBounds(), juce::Rectangle<int> (115, 90, 560, 360));

    window.setBounds (40, 50, 1600, 960);
    EXPECT_EQ (page.view.getBounds(), juce::Rectangle<int> (115, 90, 560, 360));
    EXPECT_EQ (page.view.getTransform(), juce::AffineTransform::scale (2.0f));
    EXPECT_EQ (page.eyeButton.getBounds(), juce::Rectangle<int> (34, 800, 128, 128));
    EXPECT_EQ (page.settingsButton.getBounds(), juce::Rectangle<int> (1600 - 162, 800, 128, 128));
    EXPECT_EQ (page.internalButton.getBounds(), juce::Rectangle<int> (1600 - 228, 34, 194, 128));
    EXPECT_EQ (page.externalButton.getBounds(), juce::Rectangle<int> (1600 - 228, 170, 194, 128));
    EXPECT_EQ (page.settingsPanel.getBounds(), page.getLocalBounds());
}

TEST_F (VScopePageTest, ThePanelsSwitchSitsAMarginInsideTheFrameAndItsCaptionUnderTheTitle)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> switchBounds, caption;
    };

    // Switch: frame right - 50 s - 10 s, a margin under the title band; caption: flush with the title band.
    const Case cases[] = {
        { 400, 240, { 285, 35, 25, 20 }, { 90, 35, 200, 20 } },
        { 800, 480, { 570, 70, 50, 40 }, { 180, 70, 400, 40 } },
        { 1600, 960, { 1140, 140, 100, 80 }, { 360, 140, 800, 80 } },
    };

    auto& window = openWindow();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        window.setBounds (40, 50, c.width, c.height);
        auto& panel = showScope().settingsPanel;
        ASSERT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        EXPECT_EQ (panel.switchFor (0).getBounds(), c.switchBounds);
        EXPECT_EQ (panel.captionBounds (0), c.caption);
    }
}
