#pragma once

#include <gtest/gtest.h>
#include <ComponentRender.h>
#include <LinkForTests.h>
#include <MessagePump.h>
#include <MouseDriver.h>

#include <core/PluginInstance.h>

#include <gui/meterswindow/VN2_LufsMeterBase.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>

// A real instance's registry with the two owners meters-window widgets find their scale through.
class WidgetFixture : public ::testing::Test
{
protected:
    WidgetFixture()
    {
        window = std::make_unique<VN2_MetersWindowComponent> (*instance, registry);
        lufsPage = std::make_unique<VN2_LufsMeterBase> (registry);
        lufsPage->setSize (800, 480);
    }

    ~WidgetFixture() override
    {
        lufsPage.reset();
        window.reset();
        instance.reset();
        pumpMessages (2);
    }

    void setWindowScale (double scale) { registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSizeScale, scale); }
    juce::var na (int id) const { return registry.getNonAutomatableParamValue (id); }

    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    std::unique_ptr<VN2_MetersWindowComponent> window;
    std::unique_ptr<VN2_LufsMeterBase> lufsPage;
};

namespace widget_test
{
inline juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

// Press and release in the middle, with keys held: a visible, enabled button clicks.
inline void clickOn (juce::Component& c, juce::ModifierKeys keys = {})
{
    MouseDriver mouse (c);
    mouse.hold (keys);
    mouse.click (mouse.centre());
}

// A vertical drag by dy pixels (negative is up) from the middle: press, one move, release.
inline void dragBy (juce::Component& c, float dy)
{
    MouseDriver mouse (c);
    const auto at = mouse.centre();
    mouse.press (at);
    mouse.drag (at.translated (0.0f, dy));
    mouse.release (at.translated (0.0f, dy));
}

inline juce::Colour pixel (const juce::Image& image, float x, float y) { return image.getPixelAt ((int) x, (int) y); }

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// The bounds of the pixels at least as bright as the threshold in every channel.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::uint8 threshold)
{
    juce::Rectangle<int> ink;
    bool any = false;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getRed() >= threshold && p.getGreen() >= threshold && p.getBlue() >= threshold)
            {
                const juce::Rectangle<int> dot (x, y, 1, 1);
                ink = any ? ink.getUnion (dot) : dot;
                any = true;
            }
        }
    return ink;
}
} // namespace widget_test
