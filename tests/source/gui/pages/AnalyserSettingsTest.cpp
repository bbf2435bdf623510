#include <GuiTestKit.h>
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/pages/VN2_FFT_SettingsWindow.h>

namespace
{
// The analyser settings as the product's registry holds them, in a registry that notes who wrote what.
class SpyRegistry : public QfParamsManager
{
public:
    SpyRegistry()
    {
        for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
            addNonAutomatableParam (ParamData::nonAutomatableRows[id].initial.toVar());
    }

    void setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value) override
    {
        writes.push_back ({ source, id, value });
        QfParamsManager::setNonAutomatableParamValue (source, id, value);
    }

    struct Write
    {
        const void* source;
        int id;
        juce::var value;
    };

    std::vector<Write> writes;
};

juce::Label& valueBoxOf (juce::Slider& knob)
{
    for (auto* child : knob.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;

    throw std::runtime_error ("no value box");
}

struct KnobCase
{
    const char* name;
    std::unique_ptr<QfFftSlider> VN2_FftSettingsComponent::*knob;
    int id;
    double low, high, step, resetValue, other;
};

const std::vector<KnobCase> knobCases {
    { "RESOLUTION", &VN2_FftSettingsComponent::resolutionKnob, ParamData::analyserResolution, 6.0, 10.0, 1.0, 8.0, 10.0 },
    { "SPEED", &VN2_FftSettingsComponent::speedKnob, ParamData::analyserSpeed, 0.0, 1.0, 0.01, 0.75, 0.2 },
    { "SLOPE", &VN2_FftSettingsComponent::slopeKnob, ParamData::analyserSlope, -6.0, 6.0, 0.1, 0.0, 4.5 },
    { "ZOOM", &VN2_FftSettingsComponent::zoomKnob, ParamData::analyserZoom, -120.0, -30.0, 0.1, -90.0, -50.0 },
};

// A panel at scale 1 on the spy registry.
struct PanelRig
{
    PanelRig() { registry.writes.clear(); }

    QfFftSlider& knob (const KnobCase& c) { return *(panel.*(c.knob)); }

    // The panel as the registry sees it when it writes.
    const void* source() const { return static_cast<const QfParamsManager::NonAutomatableParamListener*> (&panel); }

    // The writes since the last look, then forgets them.
    std::vector<SpyRegistry::Write> take()
    {
        auto out = registry.writes;
        registry.writes.clear();
        return out;
    }

    SpyRegistry registry;
    VN2_FftSettingsComponent panel { registry };
};

bool onStep (double value, const KnobCase& c)
{
    const auto steps = (value - c.low) / c.step;
    return std::abs (steps - std::round (steps)) < 1.0e-6 && value >= c.low - 1.0e-9 && value <= c.high + 1.0e-9;
}
} // namespace

TEST (AnalyserSettings, DefaultsShowTheirTexts)
{
    PanelRig rig;
    EXPECT_EQ (rig.panel.resolutionKnob->getTextFromValue (rig.panel.resolutionKnob->getValue()), "mid");
    EXPECT_EQ (rig.panel.speedKnob->getTextFromValue (rig.panel.speedKnob->getValue()), "75");
    EXPECT_EQ (rig.panel.zoomKnob->getTextFromValue (rig.panel.zoomKnob->getValue()), "-90.0 dB");
    EXPECT_EQ (valueBoxOf (*rig.panel.zoomKnob).getText(), "-90.0 dB");
    EXPECT_EQ (rig.panel.slopeKnob->getTextFromValue (0.0), "0.0 dB");

    for (const auto& [value, text] : std::vector<std::pair<double, juce::String>> {
             { 6, "min" }, { 7, "low" }, { 9, "high" }, { 10, "max" }, { 11, "undefined" } })
        EXPECT_EQ (VN2_FftSettingsComponent::resolutionText (value), text);

    EXPECT_EQ (VN2_FftSettingsComponent::speedText (0.57), "57");
    EXPECT_TRUE (rig.take().empty());
}

TEST (AnalyserSettings, EachKnobWritesOnlyItsOwnSettingFromTheMouse)
{
    for (const auto& c : knobCases)
    {
        SCOPED_TRACE (c.name);
        PanelRig rig;
        auto& knob = rig.knob (c);
        MouseDriver mouse (knob);
        const auto centre = mouse.centre();

        // A vertical drag: values on the step and in range, each written as it comes.
        mouse.press (centre);
        for (int dy = 10; dy <= 60; dy += 10)
            mouse.drag (centre - juce::Point<float> (0.0f, (float) dy));
        mouse.release (centre - juce::Point<float> (0.0f, 60.0f));

        const auto dragWrites = rig.take();
        ASSERT_FALSE (dragWrites.empty());

        for (const auto& w : dragWrites)
        {
            EXPECT_EQ (w.id, c.id);
            EXPECT_EQ (w.source, rig.source());
            EXPECT_TRUE (onStep ((double) w.value, c)) << (double) w.value;
            if (c.id == ParamData::analyserResolution)
                EXPECT_TRUE (w.value.isInt());
            else
                EXPECT_TRUE (w.value.isDouble());
        }

        EXPECT_GT ((double) dragWrites.back().value, c.resetValue);

        // The command key with a click writes the reset value.
        rig.registry.setNonAutomatableParamValue (nullptr, c.id, c.other);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.other);
        ASSERT_EQ (rig.take().size(), 1u) << "a registry change moves the knob without a write";

        mouse.hold (juce::ModifierKeys::commandModifier);
        mouse.click (centre);
        mouse.hold ({});
        auto writes = rig.take();
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_EQ (writes[0].id, c.id);
        EXPECT_DOUBLE_EQ ((double) writes[0].value, c.resetValue);

        // One wheel notch: one step.
        mouse.wheel (centre, 0.01f);
        writes = rig.take();
        ASSERT_EQ (writes.size(), 1u);
        EXPECT_NEAR ((double) writes[0].value, c.resetValue + c.step, 1.0e-9);

        // A double-click writes nothing.
        mouse.doubleClick (centre);
        EXPECT_TRUE (rig.take().empty());
    }
}

TEST (AnalyserSettings, TypedValues)
{
    struct Case
    {
        const char* knob;
        juce::String text;
        std::optional<double> written;
    };

    const std::vector<Case> cases {
        { "SPEED", "50", 0.5 },     { "SPEED", "10+15", 0.25 }, { "SPEED", "abc", {} },
        { "SLOPE", "-3 dB", -3.0 }, { "SLOPE", "3b", 6.0 },     { "SLOPE", "abc", {} },
        { "ZOOM", "0", -30.0 },     { "ZOOM", "-60 dB", -60.0 }, { "ZOOM", "abc", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.knob + juce::String (" ") + c.text);
        PanelRig rig;
        const auto& kc = *std::find_if (knobCases.begin(), knobCases.end(), [&c] (const KnobCase& k) { return juce::String (k.name) == c.knob; });
        auto& knob = rig.knob (kc);
        const auto before = knob.getValue();

        auto& box = valueBoxOf (knob);
        EXPECT_TRUE (box.isEditableOnSingleClick() || box.isEditableOnDoubleClick());
        box.setText (c.text, juce::sendNotificationSync);

        const auto writes = rig.take();

        if (c.written.has_value())
        {
            ASSERT_EQ (writes.size(), 1u);
            EXPECT_EQ (writes[0].id, kc.id);
            EXPECT_NEAR ((double) writes[0].value, *c.written, 1.0e-9);
        }
        else
        {
            EXPECT_TRUE (writes.empty());
            EXPECT_DOUBLE_EQ (knob.getValue(), before);
            EXPECT_EQ (box.getText(), knob.getTextFromValue (before));
        }
    }

    PanelRig rig;
    const auto& box = valueBoxOf (*rig.panel.resolutionKnob);
    EXPECT_FALSE (box.isEditableOnSingleClick() || box.isEditableOnDoubleClick());
}

TEST (AnalyserSettings, SwitchesWriteTheirSettingOncePerClick)
{
    PanelRig rig;

    for (const auto& [button, id] : std::vector<std::pair<VN2_Fft_Button_hud*, int>> {
             { rig.panel.onOffButton.get(), ParamData::analyserOnOff }, { rig.panel.freezeButton.get(), ParamData::analyserFreeze } })
    {
        SCOPED_TRACE (id);
        MouseDriver mouse (*button);

        for (const bool expected : { true, false })
        {
            mouse.click (mouse.centre());
            const auto writes = rig.take();
            ASSERT_EQ (writes.size(), 1u);
            EXPECT_EQ (writes[0].id, id);
            EXPECT_EQ (writes[0].source, rig.source());
            EXPECT_EQ ((bool) writes[0].value, expected);
        }

        // A change made elsewhere only moves the button.
        rig.registry.setNonAutomatableParamValue (nullptr, id, true);
        EXPECT_TRUE (button->getToggleState());
        EXPECT_EQ (rig.take().size(), 1u);
    }

    EXPECT_TRUE (rig.panel.onOffButton->getName().isEmpty());
    EXPECT_EQ (rig.panel.freezeButton->getName(), "FREEZE");
}

TEST (AnalyserSettings, NoHostParameterHearsTheWindow)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    std::vector<std::unique_ptr<HostEventRecorder>> hosts;

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
    {
        hosts.push_back (std::make_unique<HostEventRecorder>());
        registry.getHostParameter (id)->addListener (hosts.back().get());
    }

    {
        VN2_FftSettingsComponent panel (registry);
        GestureRecorder recorder (registry, {}, { 40, 41, 42, 43, 44, 45 });

        for (auto* knob : { panel.resolutionKnob.get(), panel.speedKnob.get(), panel.slopeKnob.get(), panel.zoomKnob.get() })
        {
            MouseDriver mouse (*knob);
            mouse.press (mouse.centre());
            mouse.drag (mouse.centre() - juce::Point<float> (0.0f, 40.0f));
            mouse.release (mouse.centre() - juce::Point<float> (0.0f, 40.0f));
            mouse.wheel (mouse.centre(), 0.01f);
        }

        for (auto* button : { panel.onOffButton.get(), panel.freezeButton.get() })
            MouseDriver (*button).click ({ 5.0f, 5.0f });

        valueBoxOf (*panel.speedKnob).setText ("30", juce::sendNotificationSync);

        // Every control was heard by the registry's other listeners.
        for (int id = 40; id <= 45; ++id)
            EXPECT_FALSE (recorder.writesOf (id).empty()) << id;
    }

    pumpMessages (2);

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
    {
        EXPECT_TRUE (hosts[(size_t) id]->values.empty()) << id;
        EXPECT_TRUE (hosts[(size_t) id]->gestures.empty()) << id;
        registry.getHostParameter (id)->removeListener (hosts[(size_t) id].get());
    }
}

TEST (AnalyserSettings, KnobNeedleSettlesInSixtyTicksAtAnyDisplayRate)
{
    for (const double rate : { 30.0, 60.0, 144.0 })
    {
        SCOPED_TRACE (rate);
        ManualClock clock;
        QfFftSlider knob ("ZOOM");
        knob.setQfNormalisableRange ({ -120.0, -30.0, 0.1 }, -90.0);
        auto source = std::make_unique<ManualFrameSource>();
        auto* frames = source.get();
        knob.setFrameSource (std::move (source));
        knob.setClock (clock.function());

        knob.setValue (-120.0, juce::dontSendNotification);
        knob.followValue();
        EXPECT_FALSE (knob.isNeedleMoving());
        EXPECT_FLOAT_EQ (knob.needleAngle, knob.getTargetAngle());

        knob.setValue (-30.0, juce::sendNotificationSync);
        ASSERT_TRUE (knob.isNeedleMoving());
        const auto travel = knob.getTargetAngle() - knob.needleAngle;
        EXPECT_NEAR (travel, 1.6f * juce::MathConstants<float>::pi, 1.0e-4f);

        double elapsed = 0.0;
        bool trailSeen = false;

        while (knob.isNeedleMoving() && elapsed < 3000.0)
        {
            clock.advance (1000.0 / rate);
            elapsed += 1000.0 / rate;
            frames->step();
            trailSeen = trailSeen || knob.trailStep != 0.0f;

            // A repaint in between moves nothing.
            const auto angle = knob.needleAngle;
            qf_test::render (knob);
            EXPECT_EQ (knob.needleAngle, angle);
        }

        EXPECT_TRUE (trailSeen);
        EXPECT_FALSE (frames->isAttached());
        EXPECT_FLOAT_EQ (knob.needleAngle, knob.getTargetAngle());
        // Sixty ticks of 1/60 s, give or take the frame that carries the last one.
        EXPECT_NEAR (elapsed, 1000.0, 1000.0 / rate + 20.0);
    }
}

TEST (AnalyserSettings, AClickShowsNoTrail)
{
    ManualClock clock;
    QfFftSlider knob ("SPEED");
    knob.setQfNormalisableRange ({ 0.0, 1.0, 0.01 }, 0.75);
    knob.setSize (83, 100);
    knob.setFrameSource (std::make_unique<ManualFrameSource>());
    knob.setClock (clock.function());
    knob.followValue();
    knob.setValue (1.0, juce::sendNotificationSync);
    ASSERT_TRUE (knob.isNeedleMoving());

    MouseDriver (knob).press ({ 40.0f, 50.0f });
    EXPECT_FALSE (knob.isNeedleMoving());
    EXPECT_FLOAT_EQ (knob.needleAngle, knob.getTargetAngle());
}

TEST (AnalyserSettings, LayoutAtTheEditorScale)
{
    for (const auto s : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (s);
        SpyRegistry registry;
        registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, (double) s);
        VN2_FftSettingsComponent panel (registry);

        EXPECT_EQ (panel.getWidth(), juce::roundToInt (720.0f * s));
        EXPECT_EQ (panel.getHeight(), juce::roundToInt (200.0f * s));
        EXPECT_EQ (panel.panel.getBounds(), juce::Rectangle<int> (juce::roundToInt (30.0f * s), juce::roundToInt (30.0f * s),
                                                                  panel.getWidth() - juce::roundToInt (60.0f * s),
                                                                  panel.getHeight() - juce::roundToInt (60.0f * s)));
        EXPECT_EQ (panel.onOffButton->getBounds(), juce::Rectangle<int> (juce::roundToInt (20.0f * s) + juce::roundToInt (60.0f * s),
                                                                         juce::roundToInt (55.0f * s), (int) (53.4f * s), (int) (53.4f * s)));

        int i = 1;
        for (auto* knob : { panel.resolutionKnob.get(), panel.speedKnob.get(), panel.slopeKnob.get(), panel.zoomKnob.get() })
        {
            EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> ((int) (26.7f * s + (float) i * 126.8f * s + (float) juce::roundToInt (20.0f * s)),
                                                                (int) (35.4f * s), (int) (83.4f * s), (int) (100.0f * s)));
            ++i;
        }

        const auto& speed = *panel.speedKnob;
        EXPECT_NEAR (panel.freezeButton->getBounds().getCentreX(), speed.getBounds().getCentreX(), 1);
        EXPECT_EQ (panel.freezeButton->getY(), (int) (142.1f * s));
    }
}

TEST (AnalyserSettings, KnobLayoutAndLook)
{
    PanelRig rig;
    auto& knob = *rig.panel.zoomKnob;
    ASSERT_EQ (knob.getBounds().getWidth(), 83);
    ASSERT_EQ (knob.getHeight(), 100);

    const auto layout = knob.getLookAndFeel().getSliderLayout (knob);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> ((83 - 66) / 2, 100 - 18 - 5, 66, 18));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 14, 83, 100 - 14 - 18));

    // The disc in the fill colour, the needle in the accent colour straight up at the middle of the range.
    rig.registry.setNonAutomatableParamValue (nullptr, ParamData::analyserZoom, -75.0);
    const auto picture = qf_test::render (knob);
    const auto area = layout.sliderBounds.toFloat().reduced (10.0f);
    const auto centre = area.getCentre();
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    EXPECT_TRUE (colourNear (picture.at (centre.x + radius / 2.0f, centre.y + radius / 2.0f), juce::Colour (0xff2b3635), 3));
    EXPECT_TRUE (colourNear (picture.at (centre.x, centre.y - radius / 2.0f), VN2_Colours::Main_color, 40));
    EXPECT_TRUE (colourNear (picture.at (centre.x - 1.0f, centre.y - radius + 1.0f), VN2_Colours::Main_color, 40));
    // Caption above the disc in the text colour.
    EXPECT_FALSE (picture.inkBounds ({ 0.0f, 0.0f, 83.0f, 14.0f }, juce::Colours::transparentBlack).isEmpty());
}

TEST (AnalyserSettings, TickBoxLook)
{
    QfFftDefault_LAF look;
    juce::ToggleButton toggle ("BYPASS");
    toggle.setLookAndFeel (&look);
    toggle.setSize (200, 40);
    toggle.setColour (juce::ToggleButton::tickColourId, juce::Colours::yellow);
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::grey);

    toggle.setToggleState (true, juce::dontSendNotification);
    auto picture = qf_test::render (toggle);
    EXPECT_TRUE (colourNear (picture.at (3.0f, 20.0f), juce::Colours::grey, 3));
    EXPECT_TRUE (colourNear (picture.at (10.0f, 20.0f), juce::Colours::yellow, 3));
    EXPECT_TRUE (QfFftDefault_LAF::isLight (juce::Colours::yellow));
    EXPECT_FALSE (QfFftDefault_LAF::isLight (juce::Colours::darkblue));

    toggle.setToggleState (false, juce::dontSendNotification);
    picture = qf_test::render (toggle);
    EXPECT_TRUE (colourNear (picture.at (10.0f, 20.0f), juce::Colours::yellow.interpolatedWith (juce::Colours::black, 128.0f / 255.0f), 3));
    toggle.setLookAndFeel (nullptr);
}

TEST (AnalyserSettings, WindowFollowsTheEditorScaleAndClosesOnEscapeAlone)
{
    SpyRegistry registry;
    registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, 1.0);

    for (const auto& [s, w, h] : std::vector<std::tuple<double, int, int>> { { 0.5, 360, 100 }, { 1.0, 720, 200 }, { 2.0, 1440, 400 } })
    {
        SCOPED_TRACE (s);
        registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, s);
        VN2_FFT_SettingsWindow window (registry);
        EXPECT_EQ (window.getName(), "QF Meters");
        EXPECT_EQ (window.content.getWidth(), w);
        EXPECT_EQ (window.content.getHeight(), h);
        EXPECT_EQ (window.getContentComponent(), &window.content);
        EXPECT_TRUE (window.isAlwaysOnTop());
        EXPECT_FALSE (window.isResizable());
        EXPECT_TRUE (window.isOnDesktop());
    }

    registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, 1.0);
    auto* window = new VN2_FFT_SettingsWindow (registry);
    juce::Component::SafePointer<VN2_FFT_SettingsWindow> alive (window);
    int closes = 0;
    window->onCloseButtonClick = [&closes] { ++closes; };

    registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, 1.5);
    EXPECT_EQ (window->content.getWidth(), 1080);
    EXPECT_EQ (window->getContentComponent()->getHeight(), 300);

    for (const auto mods : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier, juce::ModifierKeys::shiftModifier })
    {
        EXPECT_FALSE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (mods), 0)));
        ASSERT_NE (alive.getComponent(), nullptr);
    }

    EXPECT_FALSE (window->keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (alive.getComponent(), nullptr);
}
