#include <gtest/gtest.h>

#include "VisualiserTestSupport.h"

namespace
{
// Two channels of seeded noise with a little tone, so both filter sections have work to do.
juce::AudioBuffer<float> makeSignal (double rate, int numSamples, unsigned seed)
{
    juce::AudioBuffer<float> signal (2, numSamples);
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto tone = 0.3f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 997.0 * i / rate);
        signal.setSample (0, i, tone + noise (random));
        signal.setSample (1, i, 0.5f * noise (random));
    }
    return signal;
}

// The signal from `from` on, K-weighted in one pass by fresh filters, with silence before it.
juce::AudioBuffer<float> weightOffline (const juce::AudioBuffer<float>& signal, double rate, int from)
{
    juce::AudioBuffer<float> weighted (signal.getNumChannels(), signal.getNumSamples());
    weighted.clear();
    for (int c = 0; c < signal.getNumChannels(); ++c)
    {
        Qf_KFilter_DoubleIIR filter;
        filter.prepareToPlay (rate);
        weighted.copyFrom (c, from, signal, c, from, signal.getNumSamples() - from);
        filter.processSamples (weighted.getWritePointer (c, from), signal.getNumSamples() - from);
    }
    return weighted;
}

// The first mismatch between a window and the `length` samples of `stream` ending at `end` (silence before 0).
int64_t windowMismatch (const juce::AudioBuffer<float>& window, const juce::AudioBuffer<float>& stream,
                        int64_t end, int length)
{
    for (int c = 0; c < window.getNumChannels(); ++c)
        for (int i = 0; i < length; ++i)
        {
            const auto position = end - length + i;
            const auto expected = position < 0 ? 0.0f : stream.getSample (c, (int) position);
            if (window.getSample (c, i) != expected)
                return position;
        }
    return -1;
}

// Feeds the signal from `from` to `to` in random blocks, taking every hop as it completes; counts the windows
// that differ from the expected plain and weighted streams.
struct Feeder
{
    QF_KMeterProcessor& p;
    const juce::AudioBuffer<float>& signal;
    std::mt19937 random { 99 };
    int64_t consumed = 0;
    int badPlain = 0, badWeighted = 0, hops = 0;

    void feed (int from, int to, const juce::AudioBuffer<float>* weighted)
    {
        std::uniform_int_distribution<int> blockSizes (1, p.blockSize);
        for (int start = from; start < to;)
        {
            const auto n = juce::jmin (blockSizes (random), to - start);
            const juce::AudioBuffer<float> block (const_cast<float* const*> (signal.getArrayOfReadPointers()),
                                                  signal.getNumChannels(), start, n);
            p.addBuffer (block);
            start += n;

            while (p.readBuffer())
            {
                consumed += p.hopSize;
                ++hops;
                badPlain += windowMismatch (p.outputBuffer, signal, consumed, p.windowLength) >= 0;
                if (weighted != nullptr)
                    badWeighted += windowMismatch (p.kOutputBuffer, *weighted, consumed, p.windowLength) >= 0;
            }
        }
    }
};
} // namespace

TEST (KMeterProcessor, TheWeightedCopyEqualsTheSignalFilteredOffline)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        QF_KMeterProcessor p;
        p.kWeightingOn = true;
        p.prepareToPlay (rate, 1024, 2);

        const auto signal = makeSignal (rate, (int) (rate * 1.5), 7);
        const auto weighted = weightOffline (signal, rate, 0);

        Feeder feeder { p, signal };
        feeder.feed (0, signal.getNumSamples(), &weighted);
        EXPECT_GT (feeder.hops, 80);
        EXPECT_EQ (feeder.badPlain, 0);
        EXPECT_EQ (feeder.badWeighted, 0);
        EXPECT_GT (p.kOutputBuffer.getRMSLevel (0, 0, p.windowLength), 0.1f);
    }
}

TEST (KMeterProcessor, WeightingSwitchedOnMidStreamFillsInFromThenOn)
{
    const auto rate = 48000.0;
    QF_KMeterProcessor p;
    p.prepareToPlay (rate, 512, 2);
    const auto signal = makeSignal (rate, 96000, 3);

    Feeder feeder { p, signal };
    feeder.feed (0, 24000, nullptr); // a whole number of hops, all taken
    EXPECT_EQ (feeder.badPlain, 0);
    EXPECT_EQ (p.kOutputBuffer.getMagnitude (0, p.windowLength), 0.0f) << "weighting was off";

    // From the switch on, the weighted windows hold the weighted audio since the switch and silence before it
    // until a whole window has passed.
    p.kWeightingOn = true;
    const auto weighted = weightOffline (signal, rate, 24000);
    feeder.feed (24000, 96000, &weighted);
    EXPECT_EQ (feeder.badPlain, 0);
    EXPECT_EQ (feeder.badWeighted, 0);
    EXPECT_GT (p.kOutputBuffer.getRMSLevel (0, 0, p.windowLength), 0.1f);
}

TEST (KMeterProcessor, PreparingKeepsTheFilterStateAndFollowsTheChannelCount)
{
    QF_KMeterProcessor p;
    p.kWeightingOn = true;
    p.prepareToPlay (48000.0, 512, 2);
    EXPECT_EQ (p.kFilters.size(), 2u);
    EXPECT_EQ (p.kWindows.size(), p.windows.size());
    EXPECT_EQ (p.kFifoBuffer.getNumSamples(), p.ring.getSize());
    EXPECT_EQ (p.kOutputBuffer.getNumSamples(), p.windowLength);

    const auto signal = makeSignal (48000.0, 800, 5);
    p.addBuffer (signal);
    const auto stateBefore = p.kFilters[0].getHighPass().y1;
    ASSERT_NE (stateBefore, 0.0);

    p.prepareToPlay (48000.0, 512, 3);
    EXPECT_EQ (p.kFilters.size(), 3u);
    EXPECT_EQ (p.kFilters[0].getHighPass().y1, stateBefore);
    EXPECT_EQ (p.kOutputBuffer.getNumChannels(), 3);
    EXPECT_EQ (p.kOutputBuffer.getMagnitude (0, p.windowLength), 0.0f);
}
