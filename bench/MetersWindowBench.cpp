// One display frame of a meters-window page (frame step with a new hop of audio, then paint of the whole window
// content with the software renderer), at 1x and 2x; the target is under 4 ms at 1x. The analyser page's engine
// runs on its own thread and is not fed here: its frame is the view's tick over held bars.
#include "PaintOnce.h"

#include <ManualTime.h>
#include <MotionRig.h>

#include <core/PluginInstance.h>
#include <gui/meterswindow/VN2_MetersWindowComponent.h>
#include <gui/meterswindow/VN2_LimiterMeter.h>
#include <gui/meterswindow/VN2_LufsMeter.h>
#include <gui/meterswindow/VN2_RtaMeter.h>
#include <gui/meterswindow/VN2_VuMeter.h>
#include <hardware/HidConnection.h>

#include <benchmark/benchmark.h>

namespace
{
struct WindowRig
{
    WindowRig (int type)
    {
        Varnel2HidConnection::setManagerFactory ([]() -> std::unique_ptr<Varnel2HidManager> { return nullptr; });
        instance = std::make_unique<Varnel2PluginInstance>();
        instance->rmsProcessor.prepareToPlay (48000.0, 800, 2);
        instance->vscopeProcessor.prepareToPlay (48000.0, 800, 2);
        instance->kmeterProcessor.prepareToPlay (48000.0, 800, 2);
        auto& registry = instance->varnelParamsManager;
        registry.setNonAutomatableParamValue (nullptr, ParamData::windowMeterType, type);
        content = std::make_unique<VN2_MetersWindowComponent> (*instance, registry);
        content->setSize (800, 480);

        // Every visualiser of the page steps on the benchmark's frames and clock.
        takeFrames (*content->getPage());
        if (auto* page = dynamic_cast<juce::Timer*> (content->getPage()))
            stepTimer (*page);
    }

    ~WindowRig()
    {
        content.reset();
        instance.reset();
        Varnel2HidConnection::setManagerFactory (nullptr);
    }

    void takeFrames (juce::Component& c)
    {
        if (auto* visualiser = dynamic_cast<QF_DspVisualiser*> (&c))
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames.push_back (source.get());
            visualiser->setFrameSource (std::move (source));
            visualiser->setClock (clock.function());
        }
        if (auto* view = dynamic_cast<VN2_RtaAnalyserView_new*> (&c))
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames.push_back (source.get());
            view->setFrameSource (std::move (source));
            view->setClock (clock.function());
        }
        if (auto* face = dynamic_cast<VN2_LufsMeterInternal*> (&c))
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames.push_back (source.get());
            face->setFrameSource (std::move (source));
        }
        if (auto* limiter = dynamic_cast<VN2_MetersWinComp*> (&c))
        {
            auto source = std::make_unique<ManualFrameSource>();
            frames.push_back (source.get());
            limiter->setFrameSource (std::move (source));
        }
        for (auto* child : c.getChildren())
            takeFrames (*child);
    }

    // A hop of a sine at about -6 dBFS into both processors, then one 60 Hz frame.
    void frame()
    {
        for (int i = 0; i < hop.getNumSamples(); ++i, ++sample)
            for (int c = 0; c < 2; ++c)
                hop.setSample (c, i, 0.5f * (float) std::sin (0.13 * (double) sample + c));
        instance->rmsProcessor.addBuffer (hop);
        instance->vscopeProcessor.addBuffer (hop);
        instance->kmeterProcessor.addBuffer (hop);
        clock.advance (1000.0 / 60.0);
        for (auto* f : frames)
            f->step();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
    std::unique_ptr<VN2_MetersWindowComponent> content;
    std::vector<ManualFrameSource*> frames;
    ManualClock clock;
    juce::AudioBuffer<float> hop { 2, 800 };
    long sample = 0;
};

void pageFrame (benchmark::State& state, int type)
{
    WindowRig rig (type);
    PaintOnce paint (*rig.content, (float) state.range (0));
    for (auto _ : state)
    {
        rig.frame();
        paint();
    }
}

// The analyser page with its overlay hidden and the eye tab sliding out and in without pause.
void rtaSlidingFrame (benchmark::State& state)
{
    WindowRig rig (7);
    auto& page = dynamic_cast<VN2_RtaMeter&> (*rig.content->getPage());
    ManualFrames slide;
    page.setAnimationTime (slide.factory(), slide.animatorClock());
    rig.instance->varnelParamsManager.setNonAutomatableParamValue (nullptr, ParamData::windowMeterShowRemote, false);
    PaintOnce paint (*rig.content, (float) state.range (0));
    int next = VN2_RtaMeter::closeHiddenSequence;
    for (auto _ : state)
    {
        auto& animator = page.getComposer().getAnimator();
        if (animator.getNumTasks() == 0)
        {
            page.getComposer().startAnimationSequence (next);
            next = 1 - next;
        }
        rig.frame();
        slide.frameAt (slide.now() + 17);
        // The reaper's 100 ms tick, every sixth frame.
        if ((slide.now() / 17) % 6 == 0)
            animator.timerCallback();
        paint();
    }
}

// The loudness page while measuring: the worker, stopped, measures each frame's hop of audio by hand, so the
// read-outs and bars change as they do in use.
void lufsFrame (benchmark::State& state)
{
    WindowRig rig (1);
    auto& page = dynamic_cast<VN2_LufsMeter&> (*rig.content->getPage());
    auto& calculator = rig.instance->lufsCalculator;
    calculator.stopThread (1000);
    calculator.prepareToPlay (48000.0, 800, 2);
    page.propertySlider.setClock (rig.clock.function());
    rig.instance->varnelParamsManager.setNonAutomatableParamValue (nullptr, ParamData::windowMeterLufsPlay, 1);
    rig.clock.advance (6000.0);
    page.propertySlider.timerCallback (VN2d_LufsPropertySlider::clockTimer);
    PaintOnce paint (*rig.content, (float) state.range (0));
    for (auto _ : state)
    {
        calculator.addBuffer (rig.hop);
        calculator.measurePendingAudio();
        rig.frame();
        paint();
    }
}

void BM_MetersWindowLimiterFrame (benchmark::State& state) { pageFrame (state, 0); }
void BM_MetersWindowLufsFrame (benchmark::State& state) { lufsFrame (state); }
void BM_MetersWindowKMeterFrame (benchmark::State& state) { pageFrame (state, 6); }
void BM_MetersWindowRtaFrame (benchmark::State& state) { pageFrame (state, 7); }
void BM_MetersWindowRtaSlidingFrame (benchmark::State& state) { rtaSlidingFrame (state); }
void BM_MetersWindowVu1Frame (benchmark::State& state) { pageFrame (state, 2); }
void BM_MetersWindowDbfsFrame (benchmark::State& state) { pageFrame (state, 4); }
void BM_MetersWindowVScopeFrame (benchmark::State& state) { pageFrame (state, 8); }
} // namespace

BENCHMARK (BM_MetersWindowLimiterFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowLufsFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowKMeterFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowRtaFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowRtaSlidingFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowVu1Frame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowDbfsFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MetersWindowVScopeFrame)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
