#pragma once

#include <GuiTestKit.h>

#include <gui/meters/VN2_DbfsMeterComponent.h>
#include <gui/meters/VN2_PpmMeterComponent.h>
#include <qf_meters/include_qf_meters.h>

#include <cmath>

// Feeds faces as their page will: every hop the RMS processor completes goes to setVuLevel (window, channel,
// hop) of the channel's face, then every display frame to updateMeterWithBalistic with the silence time.
class NeedleFeeder : public QF_DspVisualiser
{
public:
    NeedleFeeder (QF_DspProcessor& p, std::vector<VN2_AnalogMeterInterface*> facesToFeed, ManualClock& clockToUse)
        : QF_DspVisualiser (p), faces (std::move (facesToFeed))
    {
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        setFrameSource (std::move (source));
        setClock (clockToUse.function());
        setVisible (true);
    }

    ~NeedleFeeder() override { detachFromProcessor(); }

    void processBuffer (juce::AudioBuffer<float>& window) override
    {
        for (int c = 0; c < (int) faces.size(); ++c)
            faces[(size_t) c]->setVuLevel (window, c, processor.hopSize);
        ++hops;
    }

    void prepareToPaint (double) override
    {
        for (auto* face : faces)
            face->updateMeterWithBalistic (silentMs());
    }

    ManualFrameSource* frames = nullptr;
    int hops = 0;

private:
    std::vector<VN2_AnalogMeterInterface*> faces;
};

// A signal as a function of the channel and the time in seconds.
using Signal = std::function<float (int channel, double seconds)>;

inline Signal sine (double hz, double peakDb = 0.0)
{
    const auto amplitude = std::pow (10.0, peakDb / 20.0);
    return [=] (int, double t) { return (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * t + 0.3)); };
}

inline Signal burst (Signal inner, double from, double to)
{
    return [=] (int c, double t) { return t >= from && t < to ? inner (c, t) : 0.0f; };
}

// A real RMS processor and its feeder around two faces of one kind, on a hand-moved clock. Audio is played in
// step with the frames: before each frame, everything up to the frame's time.
template <typename Face>
class NeedleRig
{
public:
    explicit NeedleRig (double rate = 48000.0, int blockSize = 512) : sampleRate (rate), block (2, blockSize)
    {
        for (auto& face : faces)
        {
            face.setSize (380, juce::roundToInt (face.getAspectRatio() * 380.0f));
            face.setSampleRate (rate);
        }
        processor.prepareToPlay (rate, blockSize, 2);
    }

    // Plays the signal up to `seconds` of audio time (in blocks), then one display frame at that time.
    void frameAt (double seconds, const Signal& signal)
    {
        playUntil (seconds, signal);
        clock.nowMs = startMs + seconds * 1000.0;
        feeder.frames->step();
    }

    // A frame without any new audio (the host stopped).
    void silentFrameAt (double seconds)
    {
        clock.nowMs = startMs + seconds * 1000.0;
        feeder.frames->step();
    }

    void playUntil (double seconds, const Signal& signal)
    {
        const auto target = (long) std::llround (seconds * sampleRate);
        while (played < target)
        {
            const auto n = (int) juce::jmin ((long) block.getNumSamples(), target - played);
            juce::AudioBuffer<float> chunk (block.getArrayOfWritePointers(), 2, n);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < n; ++i)
                    chunk.setSample (c, i, signal (c, (double) (played + i) / sampleRate));
            processor.addBuffer (chunk);
            played += n;
        }
    }

    // Frames every periodMs from the present audio time for `seconds`, with the reading of face 0 after each.
    std::vector<std::pair<double, float>> run (double seconds, double periodMs, const Signal& signal)
    {
        std::vector<std::pair<double, float>> readings;
        const auto from = (double) played / sampleRate;
        const auto frames = (int) std::llround (seconds * 1000.0 / periodMs);
        for (int i = 1; i <= frames; ++i)
        {
            const auto t = from + (double) i * periodMs / 1000.0;
            frameAt (t, signal);
            readings.emplace_back (t, faces[0].levelDb);
        }
        return readings;
    }

    double now() const { return (clock.nowMs - startMs) / 1000.0; }

    const double sampleRate;
    std::array<Face, 2> faces;
    QF_RmsProcessor processor;
    ManualClock clock;
    const double startMs = clock.nowMs;
    NeedleFeeder feeder { processor, { &faces[0], &faces[1] }, clock };

private:
    juce::AudioBuffer<float> block;
    long played = 0;
};

// A window of the given samples on channel 0 (and silence on channel 1).
inline juce::AudioBuffer<float> windowOf (std::initializer_list<float> samples, int length = 800)
{
    juce::AudioBuffer<float> window (2, length);
    window.clear();
    int i = length - (int) samples.size();
    for (auto v : samples)
        window.setSample (0, i++, v);
    return window;
}
