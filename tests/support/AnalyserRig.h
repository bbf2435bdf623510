#pragma once

#include "ComponentRender.h"
#include "EngineFeed.h"
#include "ManualTime.h"

#include <core/PluginInstance.h>
#include <gui/look/Palettes.h>
#include <gui/pages/VN2_FftAnalyserView.h>

// The analyser view on a spectrum engine whose FFT side the test steps, with display frames and the clock in the
// test's hands. The registry is a real instance's; the engine is the rig's own, stepped like the engine tests'.
struct AnalyserRig
{
    struct Options
    {
        double sampleRate = 48000.0;
        int resolution = 8;
        bool analyserOn = true;
        bool readyBeforeView = false;
        int width = 985, height = 200;
    };

    AnalyserRig() : AnalyserRig (Options {}) {}

    explicit AnalyserRig (Options o) : options (o)
    {
        set (ParamData::analyserResolution, o.resolution);
        set (ParamData::analyserOnOff, o.analyserOn);
        set (ParamData::processorReadyToPlay, o.readyBeforeView);

        engine.setClock (clock.function());
        QfFftBufferSetLayout layout ((int) o.sampleRate, blockSize);
        layout.appendLayout (true, 1);
        engine.prepareToPlay (o.sampleRate, layout);

        view = std::make_unique<VN2_FftAnalyserView> (registry, engine);
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        view->startup.setFrameSource (std::move (source));
        view->startup.setClock (clock.function());
        view->setSize (o.width, o.height);
        engine.timerCallback();
    }

    ~AnalyserRig() { view.reset(); }

    void set (int id, juce::var value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    // The processor becomes ready and the one-second wait runs out.
    void start()
    {
        set (ParamData::processorReadyToPlay, true);
        stepTimer (view->startup);
        engine.timerCallback();
    }

    // Plays a signal for a time, one display frame every frameMs: before each frame the audio up to that moment
    // goes in and the FFT side runs. The signal is a sample for each sample index.
    void play (double ms, const std::function<float (juce::int64)>& signal, double frameMs = 1000.0 / 60.0)
    {
        feed.play (ms, signal, *frames, frameMs);
    }

    // A sine (amplitude 0 for silence).
    void play (double ms, double frequency, float amplitude, double frameMs = 1000.0 / 60.0)
    {
        play (ms, feed.sine (frequency, amplitude), frameMs);
    }

    void feedUntil (juce::int64 sampleTarget, const EngineFeed::Signal& signal) { feed.feedUntil (sampleTarget, signal); }

    double binFrequency (int bin) const { return bin * options.sampleRate / engine.getTransformSize(); }

    float xOf (double frequency) const
    {
        return qf_fft_ruler::xOfFrequency (frequency, 10.0, 30000.0, (float) view->getWidth());
    }

    float yOf (float levelDb) const
    {
        return qf_fft_ruler::yOfLevel (levelDb, view->builder.getMinLevelDb(), view->builder.getMaxLevelDb(),
                                       (float) view->getHeight());
    }

    // The highest point of the curve (its first set's points, as the builder left them) between two x positions.
    juce::Point<float> curveTop (float fromX, float toX) const
    {
        juce::Point<float> top { 0.0f, std::numeric_limits<float>::max() };

        for (const auto& p : view->builder.chartPoints.front())
            if (p.x >= fromX && p.x <= toX && p.y < top.y)
                top = p;

        return top;
    }

    Options options;
    static constexpr int blockSize = 256;
    ManualClock clock;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    EngineFeed feed { engine, clock, options.sampleRate, blockSize };
    juce::int64& sampleIndex = feed.sampleIndex;
    ManualFrameSource* frames = nullptr;
    std::unique_ptr<VN2_FftAnalyserView> view;
};

// The curve's stroke in the picture: a pixel clearly tinted towards the accent colour.
inline bool isCurveInk (juce::Colour c)
{
    return (int) c.getGreen() - (int) c.getRed() >= 20;
}

// The highest curve pixel between two x positions of a picture: x is the middle of the columns that reach it.
inline juce::Point<float> pictureCurveTop (const qf_test::Rendering& picture, int fromX, int toX)
{
    int bestY = std::numeric_limits<int>::max();
    std::vector<int> columns;

    for (int x = fromX; x <= toX; ++x)
        for (int y = 0; y < picture.image.getHeight(); ++y)
            if (isCurveInk (picture.image.getPixelAt (x, y)))
            {
                if (y < bestY)
                {
                    bestY = y;
                    columns.clear();
                }

                if (y == bestY)
                    columns.push_back (x);

                break;
            }

    if (columns.empty())
        return { -1.0f, -1.0f };

    return { (float) (columns.front() + columns.back()) / 2.0f, (float) bestY };
}
