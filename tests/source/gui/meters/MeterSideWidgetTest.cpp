#include "PanelFixture.h"

#include <gui/meters/VN2_MeterWithWidgetComponent.h>

namespace
{
constexpr double sampleRate = 48000.0;

// The least a page must supply.
class MinimalPage : public VN2_MeterWithWidgetComponent
{
public:
    using VN2_MeterWithWidgetComponent::VN2_MeterWithWidgetComponent;
    void resizedImpl() override { ++layouts; }
    void nonAutomatableParamValueChangedImpl (int id, juce::var) override { hookIds.push_back (id); }
    int layouts = 0;
    std::vector<int> hookIds;
};

class SideWidgetTest : public PanelFixture
{
protected:
    SideWidgetTest()
    {
        setNa (ParamData::windowMeterType, 0);
        setNa (ParamData::windowMeterSourceHd, ParamData::hardwareInput);
        setNa (ParamData::windowMeterWidgetMode, ParamData::ioGain);
        setNa (ParamData::windowMeterSizeScale, 1.0);
        processor.prepareToPlay (sampleRate, 512, 2);
        page = std::make_unique<MinimalPage> (registry, processor);
        page->setClock (clock.function());
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        page->setFrameSource (std::move (source));
        page->setVisible (true);
        page->setBounds (0, 0, 800, 480);
    }

    ~SideWidgetTest() override { page.reset(); }

    void run (double ms, double frameHz, const std::function<float (int)>& signal = {})
    {
        const auto count = juce::roundToInt (ms * frameHz / 1000.0);
        for (int f = 0; f < count; ++f)
        {
            if (signal)
            {
                samplesDue += sampleRate / frameHz;
                const auto n = (int) samplesDue;
                samplesDue -= n;
                juce::AudioBuffer<float> block (2, juce::jmax (1, n));
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < 2; ++c)
                        block.setSample (c, i, signal (i));
                if (n > 0)
                    processor.addBuffer (block);
            }
            clock.advance (1000.0 / frameHz);
            frames->step();
        }
    }

    const QfParamsManager::AutomatableParamListener* widgetSource() const { return page.get(); }

    ManualClock clock;
    QF_RmsProcessor processor;
    std::unique_ptr<MinimalPage> page;
    ManualFrameSource* frames = nullptr;
    double samplesDue = 0.0;
};

TEST_F (SideWidgetTest, ListensToWhatItsModeAndSourceNeed)
{
    struct Case
    {
        int page, source, mode;
        bool gains, levels, crests, inEnabled;
    };
    const std::vector<Case> cases {
        { 0, 0, 2, true, false, false, true },  { 0, 0, 0, false, true, false, true },
        { 0, 1, 1, false, false, true, true },  { 0, 2, 0, false, false, false, false },
        { 0, 2, 1, false, false, false, false }, { 0, 2, 2, true, false, false, true },
        { 8, 0, 0, false, false, false, false }, { 8, 1, 1, false, false, false, false },
        { 8, 0, 2, true, false, false, true },   { 3, 1, 0, false, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::formatted ("page %d source %d mode %d", c.page, c.source, c.mode));
        setNa (ParamData::windowMeterType, c.page);
        setNa (ParamData::windowMeterSourceHd, c.source);
        setNa (ParamData::windowMeterWidgetMode, c.mode);
        EXPECT_EQ (registry.isParamListener (page.get(), ParamData::inputGain), c.gains);
        EXPECT_EQ (registry.isParamListener (page.get(), ParamData::outputGain), c.gains);
        EXPECT_EQ (registry.isNonAutomatableParamListener (page.get(), ParamData::windowMeterWidgetRmsIn), c.levels);
        EXPECT_EQ (registry.isNonAutomatableParamListener (page.get(), ParamData::windowMeterWidgetRmsOut), c.levels);
        EXPECT_EQ (registry.isNonAutomatableParamListener (page.get(), ParamData::windowMeterWidgetCrestFactorIn),
                   c.crests);
        EXPECT_EQ (registry.isNonAutomatableParamListener (page.get(), ParamData::windowMeterWidgetCrestFactorOut),
                   c.crests);
        EXPECT_EQ (page->inSlider.isEnabled(), c.inEnabled);
        if (! c.inEnabled)
        {
            EXPECT_EQ (page->inSlider.valueBox.getText(), "---");
        }
        EXPECT_EQ (page->hookIds.back(), ParamData::windowMeterWidgetMode);
    }
}

TEST_F (SideWidgetTest, ANewMaximumIsHeldThenFallsAtAnyFrameRate)
{
    struct Case
    {
        int mode, id;
        double value;
        float perFrame, floor;
        float VN2_MeterWithWidgetComponent::*shown;
    };
    const std::vector<Case> cases {
        { 0, ParamData::windowMeterWidgetRmsOut, -20.0, 1.0f, -110.0f, &VN2_MeterWithWidgetComponent::rmsOut },
        { 0, ParamData::windowMeterWidgetRmsIn, -20.0, 1.0f, -110.0f, &VN2_MeterWithWidgetComponent::rmsIn },
        { 1, ParamData::windowMeterWidgetCrestFactorOut, 5.0, 0.1f, 1.0f, &VN2_MeterWithWidgetComponent::crestOut },
    };
    for (const auto& c : cases)
        for (double hz : { 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String::formatted ("NA %d at %.0f Hz", c.id, hz));
            setNa (ParamData::windowMeterWidgetMode, c.mode);
            run (8000.0, hz); // let every earlier reading fall to its floor
            ASSERT_FLOAT_EQ ((*page).*c.shown, c.floor);
            setNa (c.id, c.value);
            run (380.0, hz);
            EXPECT_FLOAT_EQ ((*page).*c.shown, (float) c.value);
            run (415.0 - 380.0 + 166.0, hz);
            EXPECT_NEAR ((*page).*c.shown, (float) c.value - 10.0f * c.perFrame, 2.5f * c.perFrame);
            run (8000.0, hz);
            EXPECT_FLOAT_EQ ((*page).*c.shown, c.floor);
        }
}

TEST_F (SideWidgetTest, AnEqualHardwareValueDoesNotRestartTheHoldAndASmallerOneIsIgnored)
{
    setNa (ParamData::windowMeterWidgetMode, 0);
    setNa (ParamData::windowMeterWidgetRmsOut, -20.0);
    run (300.0, 60.0);
    setNa (ParamData::windowMeterWidgetRmsOut, -20.0);
    setNa (ParamData::windowMeterWidgetRmsOut, -25.0);
    EXPECT_FLOAT_EQ (page->rmsOut, -20.0f);
    run (250.0, 60.0);
    EXPECT_LT (page->rmsOut, -20.0f);
}

TEST_F (SideWidgetTest, SoftwareSourceReadsASineAndASquare)
{
    setNa (ParamData::windowMeterSourceHd, ParamData::software);
    struct Case
    {
        int mode;
        bool square;
        const char* text;
    };
    for (const auto& c : std::vector<Case> { { 0, false, "-3.0" }, { 1, false, "1.4" }, { 1, true, "1.0" } })
    {
        SCOPED_TRACE (c.text);
        setNa (ParamData::windowMeterWidgetMode, c.mode);
        run (8000.0, 60.0);
        double phase = 0.0;
        run (1500.0, 60.0,
             [&] (int)
             {
                 const auto v = std::sin (phase);
                 phase += juce::MathConstants<double>::twoPi * 1000.0 / sampleRate / 2.0;
                 return c.square ? (v >= 0.0 ? 1.0f : -1.0f) : (float) v;
             });
        EXPECT_EQ (page->outSlider.valueBox.getText(), c.text);
        EXPECT_EQ (page->inSlider.valueBox.getText(), "---");
    }
}

TEST_F (SideWidgetTest, GainModeFollowsTheGainsAndWritesEveryChangeInAGesture)
{
    registry.setParamValue (nullptr, ParamData::inputGain, 7.5f);
    registry.setParamValue (nullptr, ParamData::outputGain, -2.0f);
    EXPECT_EQ (page->inSlider.valueBox.getText(), "7.5");
    EXPECT_EQ (page->outSlider.valueBox.getText(), "-2.0");

    {
        GestureRecorder recorder (registry, { ParamData::inputGain }, {});
        MouseDriver mouse (page->inSlider);
        const auto at = mouse.centre();
        mouse.press (at);
        mouse.drag (at.translated (0.0f, -20.0f));
        mouse.drag (at.translated (0.0f, -40.0f));
        mouse.release (at.translated (0.0f, -40.0f));
        const auto lines = recorder.linesOf (ParamData::inputGain);
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines.front(), "begin P5");
        EXPECT_EQ (lines.back(), "end P5");
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P5"), 1);
        for (const auto& e : recorder.log)
            EXPECT_EQ (e.source, widgetSource());
        EXPECT_GT (registry.getParamValue (ParamData::inputGain), 7.5f);
    }
    {
        GestureRecorder recorder (registry, { ParamData::outputGain }, {});
        MouseDriver (page->outSlider).wheel (MouseDriver (page->outSlider).centre(), 0.5f);
        const auto lines = recorder.linesOf (ParamData::outputGain);
        ASSERT_EQ (lines.size(), 3u);
        EXPECT_EQ (lines.front(), "begin P6");
        EXPECT_EQ (lines.back(), "end P6");
    }
    {
        // A change that comes outside any drag still reaches the host as one gesture.
        GestureRecorder recorder (registry, { ParamData::outputGain }, {});
        page->outSlider.setValue (4.5, juce::sendNotificationSync);
        EXPECT_EQ (recorder.linesOf (ParamData::outputGain),
                   (std::vector<std::string> { "begin P6", "set P6 = 4.5", "end P6" }));
    }
}

TEST_F (SideWidgetTest, CtrlClickOnOutResetsToTheOffsetCurrentAtTheReset)
{
    registry.setParamValue (nullptr, ParamData::outputGain, 5.0f);
    setNa (ParamData::outGainOffset, 2.5);
    GestureRecorder recorder (registry, { ParamData::outputGain }, {});
    MouseDriver mouse (page->outSlider);
    mouse.hold (juce::ModifierKeys::commandModifier);
    mouse.click (mouse.centre());
    EXPECT_EQ (recorder.linesOf (ParamData::outputGain),
               (std::vector<std::string> { "begin P6", "set P6 = -2.5", "end P6" }));
}

TEST_F (SideWidgetTest, TheChooserKeepsOneCoverAndChoosingAModeClosesIt)
{
    const auto covers = [this]
    {
        int n = 0;
        for (auto* child : page->getChildren())
            n += dynamic_cast<VN2_MeterWithWidgetComponent::GreyoutComponent*> (child) != nullptr ? 1 : 0;
        return n;
    };
    MouseDriver (page->modeButton).click (MouseDriver (page->modeButton).centre());
    MouseDriver (page->modeButton).click (MouseDriver (page->modeButton).centre());
    EXPECT_EQ (covers(), 1);
    EXPECT_TRUE (page->greyout.isVisible());
    EXPECT_TRUE (page->ioGainButton.isVisible());
    // The read-outs stay above the cover.
    EXPECT_GT (page->getIndexOfChildComponent (&page->outSlider), page->getIndexOfChildComponent (&page->greyout));

    GestureRecorder recorder (registry, {}, { ParamData::windowMeterWidgetMode });
    MouseDriver (page->ioGainButton).click (MouseDriver (page->ioGainButton).centre());
    EXPECT_FALSE (page->greyout.isVisible());
    EXPECT_FALSE (page->rmsLevelButton.isVisible());
    EXPECT_EQ (recorder.writesOf (ParamData::windowMeterWidgetMode), (std::vector<std::string> { "NA101 = 2" }));

    MouseDriver (page->modeButton).click (MouseDriver (page->modeButton).centre());
    MouseDriver (page->crestFactorButton).click (MouseDriver (page->crestFactorButton).centre());
    EXPECT_EQ ((int) na (ParamData::windowMeterWidgetMode), 1);
    EXPECT_EQ (page->modeButton.getName(), "CREST\nFACTOR");
    EXPECT_FALSE (page->greyout.isVisible());
}

TEST_F (SideWidgetTest, LayoutAtBothScales)
{
    struct Case
    {
        double scale;
        juce::Rectangle<int> in, out, mode;
        int rows[3];
    };
    for (const auto& c : std::vector<Case> {
             { 1.0, { 160, 17, 160, 60 }, { 480, 17, 160, 60 }, { 340, 17, 120, 69 }, { 17, 90, 163 } },
             { 2.0, { 320, 34, 320, 120 }, { 960, 34, 320, 120 }, { 680, 34, 240, 138 }, { 34, 180, 326 } } })
    {
        SCOPED_TRACE (c.scale);
        setNa (ParamData::windowMeterSizeScale, c.scale);
        page->setBounds (0, 0, juce::roundToInt (800 * c.scale), juce::roundToInt (480 * c.scale));
        EXPECT_EQ (page->inSlider.getBounds(), c.in);
        EXPECT_EQ (page->outSlider.getBounds(), c.out);
        EXPECT_EQ (page->modeButton.getBounds(), c.mode);
        EXPECT_EQ (page->rmsLevelButton.getY(), c.rows[0]);
        EXPECT_EQ (page->crestFactorButton.getY(), c.rows[1]);
        EXPECT_EQ (page->ioGainButton.getY(), c.rows[2]);
        EXPECT_EQ (page->ioGainButton.getX(), c.mode.getX());
        EXPECT_EQ (page->greyout.getBounds(), page->getLocalBounds());
        EXPECT_FLOAT_EQ (page->scale, (float) c.scale);
    }
    EXPECT_GE (page->layouts, 2);
}
} // namespace
