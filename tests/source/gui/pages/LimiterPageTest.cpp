/*
 * Checks the limiter page's layout at its design size on a real instance with no editor. The
 * fixture builds the page in its constructor, and every expected rectangle is in design pixels at
 * scale 1.
 */
#include <gui/pages/VN2_LimiterContent.h>

#include "EditorFixture.h"
#include "GuiTestKit.h"
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;
using Lines = std::vector<std::string>;

// The limiter page as the editor builds it, on a real instance, at scale 1 without an editor.
struct LimiterPage : ::testing::Test
{
    LimiterPage() { build(); }

    void build()
    {
        // build() can run again to replace the page with a new one on the same instance.
        page = std::make_unique<VN2_LimiterContent> (registry, instance);
        page->setBounds (0, 0, VN2_LimiterContent::designWidth, VN2_LimiterContent::designHeight);
    }

    void set (int id, float value) { registry.setParamValue (nullptr, id, value); }
    void setting (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    void click (juce::Component& c)
    {
        MouseDriver mouse (c);
        mouse.click (mouse.centre());
    }

    void type (VN2_Slider_big::ValueTextLabel& box, const juce::String& text) { box.setText (text, juce::sendNotificationSync); }

    // The page's address as an automatable listener, the pointer the registry records as the
    // source of the page's writes.
    const void* pageSource() const { return static_cast<const QfParamsManager::AutomatableParamListener*> (page.get()); }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    std::unique_ptr<VN2_LimiterContent> page;
};

TEST_F (LimiterPage, BuildsAndLaysOutAtScaleOne)
{
    EXPECT_EQ (page->getName(), "");
    EXPECT_EQ (page->outputSlider.getBounds(), juce::Rectangle<int> (600, 60, 100, 75));
    EXPECT_EQ (page->scFilterChart.getBounds(), juce::Rectangle<int> (310, 227, 220, 100));
    EXPECT_EQ (page->releaseHostButton.getBounds(), juce::Rectangle<int> (600, 190, 50, 14));

    auto right = 0.0f;
    // The rightmost edge over all connector paths, which must reach the GR RANGE diamond.
    for (const auto& path : page->paths)
        right = juce::jmax (right, path.getBounds().getRight());
    EXPECT_NEAR (right, 701.0f, 0.75f) << "the GR RANGE connector's diamond reaches x 701";

    EXPECT_EQ (page->maskScPanel.getBounds(), juce::Rectangle<int> (1, 183, 549, 345 - 183));
}
} // namespace
