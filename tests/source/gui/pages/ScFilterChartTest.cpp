#include <gui/pages/VN2_ScFilterChart.h>

#include "EditorFixture.h"
#include "GuiTestKit.h"
#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>

#include <complex>

namespace
{
using P = ParamData::AutomatableParamEnum;
using NA = ParamData::NotAutomatableParamEnum;
using Lines = std::vector<std::string>;
using cd = std::complex<double>;

// The side-chain filter computed afresh: the resistor steps of the unit, its section values, evaluated as
// complex transfer functions in double.
double referenceDb (float hpfHz, bool highPass, float boostHz, bool boost, double hz)
{
    const int steps[] = { 200, 134, 95, 74, 58, 48, 40, 34, 28, 24, 21, 18, 16, 13, 11, 10, 8, 7, 6 };
    const auto w = (int) std::lround (hpfHz);
    const auto r = w < 25 ? steps[0] : w >= 195 ? steps[18] : steps[(w - 25) / 10 + 1];
    const auto ra = 78.125 * r;
    const auto w0sq = 1.0 / ((ra + 470.0) * (ra + 1000.0) * 1e-12);
    const auto b = 2.0 / ((ra + 1000.0) * 1e-6);
    const auto wc = 2.0 * juce::MathConstants<double>::pi * boostHz;
    const auto a0 = 1.99526238 * wc / 1.6, a1 = wc / 3.19241977;

    const cd s (0.0, 2.0 * juce::MathConstants<double>::pi * hz);
    cd h = 1.0;
    if (highPass)
        h *= std::pow (s * s / (s * s + b * s + w0sq), 3);
    if (boost)
        h *= (s * s + a0 * s + wc * wc) / (s * s + a1 * s + wc * wc);
    return 20.0 * std::log10 (std::abs (h));
}

struct SharedFilter
{
    std::shared_ptr<ScFilterSharedSettings> settings = std::make_shared<ScFilterSharedSettings>();
    VN2_ScFilterSpectralPlot plot { settings };

    const float* compute (const ScFilterSettings& s, double fs, int n)
    {
        settings->store (s);
        plot.prepareToPlot (fs, n, 2);
        plot.recalculatePlotGraph (plot.curves, plot.auxiliary);
        return plot.getCurve (0);
    }
};

TEST (ScFilterResponse, EveryBinMatchesTheAnalogueFilterAtItsFrequency)
{
    SharedFilter filter;

    for (double fs : { 44100.0, 48000.0 })
        for (int n : { 1024, 2048 })
            for (int hpf = 20; hpf <= 200; hpf += 10)
                for (int boost : { -1, 0, 1 })
                {
                    SCOPED_TRACE (testing::Message() << fs << " Hz, " << n << " points, HPF " << hpf << ", boost " << boost);
                    const ScFilterSettings s { true, (float) hpf, boost >= 0, boost == 1 ? 7000.0f : 2000.0f };
                    const auto* curve = filter.compute (s, fs, n);
                    ASSERT_NE (curve, nullptr);
                    ASSERT_EQ (filter.plot.binCount, n / 2);
                    EXPECT_EQ (curve[0], VN2_ScFilterSpectralPlot::floorDb) << "nothing passes a high-pass at 0 Hz";

                    for (int i = 1; i < n / 2; ++i)
                    {
                        const auto expected = referenceDb (s.highPassHz, true, s.midBoostHz, s.midBoostOn, i * fs / n);
                        if (std::abs (curve[i] - expected) > 0.01)
                            FAIL() << "bin " << i << ": " << curve[i] << " dB, expected " << expected;
                    }
                }

    // The boost alone passes 0 Hz unchanged; with both off every bin is 0 dB.
    const auto* boostOnly = filter.compute ({ false, 50.0f, true, 2000.0f }, 48000.0, 1024);
    EXPECT_EQ (boostOnly[0], 0.0f);
    const auto* flat = filter.compute ({}, 48000.0, 1024);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (flat[i], 0.0f) << i;
}

TEST (ScFilterResponse, KnownFigures)
{
    const auto at = [] (const ScFilterSettings& s, double hz)
    { return scFilterResponseDb (s, 2.0 * juce::MathConstants<double>::pi * hz); };

    const ScFilterSettings hpf50 { true, 50.0f, false, 2000.0f }, boost2k { false, 50.0f, true, 2000.0f };
    EXPECT_NEAR (at (hpf50, 25.0), -16.4, 0.05);
    EXPECT_NEAR (at (hpf50, 50.0), -4.9, 0.05);
    EXPECT_NEAR (at (hpf50, 100.0), -1.3, 0.05);
    EXPECT_NEAR (at (boost2k, 2000.0), 12.0, 0.05);
    EXPECT_NEAR (at (boost2k, 1000.0), 2.1, 0.05);
    EXPECT_NEAR (at (boost2k, 4000.0), 2.1, 0.05);
    EXPECT_EQ (at ({}, 1000.0), 0.0f);

    // A setting the registry cannot hold still gives a number.
    EXPECT_TRUE (std::isfinite (at ({ true, std::numeric_limits<float>::quiet_NaN(), true, 2000.0f }, 100.0)));
    EXPECT_EQ (ScFilterSettings::fromParameters (1.0f, 80.0f, 1.0f, 1.0f).midBoostHz, 7000.0f);
    EXPECT_EQ (ScFilterSettings::fromParameters (0.0f, 80.0f, 0.0f, 0.0f).midBoostHz, 2000.0f);
}

TEST (ScFilterChartHandles, HighPassValuesStepByTenWithTiesToEven)
{
    for (auto [hz, value] : { std::pair { 24.0f, 20.0f }, std::pair { 25.5f, 30.0f }, std::pair { 35.0f, 40.0f },
                              std::pair { 45.0f, 40.0f }, std::pair { 200.0f, 200.0f } })
        EXPECT_EQ (VN2_ScFilterInteractiveChart::highPassValueForFrequency (hz), value) << hz;
}

// The interactive chart inside an editor at a scale, as on the limiter page.
struct ChartRig
{
    explicit ChartRig (float scale) : rig (scale)
    {
        chart = &rig.make<VN2_ScFilterInteractiveChart> ({ 310.0f, 227.0f, 220.0f, 100.0f }, rig.instance->varnelParamsManager);
    }

    Varnel2ParamsManager& registry() { return rig.instance->varnelParamsManager; }

    EditorRig rig;
    VN2_ScFilterInteractiveChart* chart = nullptr;
};

TEST (ScFilterChartHandles, DragsOfTheHighPassHandleAreOneGestureEach)
{
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        ChartRig r (scale);
        auto& registry = r.registry();
        auto& chart = *r.chart;

        struct Row
        {
            float movedUnits; // design units to the right, from 20 Hz
            float sent;
        };
        for (auto row : { Row { 0.0f, 20.0f }, Row { 67.0f, 200.0f }, Row { 90.0f, 200.0f }, Row { -10.0f, 20.0f },
                          Row { 33.5f, 110.0f }, Row { 2.0f, 30.0f }, Row { 1.0f, 20.0f } })
        {
            SCOPED_TRACE (row.movedUnits);
            registry.setParamValue (nullptr, P::hpfFreq, 20.0f);
            GestureRecorder log (registry, { P::hpfFreq }, {});
            HostEventRecorder host;
            registry.getHostParameter (P::hpfFreq)->addListener (&host);

            MouseDriver mouse (chart);
            const auto handle = chart.highPassHitArea.getCentre();
            mouse.press (handle);
            mouse.drag (handle + juce::Point<float> (row.movedUnits * scale, 0.0f));
            EXPECT_TRUE (chart.highPassDragging);
            mouse.release (handle + juce::Point<float> (row.movedUnits * scale, 0.0f));
            registry.getHostParameter (P::hpfFreq)->removeListener (&host);

            const auto lines = log.lines();
            ASSERT_GE (lines.size(), 3u);
            EXPECT_EQ (lines.front(), "begin P14");
            EXPECT_EQ (lines.back(), "end P14");
            EXPECT_EQ (registry.getParamValue (P::hpfFreq), row.sent);
            EXPECT_EQ (host.gestures, (std::vector<std::pair<int, bool>> { { P::hpfFreq, true }, { P::hpfFreq, false } }));
            EXPECT_EQ (registry.getGestureDepth (P::hpfFreq), 0);
            EXPECT_FALSE (chart.highPassDragging);
        }
    }
}

TEST (ScFilterChartHandles, MidBoostSwitchesAtHalfItsTravel)
{
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        ChartRig r (scale);
        auto& registry = r.registry();
        registry.setParamValue (nullptr, P::mfFreq, 0.0f);
        GestureRecorder log (registry, { P::mfFreq }, {});

        MouseDriver mouse (*r.chart);
        const auto handle = r.chart->midBoostHitArea.getCentre();
        mouse.press (handle);
        for (auto [units, expected] : { std::pair { 17.0f, 0.0f }, std::pair { 18.0f, 1.0f }, std::pair { 50.0f, 1.0f },
                                        std::pair { 10.0f, 0.0f } })
        {
            mouse.drag (handle + juce::Point<float> (units * scale, 0.0f));
            EXPECT_EQ (registry.getParamValue (P::mfFreq), expected) << units;
        }
        EXPECT_EQ (r.chart->midBoostDragPosition, 10.0f * scale);
        mouse.release (handle);

        const auto lines = log.lines();
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "begin P16"), 1);
        EXPECT_EQ (std::count (lines.begin(), lines.end(), "end P16"), 1);
        EXPECT_EQ (lines.back(), "end P16");
    }
}

TEST (ScFilterChartHandles, DoubleClickSwitchesTheHoveredFilter)
{
    ChartRig r (1.0f);
    auto& registry = r.registry();
    auto& chart = *r.chart;
    registry.setParamValue (nullptr, P::hpfEnable, 1.0f);
    registry.setParamValue (nullptr, P::mfEnable, 0.0f);
    GestureRecorder log (registry, { P::hpfEnable, P::mfEnable }, {});
    MouseDriver mouse (chart);

    mouse.move ({ 5.0f, 95.0f });
    mouse.doubleClick ({ 5.0f, 95.0f });
    EXPECT_TRUE (log.lines().empty()) << "outside both handles";

    mouse.move (chart.midBoostHitArea.getCentre());
    mouse.doubleClick (chart.midBoostHitArea.getCentre());
    mouse.move (chart.highPassHitArea.getCentre());
    mouse.doubleClick (chart.highPassHitArea.getCentre());
    EXPECT_EQ (log.lines(), (Lines { "begin P15", "set P15 = 1", "end P15", "begin P13", "set P13 = 0", "end P13" }));

    // The mid-boost handle wins when both are hovered.
    log.clear();
    chart.highPassHovered = chart.midBoostHovered = true;
    mouse.doubleClick (chart.midBoostHitArea.getCentre());
    EXPECT_EQ (log.lines(), (Lines { "begin P15", "set P15 = 0", "end P15" }));
}

TEST (ScFilterChartHandles, HandlesFollowTheParameters)
{
    ChartRig r (2.0f);
    auto& chart = *r.chart;
    r.registry().setParamValue (nullptr, P::hpfFreq, 20.0f);
    const auto x20 = chart.highPassHitArea.getCentreX();
    r.registry().setParamValue (nullptr, P::hpfFreq, 200.0f);
    EXPECT_FLOAT_EQ (chart.highPassHitArea.getCentreX() - x20, 67.0f * 2.0f);
    r.registry().setParamValue (nullptr, P::mfFreq, 1.0f);
    EXPECT_FLOAT_EQ (chart.midBoostHitArea.getCentreX(), chart.bellCentreX + 36.0f * 2.0f);
    EXPECT_FLOAT_EQ (chart.midBoostHitArea.getWidth(), 32.0f);
}

TEST (ScFilterChartPicture, BaseLineAloneWhileOffAndDimmedWhileDisabled)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setParamValue (nullptr, P::hpfEnable, 0.0f);
    registry.setParamValue (nullptr, P::mfEnable, 0.0f);
    VN2_ScFilterChart chart (registry, instance.sideChainFftProcessor);
    chart.setSize (220, 100);

    const auto baseLineAlpha = [&chart]
    {
        const auto picture = qf_test::render (chart.chart, 2.0f);
        return picture.at (100.0f, 48.75f).getAlpha();
    };

    EXPECT_EQ (baseLineAlpha(), 255);
    const auto picture = qf_test::render (chart.chart, 2.0f);
    EXPECT_EQ (picture.at (60.0f, 80.0f).getAlpha(), 0) << "no curve while the high-pass is off and the mouse away";

    EXPECT_EQ (chart.view.fillColour, VN2_Colours::Main_color.withAlpha (0.3f)) << "the enablement rule from the start";
    chart.setEnabled (false);
    EXPECT_NEAR (baseLineAlpha(), 64, 2);
    EXPECT_EQ (chart.view.fillColour, VN2_Colours::Main_color.withAlpha (0.075f));
    EXPECT_EQ (chart.view.ruler.specialColour, VN2_Colours::Main_color.withAlpha (0.25f));

    // Built inside a disabled page: dimmed from the start too.
    juce::Component page;
    page.setEnabled (false);
    VN2_ScFilterChart late (registry, instance.sideChainFftProcessor);
    page.addAndMakeVisible (late);
    EXPECT_EQ (late.view.fillColour, VN2_Colours::Main_color.withAlpha (0.075f));
}

TEST (ScAnalyserRuler, MarksAtTheirFrequencies)
{
    VN2_ScAnalyserRuler ruler;
    ruler.minFrequency = 10.0f;
    ruler.maxFrequency = 20000.0f;
    ruler.setChartRulerBounds (0, 0, 220, 100);
    ruler.scale = 1.0f;
    juce::Path marks;
    ruler.updateSpecialPath (marks);

    // Each tick is 0.75 wide and 3 long at scale 1, under its label.
    for (float hz : { 20.0f, 200.0f, 2000.0f, 7000.0f })
    {
        const auto x = ruler.xOf (hz);
        EXPECT_TRUE (marks.contains (x, 51.5f)) << hz;
        EXPECT_FALSE (marks.contains (x + 0.6f, 51.5f)) << hz;
        EXPECT_FALSE (marks.contains (x, 53.5f)) << hz;
    }
    EXPECT_NEAR (ruler.xOf (20.0f), 220.0f * std::log10 (2.0f) / std::log10 (2000.0f), 1.0e-3);
}
} // namespace

namespace
{
// The side-chain view on an engine whose FFT side the test steps, display frames and timer in the test's hands.
struct ScViewRig
{
    explicit ScViewRig (bool readyBeforeView, int contentView = 1)
    {
        set (NA::processorReadyToPlay, readyBeforeView);
        set (NA::contentView, contentView);
        QfFftBufferSetLayout layout (48000, 256);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (48000.0, layout);

        view = std::make_unique<VN2_ScAnalyserView> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view->startup.setFrameSource (std::move (source));
        view->startup.setClock (clock.function());
        view->setSize (220, 100);
        engine.timerCallback();
    }

    void set (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    ManualClock clock;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    ManualFrameSource* frames = nullptr;
    std::unique_ptr<VN2_ScAnalyserView> view;
};

TEST (ScAnalyserView, StartsWithTheLimiterPageAndTheProcessor)
{
    using State = SpectrumViewStartup::State;
    struct Step
    {
        const char* what;
        std::function<void (ScViewRig&)> action;
        State state;
        bool visible, filterPlot;
    };

    const auto set = [] (int id, juce::var v) { return [id, v] (ScViewRig& r) { r.set (id, v); }; };
    const auto tick = [] (ScViewRig& r) { stepTimer (r.view->startup); };

    struct Script
    {
        const char* name;
        bool ready;
        int page;
        std::vector<Step> steps;
    };
    const std::vector<Script> scripts {
        { "built while ready on the limiter page", true, 1,
          { { "built: frames at once, bars after the wait", [] (ScViewRig&) {}, State::running, false, true },
            { "one second later", tick, State::running, true, true },
            { "another page", set (NA::contentView, 0), State::idle, true, false },
            { "back", set (NA::contentView, 1), State::running, true, true } } },
        { "built before the processor is ready", false, 1,
          { { "built: waiting", [] (ScViewRig&) {}, State::waiting, false, false },
            { "poll, not ready", tick, State::waiting, false, false },
            { "ready", set (NA::processorReadyToPlay, true), State::waiting, false, false },
            { "one second after", tick, State::running, true, true },
            { "processor gone", set (NA::processorReadyToPlay, false), State::idle, false, false } } },
        { "ready rises while another page is shown", false, 0,
          { { "built", [] (ScViewRig&) {}, State::idle, false, false },
            { "ready", set (NA::processorReadyToPlay, true), State::waiting, false, false },
            { "one second after: stays stopped", tick, State::idle, true, false },
            { "limiter page", set (NA::contentView, 1), State::running, true, true } } },
    };

    for (const auto& script : scripts)
    {
        SCOPED_TRACE (script.name);
        ScViewRig rig (script.ready, script.page);

        for (const auto& step : script.steps)
        {
            SCOPED_TRACE (step.what);
            step.action (rig);
            EXPECT_EQ (rig.view->startup.getState(), step.state);
            EXPECT_EQ (rig.view->startup.isSpectrumVisible(), step.visible);
            EXPECT_EQ (rig.frames->isAttached(), step.state == State::running);
            EXPECT_EQ (rig.view->hasFilterPlotInstalled(), step.filterPlot);
        }
    }
}

TEST (ScAnalyserView, ConfiguresItsEngineAndChartOnTheLimiterPage)
{
    ScViewRig rig (true, 1);
    EXPECT_EQ (rig.engine.getFftSize(), 1024);
    EXPECT_EQ (rig.view->builder.chartType.load(), (int) QfFftChartType::bars);
    EXPECT_EQ (rig.view->builder.requestedColumns, 56);
    EXPECT_EQ (rig.view->builder.getMinLevelDb(), -40.0f);
    EXPECT_EQ (rig.view->builder.maxFrequency, 20000.0f);
    EXPECT_EQ (rig.view->ruler.maxFrequency, 20000.0f);

    // The plots read the filter from settings the view keeps current.
    rig.registry.setParamValue (nullptr, P::hpfEnable, 1.0f);
    rig.registry.setParamValue (nullptr, P::hpfFreq, 130.0f);
    rig.registry.setParamValue (nullptr, P::mfEnable, 1.0f);
    rig.registry.setParamValue (nullptr, P::mfFreq, 1.0f);
    const auto s = rig.view->filterSettings->load();
    EXPECT_TRUE (s.highPassOn);
    EXPECT_EQ (s.highPassHz, 130.0f);
    EXPECT_TRUE (s.midBoostOn);
    EXPECT_EQ (s.midBoostHz, 7000.0f);
}
} // namespace

namespace
{
// Tones through the side-chain engine with the view's filter plot installed: the published spectrum is the
// signal's level plus the filter's response at the bin.
struct EndToEnd : ScViewRig
{
    EndToEnd() : ScViewRig (true, 1)
    {
        engine.setActive (true);
        engine.timerCallback();
        stepTimer (view->startup);
    }

    void playTone (double hz, float amplitude, int frames)
    {
        juce::AudioBuffer<float> block (1, 256);
        for (int f = 0; f < frames; ++f)
        {
            for (int b = 0; b < 4; ++b)
            {
                for (int i = 0; i < 256; ++i, ++sample)
                    block.setSample (0, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * (double) sample / 48000.0));
                engine.addBufferSet (&block, 256);
                while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
            }
            engine.pullGuiFrame();
        }
    }

    float publishedDb (int bin) const
    {
        const auto y = engine.getCurrentFrame()[0].getSample (0, bin);
        const auto& b = view->builder;
        return b.getMaxLevelDb() - (y - b.chartBounds.getY()) * (b.getMaxLevelDb() - b.getMinLevelDb()) / b.chartBounds.getHeight();
    }

    float yOf (float db) const
    {
        const auto& b = view->builder;
        return b.chartBounds.getY() + (b.getMaxLevelDb() - db) * b.chartBounds.getHeight() / (b.getMaxLevelDb() - b.getMinLevelDb());
    }

    float tallestBarTop() const
    {
        auto top = std::numeric_limits<float>::max();
        for (const auto& p : view->builder.chartPoints.front())
            top = juce::jmin (top, p.y);
        return top;
    }

    static double binHz (int bin) { return bin * 48000.0 / 1024.0; }
    static float responseAt (const ScFilterSettings& s, int bin)
    {
        return scFilterResponseDb (s, VN2_ScFilterSpectralPlot::binOmega (bin, 48000.0, 1024));
    }

    juce::int64 sample = 0;
};

TEST (ScAnalyserViewEndToEnd, TheSpectrumCarriesTheFilterAtEachBin)
{
    EndToEnd rig;
    ASSERT_EQ (rig.engine.getTransformSize(), 1024);
    rig.registry.setParamValue (nullptr, P::mfEnable, 0.0f);
    rig.registry.setParamValue (nullptr, P::hpfEnable, 1.0f);
    rig.registry.setParamValue (nullptr, P::hpfFreq, 200.0f);
    const ScFilterSettings hpf200 { true, 200.0f, false, 2000.0f };

    for (int bin = 5; bin <= 8; ++bin)
    {
        SCOPED_TRACE (bin);
        rig.playTone (EndToEnd::binHz (bin), 1.0f, 6);
        EXPECT_NEAR (rig.publishedDb (bin), EndToEnd::responseAt (hpf200, bin), 0.1);
    }

    rig.registry.setParamValue (nullptr, P::hpfEnable, 0.0f);
    rig.registry.setParamValue (nullptr, P::mfEnable, 1.0f);
    rig.registry.setParamValue (nullptr, P::mfFreq, 0.0f);
    const auto boost = EndToEnd::responseAt ({ false, 200.0f, true, 2000.0f }, 43);
    rig.playTone (EndToEnd::binHz (43), 0.1f, 30);
    EXPECT_NEAR (rig.publishedDb (43), -20.0f + boost, 0.1);
    EXPECT_NEAR (rig.tallestBarTop(), rig.yOf (-20.0f + boost), 1.0f);

    // Without the filter plot the bars read the signal alone.
    rig.engine.setSpectralPlot (0, std::make_unique<QfDummyFilterSpectralPlot>());
    rig.view->builder.resetFftChart (false); // the bars rise at once but fall slowly
    rig.playTone (EndToEnd::binHz (43), 0.1f, 30);
    EXPECT_NEAR (rig.publishedDb (43), -20.0f, 0.1);
    EXPECT_NEAR (rig.tallestBarTop(), rig.yOf (-20.0f), 1.0f);
}
} // namespace
