/*
 * Builds a vectorscope view on a prepared QF_VScopeProcessor, with a ManualClock and a
 * ManualFrameSource, so a test decides when audio arrives and when a display frame runs. run hands
 * the processor each frame's share of samples, then advances the clock and steps one frame.
 * samplesDue carries the leftover fraction of a sample from one frame to the next. The static
 * generators return closures that yield one left/right pair per call.
 */
#pragma once

#include <GuiTestKit.h>

#include <gui/look/Palettes.h>
#include <gui/meters/VN2_VScopeComponent.h>

#include <random>

// The vectorscope on a real vectorscope processor, fed and framed by hand.
struct VScopeRig
{
    using Signal = std::function<std::pair<float, float>()>;

    explicit VScopeRig (double rate = 48000.0) : sampleRate (rate)
    {
        // The processor is prepared before the view is built, so the view starts out with timing
        // for this rate.
        processor.prepareToPlay (sampleRate, 512, 2);
        view = std::make_unique<VN2_VScopeComponent> (processor);
        view->setBounds (0, 0, 560, 360);
        view->setClock (clock.function());
        auto source = std::make_unique<ManualFrameSource>();
        // The raw pointer is taken before the move. The view owns the source, so the pointer is
        // good for as long as view lives.
        frames = source.get();
        view->setFrameSource (std::move (source));
        view->setVisible (true);
    }

    // Each frame brings its share of audio, then the display frame; `afterFrame` runs after each.
    void run (double seconds, double frameHz, const Signal& signal, const std::function<void()>& afterFrame = {})
    {
        const auto count = juce::roundToInt (seconds * frameHz);
        for (int f = 0; f < count; ++f)
        {
            // Whole samples go out and the fraction waits. At 44100 Hz and 144 frames a second,
            // each frame owes 306.25 samples, giving shares of 306, 306, 306, then 307.
            samplesDue += sampleRate / frameHz;
            const auto n = (int) samplesDue;
            samplesDue -= n;
            // An empty signal, as in run (…, {}), still steps frames, so the view sees time pass
            // with no audio.
            if (n > 0 && signal)
            {
                juce::AudioBuffer<float> block (2, n);
                for (int i = 0; i < n; ++i)
                {
                    const auto [l, r] = signal();
                    block.setSample (0, i, l);
                    block.setSample (1, i, r);
                }
                processor.addBuffer (block);
            }
            frame (1000.0 / frameHz);
            if (afterFrame)
                afterFrame();
        }
    }

    void frame (double ms)
    {
        // The clock moves first, so the stepped frame sees the elapsed milliseconds.
        clock.advance (ms);
        frames->step();
    }

    float marker() const { return view->phaseRuler.markerPosition; }
    // With radius 250 this is (280, 280) in component pixels.
    juce::Point<float> centre() const { return { view->radius + 30.0f, view->radius + 30.0f }; }

    static Signal constant (float l, float r)
    {
        return [l, r] { return std::pair { l, r }; };
    }

    // Gaussian noises of the given correlation, left and right, at about -12 dBFS.
    static Signal noise (double correlation, unsigned seed = 2718)
    {
        // The lambda is not mutable, so the generator state lives behind shared pointers. Copies
        // of the returned Signal therefore share one stream.
        auto random = std::make_shared<std::mt19937> (seed);
        auto normal = std::make_shared<std::normal_distribution<float>> (0.0f, 0.25f);
        // right = c·a + √(1−c²)·b keeps a's variance and has correlation c with it; c = 0.5 gives
        // mix ≈ 0.866. A standard deviation of 0.25 is 20·log10 0.25 ≈ −12 dB.
        const auto mix = (float) std::sqrt (1.0 - correlation * correlation);
        return [=]
        {
            const auto a = (*normal) (*random);
            const auto b = (*normal) (*random);
            return std::pair { a, (float) correlation * a + mix * b };
        };
    }

    static Signal sine (double hz, double rate, float leftGain, float rightGain)
    {
        auto phase = std::make_shared<double> (0.0);
        return [=]
        {
            const auto v = (float) std::sin (*phase);
            *phase += juce::MathConstants<double>::twoPi * hz / rate;
            // A silent channel is +0, as a channel that was never written holds.
            return std::pair { leftGain == 0.0f ? 0.0f : leftGain * v, rightGain == 0.0f ? 0.0f : rightGain * v };
        };
    }

    double sampleRate;
    ManualClock clock;
    QF_VScopeProcessor processor;
    std::unique_ptr<VN2_VScopeComponent> view;
    ManualFrameSource* frames = nullptr;
    // The fraction of a sample owed from earlier frames, kept in [0, 1) by run.
    double samplesDue = 0.0;
};
