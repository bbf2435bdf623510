#pragma once

#include <EngineFeed.h>
#include <GuiTestKit.h>
#include <HostTimedFeed.h>

#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/meters/VN2_RtaAnalyserView_new.h>

// The third-octave view on a spectrum engine whose FFT side the test steps, with display frames and the clock in
// the test's hands, and a real instance's registry.
struct RtaRig
{
    struct Options
    {
        double sampleRate = 48000.0;
        int source = ParamData::software;
        bool readyBeforeView = false;
        int height = 290;
        // The host's block size when the audio comes through the host-timed feed.
        int hostBlock = 512;
    };

    RtaRig() : RtaRig (Options {}) {}

    explicit RtaRig (Options o) : options (o)
    {
        set (ParamData::windowMeterSourceHd, o.source);
        set (ParamData::processorReadyToPlay, o.readyBeforeView);
        set (ParamData::windowRtaReturnRate, 0);
        set (ParamData::windowRtaPeakHoldTime, 0);
        set (ParamData::windowRtaShowPeaks, true);
        set (ParamData::windowRtaUseStandardColours, false);

        engine.setClock (clock.function());
        QfFftBufferSetLayout layout ((int) o.sampleRate, juce::jmax (blockSize, o.hostBlock));
        layout.appendLayout (true, 1);
        engine.prepareToPlay (o.sampleRate, layout);

        view = std::make_unique<VN2_RtaAnalyserView_new> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view->setFrameSource (std::move (source));
        view->setClock (clock.function());
        view->setSize (770, o.height);
        view->setVisible (true);
        engine.timerCallback();
    }

    ~RtaRig() { view.reset(); }

    void set (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    // The processor becomes ready and the one-second wait runs out.
    void start()
    {
        set (ParamData::processorReadyToPlay, true);
        stepTimer (view->startup);
        engine.timerCallback();
    }

    // Plays a signal for a time, one display frame every frameMs; afterFrame runs after each frame.
    void play (double ms, const EngineFeed::Signal& signal, double frameMs = 1000.0 / 60.0,
               const std::function<void()>& afterFrame = {})
    {
        feed.play (ms, signal, *frames, frameMs, afterFrame);
    }

    // A signal's steady reading: the bands start from the floor once the analysis holds nothing but the signal,
    // so neither an earlier signal nor this one's onset shows.
    void playSteady (const EngineFeed::Signal& signal)
    {
        play (250.0, signal);
        view->builder.resetFftChart (false);
        play (250.0, signal);
    }

    EngineFeed::Signal sine (double frequency, float amplitude) const { return feed.sine (frequency, amplitude); }

    // The host-timed way in: whole blocks through the instance's processBlock as they fall due, each handed on to
    // the view's engine, whose FFT side then runs; frames at the host feed's pace step the view, and onHostFrame
    // runs after each.
    void prepareHost()
    {
        host.prepare();
        host.afterBlock = [this]
        {
            juce::AudioBuffer<float> block (1, (int) hostSamples.size());
            block.copyFrom (0, 0, hostSamples.data(), (int) hostSamples.size());
            hostSamples.clear();
            engine.addBufferSet (&block, block.getNumSamples());
            while (engine.runPass() == QfFftProcessor::PassResult::processed) {}
        };
        host.onFrame = [this]
        {
            frames->step();
            if (onHostFrame)
                onHostFrame();
        };
        host.setFrameRate (60.0);
    }

    void playHost (double seconds, const HostTimedFeed::Signal& signal)
    {
        host.play (seconds, [this, &signal] (int channel, double t)
        {
            const auto v = signal (channel, t);
            if (channel == 0)
                hostSamples.push_back (v);
            return v;
        });
    }

    // As playSteady, through the host, from emptied analysis windows: the signal plays for settleSeconds before
    // the bands start from the floor.
    void playHostSteady (const HostTimedFeed::Signal& signal, double settleSeconds = 0.25)
    {
        view->builder.resetFftChart (true);
        playHost (settleSeconds, signal);
        view->builder.resetFftChart (false);
        playHost (0.4, signal);
    }

    // A tone in a band, or next to one, that the low bands' window reads: 8192 points at an eighth of the rate
    // fill in 1.49 s at 44.1 kHz, a new spectrum of them comes every fourth hop of 4096 samples, and until the
    // window is full the tone's onset spreads over the low bands.
    static constexpr double lowSettleSeconds = 1.9;
    static double settleSecondsFor (int band) { return band <= VN2_RtaAnalyserView_new::firstMainBand ? lowSettleSeconds : 0.25; }

    static HostTimedFeed::Signal hostSine (double frequency, float amplitude)
    {
        return [=] (int, double t) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * t); };
    }

    static EngineFeed::Signal silence()
    {
        return [] (juce::int64) { return 0.0f; };
    }

    // A band's present level in dB.
    float level (int band) const { return view->levelAtY (*view->bandY (band)); }

    // Sends the unit's band bytes.
    void sendBytes (std::vector<juce::uint8> bytes)
    {
        set (ParamData::windowRtaHwMeasure, juce::var (juce::MemoryBlock (bytes.data(), bytes.size())));
    }

    float bottomLimit() const { return (float) juce::roundToInt (8.0f + view->chartHeight()) - 4.0f; }

    Options options;
    static constexpr int blockSize = 256;
    ManualClock clock;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    EngineFeed feed { engine, clock, options.sampleRate, blockSize };
    HostTimedFeed host { instance, clock, options.sampleRate, options.hostBlock };
    std::vector<float> hostSamples;
    std::function<void()> onHostFrame;
    ManualFrameSource* frames = nullptr;
    std::unique_ptr<VN2_RtaAnalyserView_new> view;
};
