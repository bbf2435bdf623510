#include "Gallery.h"

#include <ComponentRender.h>
#include <LinkForTests.h>

#include <gui/meterswindow/VN2_LufsMeterBase.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>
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
#include <gui/widgets/VN2d_PopupMenu_LAF.h>
#include <gui/widgets/VN2d_RtaEyeButton2.h>
#include <gui/widgets/VN2d_SettingsButton.h>
#include <gui/widgets/VN2d_SettingsSwitch.h>
#include <gui/widgets/VN2d_ToolTipWindow_LAF.h>
#include <gui/widgets/VN2d_WidgetFlatSlider.h>

namespace
{
// A dark sheet of captioned widgets at a design scale, inside the window's content so the widgets find NA 58.
class Sheet : public juce::Component
{
public:
    Sheet (juce::Component& owner, float designScale, int width, int height) : s (designScale)
    {
        owner.addAndMakeVisible (*this);
        setBounds (0, 0, px (width), px (height));
    }

    int px (float v) const { return juce::roundToInt (v * s); }

    template <typename W>
    W& add (std::unique_ptr<W> widget, float x, float y, float w, float h, const juce::String& caption = {})
    {
        auto& ref = *widget;
        addAndMakeVisible (ref);
        ref.setBounds (px (x), px (y), px (w), px (h));
        if (caption.isNotEmpty())
            captions.push_back ({ caption, { px (x), px (y - 16), px (w + 60), px (14) } });
        owned.push_back (std::move (widget));
        return ref;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (VN2d::Colours::background);
        g.setColour (VN2d::Colours::lightGrey);
        g.setFont (juce::Font (11.0f * s));
        for (auto& [text, area] : captions)
            g.drawText (text, area, juce::Justification::centredLeft, false);
    }

    const float s;

private:
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
};

struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff4a4f55)); }
};

struct Rig
{
    explicit Rig (double scale)
    {
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterSizeScale, scale);
        window.addAndMakeVisible (lufsPage);
        lufsPage.setBounds (0, 0, 2000, 2000);
    }

    LinkForTests link { LinkForTests::noManager };
    std::unique_ptr<Varnel2PluginInstance> instance = std::make_unique<Varnel2PluginInstance>();
    Varnel2ParamsManager& registry = instance->varnelParamsManager;
    VN2_MetersWindowComponent window { *instance, registry };
    VN2_LufsMeterBase lufsPage { registry };
};

void press (juce::Component& c)
{
    const auto at = c.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 1.0f,
                              0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    c.mouseDown (e);
}

juce::String suffix (float s) { return "@" + juce::String ((int) s) + "x"; }

void buttons (qf_gallery::Output& out, float s)
{
    Rig rig (s);
    Sheet sheet (rig.window, s, 420, 560);

    float y = 24.0f;
    for (const bool lit : { false, true })
    {
        const auto x = lit ? 220.0f : 10.0f;
        const juce::String state = lit ? "lit" : "released";
        y = 24.0f;
        auto& back = sheet.add (std::make_unique<VN2d_BackButton>(), x, y, 60, 40, "back, " + state);
        auto& gear = sheet.add (std::make_unique<VN2d_SettingsButton>(), x + 70, y, 40, 40, "gear");
        auto& eye = sheet.add (std::make_unique<VN2d_EyeButton>(), x + 120, y, 60, 40, "eye");
        y += 64;
        auto& convex = sheet.add (std::make_unique<VN2d_ConvexButton>(), x, y, 120, 40, "convex, " + state);
        convex.setName ("RESET CLIPS");
        auto& disabled = sheet.add (std::make_unique<VN2d_ConvexButton>(), x + 130, y, 60, 40, "disabled");
        disabled.setName ("HOLD");
        disabled.setEnabled (false);
        y += 64;
        // The tab and its shadow are the window's background colour: shown over a chart-like backdrop.
        sheet.add (std::make_unique<Backdrop>(), x, y - 2, 190, 44);
        auto& rta = sheet.add (std::make_unique<VN2d_RtaEyeButton2>(), x, y, 140, 40, "RTA eye, " + state);
        y += 64;
        auto& flat = sheet.add (std::make_unique<VN2d_FlatButton>(), x, y, 140, 40, "flat (never lit)");
        flat.setName ("Peak Hold");
        y += 64;
        auto& longFlat = sheet.add (std::make_unique<VN2d_FlatButton>(), x, y, 140, 40, "flat, long label fitted");
        longFlat.setName ("THIRD OCTAVE ANALYSER");
        y += 64;
        auto& pause = sheet.add (std::make_unique<VN2d_LufsPauseButton>(), x, y, 90, 40, "pause, " + state);
        pause.setName ("PAUSE");
        pause.blinking = pause.blinkPhase = lit;
        y += 64;
        // Fixed scale: the window scales it with a transform.
        auto& meterType = sheet.add (std::make_unique<VN2d_MeterTypeButton>(), x, y, 90, 60, "meter type");
        meterType.setBounds (0, 0, 90, 60);
        meterType.setTransform (juce::AffineTransform::scale (s).translated ((float) sheet.px (x), (float) sheet.px (y)));
        meterType.setName ("K-METER");

        if (lit)
        {
            for (juce::Component* c : { (juce::Component*) &back, (juce::Component*) &gear, (juce::Component*) &eye })
                press (*c);
            convex.setToggleState (true, juce::dontSendNotification);
            disabled.setToggleState (true, juce::dontSendNotification);
            rta.eye.setToggleState (true, juce::dontSendNotification);
            press (flat);
        }
    }
    out.saveImage ("buttons" + suffix (s), qf_test::renderComponent (sheet));
}

void switches (qf_gallery::Output& out, float s)
{
    Rig rig (s);
    Sheet sheet (rig.window, s, 420, 300);
    auto& off = sheet.add (std::make_unique<VN2d_SettingsSwitch> (1), 10, 24, 90, 36, "1: off");
    off.defineValuesText ({ "HOLD" });
    auto& on = sheet.add (std::make_unique<VN2d_SettingsSwitch> (1), 110, 24, 90, 36, "1: on");
    on.defineValuesText ({ "HOLD" });
    on.setValue (1);
    auto& momentary = sheet.add (std::make_unique<VN2d_SettingsSwitch> (1), 210, 24, 90, 36, "1: momentary, held");
    momentary.defineValuesText ({ "RESET" });
    momentary.setLatching (false);
    press (momentary);
    auto& two = sheet.add (std::make_unique<VN2d_SettingsSwitch> (2), 10, 90, 200, 36, "2 positions");
    two.defineValuesText ({ "LUFS", "LU" });
    two.setValue (0);
    auto& three = sheet.add (std::make_unique<VN2d_SettingsSwitch> (3), 10, 156, 300, 36, "3 positions, the middle one held");
    three.defineValuesText ({ "K-12", "K-14", "K-20" });
    three.setValue (1);
    auto& none = sheet.add (std::make_unique<VN2d_SettingsSwitch> (3), 10, 222, 300, 36, "3 positions, nothing selected, one label missing");
    none.defineValuesText ({ "EBU +9", "EBU +18" });
    press (three);
    // The press selected the segment under the mouse; show it held over another selection.
    three.setValue (1);
    out.saveImage ("switches" + suffix (s), qf_test::renderComponent (sheet));
}

void sliders (qf_gallery::Output& out, float s)
{
    Rig rig (s);
    Sheet sheet (rig.window, s, 420, 260);
    auto& flat = sheet.add (std::make_unique<VN2d_FlatSlider> ("ref"), 10, 24, 120, 46, "flat slider");
    flat.setQfNormalisableRange ({ -20.0, 30.0, 1.0 }, 0.0);
    flat.setValueAndText (-12.0, juce::dontSendNotification);

    const std::tuple<const char*, ParamData::WindowMeterWidgetMode, bool> rows[] = {
        { "level", ParamData::rmsLevel, true }, { "crest", ParamData::crestFactor, true },
        { "gain", ParamData::ioGain, true },    { "disabled", ParamData::ioGain, false },
    };
    float x = 10.0f;
    for (const auto& [caption, mode, enabled] : rows)
    {
        auto& widget = sheet.add (std::make_unique<VN2d_WidgetFlatSlider>(), x, 110, 95, 46, caption);
        widget.setRange (-100.0, 24.0, 0.0);
        widget.setSliderMode (mode);
        widget.setIoGain (1.5f);
        widget.setLevelReading (-18.3f);
        widget.setCrestReading (4.2f);
        widget.setEnabled (enabled);
        x += 102.0f;
    }
    auto& silent = sheet.add (std::make_unique<VN2d_WidgetFlatSlider>(), 10, 190, 95, 46, "level, silence");
    silent.setRange (-100.0, 24.0, 0.0);
    silent.setSliderMode (ParamData::rmsLevel);
    silent.setLevelReading (-120.0f);
    out.saveImage ("sliders" + suffix (s), qf_test::renderComponent (sheet));
}

void loudness (qf_gallery::Output& out, float s)
{
    Rig rig (s);
    Sheet sheet (rig.lufsPage, s, 830, 330);
    auto& caption = sheet.add (std::make_unique<VN2d_LufsPropertyButton> (rig.registry), 10, 24, 160, 40);
    auto& slider = sheet.add (std::make_unique<VN2d_LufsPropertySlider> (rig.registry), 10, 70, 160, 46);
    auto& readOut = sheet.add (std::make_unique<VN2d_LufsComponent> ("INTEGRATED"), 200, 24, 300, 200, "read-out");
    readOut.valueText = "-23.4";
    readOut.topLeftText = "-1.2 dB TP";
    readOut.topRightText = "INTEGRATED";
    readOut.bottomLeftText = "M -21.0";
    readOut.bottomRightText = "LUFS";
    auto& warning = sheet.add (std::make_unique<VN2d_LufsComponent> ("SHORT"), 520, 24, 300, 200, "off target");
    warning.valueText = "-19.8";
    warning.valueColour = warning.topRightColour = warning.bottomRightColour = juce::Colours::red;
    warning.topRightText = "SHORT";
    warning.bottomRightText = "LUFS";
    auto& pauseOff = sheet.add (std::make_unique<VN2d_LufsPauseButton>(), 10, 250, 90, 40, "pause");
    pauseOff.setName ("PAUSE");
    auto& pauseLit = sheet.add (std::make_unique<VN2d_LufsPauseButton>(), 110, 250, 90, 40, "paused, lit phase");
    pauseLit.setName ("PAUSE");
    pauseLit.blinking = pauseLit.blinkPhase = true;

    const char* names[] = { "timer", "target", "short_min", "short_max", "tp_limit" };
    for (int setting = 0; setting < 5; ++setting)
    {
        rig.registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPropertyButton, setting);
        if (setting == 0)
        {
            slider.measuringTimeMs = 65300.0;
            rig.registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPropertyButton, 0);
        }
        juce::ignoreUnused (caption);
        out.saveImage (juce::String ("loudness_") + names[setting] + suffix (s), qf_test::renderComponent (sheet));
    }
}

void tooltipAndMenu (qf_gallery::Output& out, float s)
{
    float scale = s;
    VN2d_ToolTipWindow_LAF tips (&scale);
    const juce::String tip ("Reference level of the needle: the level that reads 0 on the scale. Drag or double-click to type.");
    const auto bounds = tips.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 2000, 2000 });
    juce::Image tipImage (juce::Image::ARGB, bounds.getWidth() + 20, bounds.getHeight() + 20, true);
    {
        juce::Graphics g (tipImage);
        g.fillAll (juce::Colour (0xff36383d));
        g.setOrigin (10, 10);
        tips.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight());
    }
    out.saveImage ("tooltip" + suffix (s), tipImage);

    VN2d_PopupMenu_LAF menu;
    const juce::StringArray types { "VU 1", "VU 2", "PPM", "dBFS", "LIMITER", "K-METER", "RTA", "LUFS", "VECTORSCOPE" };
    const int w = juce::roundToInt (180 * s), rowHeight = juce::roundToInt (24 * s);
    juce::Image menuImage (juce::Image::ARGB, w, rowHeight * types.size() + 8, true);
    {
        juce::Graphics g (menuImage);
        g.addTransform (juce::AffineTransform::scale (s));
        menu.drawPopupMenuBackground (g, 180, 24 * types.size() + 8);
        for (int i = 0; i < types.size(); ++i)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, 4 + 24 * i);
            // The current type ticked, one highlighted, one highlighted but disabled (no highlight shows).
            menu.drawPopupMenuItem (g, { 0, 0, 180, 24 }, false, i != 6, i == 2 || i == 6, i == 5, false, types[i], {}, nullptr, nullptr);
        }
    }
    out.saveImage ("menu" + suffix (s), menuImage);
}
} // namespace

QF_GALLERY_PAGE (meters_widgets)
{
    for (const float s : { 1.0f, 2.0f })
    {
        buttons (out, s);
        switches (out, s);
        sliders (out, s);
        loudness (out, s);
        tooltipAndMenu (out, s);
    }
}
