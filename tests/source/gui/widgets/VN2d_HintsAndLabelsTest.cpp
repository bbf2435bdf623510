#include "WidgetFixture.h"

#include <gui/widgets/VN2d_BackButton.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_FlatButton.h>
#include <gui/widgets/VN2d_FlatSlider.h>
#include <gui/widgets/VN2d_LufsComponent.h>
#include <gui/widgets/VN2d_LufsPauseButton.h>
#include <gui/widgets/VN2d_LufsPropertyButton.h>
#include <gui/widgets/VN2d_LufsPropertySlider.h>
#include <gui/widgets/VN2d_MeterTypeButton.h>
#include <gui/widgets/VN2d_RtaEyeButton2.h>
#include <gui/widgets/VN2d_SettingsButton.h>
#include <gui/widgets/VN2d_SettingsSwitch.h>
#include <gui/widgets/VN2d_WidgetFlatSlider.h>

using namespace widget_test;
using namespace ParamData;

namespace
{
struct HintLog : QfParamsManager::NonAutomatableParamListener
{
    std::vector<std::pair<int, int>> writes;
    void nonAutomatableParamValueChanged (int id, juce::var value) override { writes.emplace_back (id, (int) value); }
};
} // namespace

class VN2d_Hints : public WidgetFixture
{
protected:
    VN2d_Hints()
    {
        for (auto id : { automatableParamId, nonAutomatableParamId })
            registry.addNonAutomatableParamListener (&log, id, QfParamsManager::noInitialCallback);
    }

    ~VN2d_Hints() override
    {
        for (auto id : { automatableParamId, nonAutomatableParamId })
            registry.removeNonAutomatableParamListener (&log, id);
    }

    void hover (juce::Component& c)
    {
        MouseDriver mouse (c);
        mouse.enter (mouse.centre());
        mouse.exit ({ -5.0f, -5.0f });
    }

    HintLog log;
};

TEST_F (VN2d_Hints, EveryHintedWidgetWritesOnEnterAndClearsOnExit)
{
    VN2d_BackButton back;
    VN2d_ConvexButton convex;
    VN2d_EyeButton eye;
    VN2d_RtaEyeButton2 rta;
    VN2d_FlatButton flat;
    VN2d_MeterTypeButton meterType;
    VN2d_SettingsButton gear;
    VN2d_LufsPauseButton pause;
    VN2d_LufsPropertyButton propertyButton (registry);
    VN2d_FlatSlider slider ("ref");
    VN2d_WidgetFlatSlider gain;
    VN2d_LufsPropertySlider propertySlider (registry);

    const auto hinted = [&] (auto& widget, int hint) -> std::function<void()>
    {
        return [&widget, hint, this] { widget.setHintParamId (registry, nonAutomatableParamId, hint); };
    };
    const std::vector<std::tuple<const char*, juce::Component*, std::function<void()>>> rows = {
        { "back", &back, hinted (back, 1) },           { "convex", &convex, hinted (convex, 2) },
        { "eye", &eye, hinted (eye, 3) },              { "RTA eye", &rta.eye, hinted (rta.eye, 4) },
        { "flat", &flat, hinted (flat, 5) },           { "meter type", &meterType, hinted (meterType, 6) },
        { "gear", &gear, hinted (gear, 7) },           { "pause", &pause, hinted (pause, 8) },
        { "property button", &propertyButton, hinted (propertyButton, 9) },
        { "flat slider", &slider, hinted (slider, 10) }, { "widget slider, gain", &gain, hinted (gain, 11) },
        { "property slider", &propertySlider, hinted (propertySlider, 12) },
    };

    int hint = 1;
    for (const auto& [name, widget, setHint] : rows)
    {
        SCOPED_TRACE (name);
        widget->setBounds (0, 0, 80, 40);
        log.writes.clear();
        hover (*widget);
        EXPECT_TRUE (log.writes.empty()) << "no hint given yet";
        setHint();
        hover (*widget);
        EXPECT_EQ (log.writes, (std::vector<std::pair<int, int>> { { nonAutomatableParamId, hint }, { nonAutomatableParamId, -1 } }));
        ++hint;
    }
}

TEST_F (VN2d_Hints, TheSwitchAndTheReadOutWriteNothing)
{
    VN2d_SettingsSwitch toggle (2);
    VN2d_LufsComponent readOut ("RANGE");
    for (juce::Component* c : { (juce::Component*) &toggle, (juce::Component*) &readOut })
    {
        c->setBounds (0, 0, 120, 40);
        hover (*c);
    }
    EXPECT_TRUE (log.writes.empty());
}

using VN2d_Labels = WidgetFixture;

// Each text inside the box it is fitted into, at both scales: nothing sits low or spills.
TEST_F (VN2d_Labels, InkStaysInsideItsBox)
{
    for (const double s : { 1.0, 2.0 })
    {
        SCOPED_TRACE (s);
        setWindowScale (s);
        const auto px = [s] (int v) { return juce::roundToInt (v * s); };

        VN2d_ConvexButton convex;
        convex.setName ("Reset Clips");
        convex.setToggleState (true, juce::dontSendNotification);
        VN2d_LufsPauseButton pause;
        pause.setName ("PAUSE");
        VN2d_FlatButton flat;
        VN2d_MeterTypeButton meterType;
        VN2d_SettingsSwitch toggle (3);
        toggle.defineValuesText ({ "Peak", "Hold", "Ygp" });
        toggle.setValue (2);
        VN2d_FlatSlider slider ("ref");
        VN2d_LufsComponent readOut ("INTEGRATED");
        readOut.valueText = "-23.4";
        readOut.topLeftText = "Ygp";
        readOut.bottomRightText = "LUFS";

        for (juce::Component* c : std::initializer_list<juce::Component*> { &flat, &toggle, &slider })
            window->addAndMakeVisible (c);
        lufsPage->addAndMakeVisible (readOut);

        convex.setBounds (0, 0, px (120), px (40));
        pause.setBounds (0, 0, px (90), px (40));
        flat.setBounds (0, 0, px (140), px (40));
        flat.setName ("Peak Hold");
        meterType.setBounds (0, 0, 90, 60);
        meterType.setName ("K-METER");
        toggle.setBounds (0, 0, px (240), px (36));
        slider.setBounds (0, 0, px (120), px (46));
        slider.setValueAndText (-18.0, juce::dontSendNotification);
        readOut.setBounds (0, 0, px (300), px (200));

        const std::vector<std::tuple<const char*, juce::Component*, juce::Rectangle<int>, juce::uint8>> rows = {
            { "convex", &convex, convex.look.contentBounds, 0xf0 },
            { "pause", &pause, pause.look.contentBounds, 0xf0 },
            { "flat", &flat, flat.look.contentBounds, 0xf0 },
            { "meter type", &meterType, meterType.look.contentBounds, 0xf0 },
            { "switch, selected", &toggle, toggle.getSegmentBounds (2).toNearestInt(), 0xf0 },
            { "switch, other", &toggle, toggle.getSegmentBounds (0).toNearestInt(), 0x80 },
            { "slider", &slider, slider.getLocalBounds(), 0xf0 },
            { "read-out value", &readOut, readOut.valueArea, 0x90 },
            { "read-out corner", &readOut, readOut.topLeftArea, 0x80 },
        };

        for (const auto& [name, c, box, threshold] : rows)
        {
            SCOPED_TRACE (name);
            const auto image = qf_test::renderComponent (*c);
            const auto all = inkBounds (image, image.getBounds(), threshold);
            ASSERT_FALSE (inkBounds (image, box, threshold).isEmpty());
            EXPECT_TRUE (box.contains (inkBounds (image, box.expanded (px (4)), threshold))) << box.toString();
            EXPECT_FALSE (all.isEmpty());
        }
    }
}

using VN2d_ZeroSize = WidgetFixture;

TEST_F (VN2d_ZeroSize, EveryWidgetLaysOutAndPaintsNothing)
{
    VN2d_BackButton back;
    VN2d_ConvexButton convex;
    VN2d_EyeButton eye;
    VN2d_RtaEyeButton2 rta;
    VN2d_FlatButton flat;
    VN2d_MeterTypeButton meterType;
    VN2d_SettingsButton gear;
    VN2d_LufsPauseButton pause;
    VN2d_LufsPropertyButton propertyButton (registry);
    VN2d_FlatSlider slider ("ref");
    VN2d_WidgetFlatSlider gain;
    VN2d_LufsPropertySlider propertySlider (registry);
    VN2d_SettingsSwitch toggle (3);
    VN2d_LufsComponent readOut ("RANGE");

    const std::vector<juce::Component*> widgets { &back, &convex, &eye, &rta, &flat, &meterType, &gear, &pause,
                                                  &propertyButton, &slider, &gain, &propertySlider, &toggle, &readOut };
    for (auto* widget : widgets)
    {
        SCOPED_TRACE (typeid (*widget).name());
        widget->setBounds (0, 0, 10, 10);
        widget->setBounds (0, 0, 0, 0);
        widget->setName ("LABEL");
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        // Clipped to the widget, as a window paints it: its drawing code still runs with zero sizes.
        g.reduceClipRegion (widget->getLocalBounds());
        widget->paintEntireComponent (g, true);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
    }
}
