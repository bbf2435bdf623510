#pragma once

#include <gtest/gtest.h>
#include <qf_meters/include_qf_meters.h>

// A spectrum engine whose FFT side the test steps by hand, with a chart builder attached and a clock the
// test owns. Audio is fed in blocks; after each block the FFT side runs until it is out of data and the
// display takes a frame, as a running view would.
struct FftTestRig
{
    struct Tone
    {
        double frequency = 1000.0;
        float amplitude = 1.0f;
        int channel = 0;
    };

    FftTestRig (double sampleRateToUse, int fftSize, std::vector<int> setChannels = { 1 }, int blockSizeToUse = 512)
        : sampleRate (sampleRateToUse), blockSize (blockSizeToUse)
    {
        engine.setClock ([this] { return nowMs; });
        engine.setFftSize (fftSize);

        QfFftBufferSetLayout layout ((int) sampleRate, blockSize);

        for (auto channels : setChannels)
            layout.appendLayout (true, channels);

        engine.prepareToPlay (sampleRate, layout);
        builder.chartBounds = { 0.0f, 0.0f, 1000.0f, 300.0f };
        builder.updateBounds();
        engine.setActive (true);
        engine.timerCallback();

        for (auto channels : setChannels)
            blocks.emplace_back (juce::jmax (1, channels), blockSize);
    }

    // Runs the FFT side until it has nothing left to do; returns the passes that processed a hop.
    int drain()
    {
        int hops = 0;

        while (engine.runPass() == QfFftProcessor::PassResult::processed)
            ++hops;

        return hops;
    }

    // The display's frame: true when it took a newly published frame.
    bool pull()
    {
        const auto* before = &engine.getCurrentFrame();
        engine.pullGuiFrame();
        return &engine.getCurrentFrame() != before;
    }

    // Feeds numSamples of the tones (silence without tones) into every set; counts the frames the display took.
    int feed (int numSamples, const std::vector<Tone>& tones = {})
    {
        int frames = 0;

        while (numSamples > 0)
        {
            const int n = juce::jmin (numSamples, blockSize);

            for (auto& block : blocks)
            {
                block.clear();

                for (const auto& tone : tones)
                    if (tone.channel < block.getNumChannels())
                        for (int i = 0; i < n; ++i)
                            block.addSample (tone.channel, i, tone.amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * tone.frequency * (double) (sampleIndex + i) / sampleRate));
            }

            engine.addBufferSet (blocks.data(), n);
            sampleIndex += n;
            numSamples -= n;
            drain();
            frames += pull() ? 1 : 0;
        }

        return frames;
    }

    double binFrequency (int bin) const { return bin * sampleRate / engine.getTransformSize(); }

    float y (int bin, int channel = 0, int set = 0) const
    {
        return engine.getCurrentFrame()[(size_t) set].getSample (channel, bin);
    }

    // The level a chart position stands for, with the builder's range and chart rectangle.
    float levelDb (int bin, int channel = 0, int set = 0) const
    {
        const auto& bounds = builder.chartBounds;
        const float range = builder.getMaxLevelDb() - builder.getMinLevelDb();
        return builder.getMaxLevelDb() - (y (bin, channel, set) - bounds.getY()) * range / bounds.getHeight();
    }

    bool channelIsOnFloor (int channel, int set = 0) const
    {
        for (int bin = 0; bin < engine.getTransformSize() / 2; ++bin)
            if (y (bin, channel, set) != builder.floorY)
                return false;

        return true;
    }

    double sampleRate;
    int blockSize;
    double nowMs = 0.0;
    juce::int64 sampleIndex = 0;
    QfFftProcessor engine { QfFftProcessor::Worker::caller };
    QfFftChartBuilder builder { engine };
    std::vector<juce::AudioBuffer<float>> blocks;
};
