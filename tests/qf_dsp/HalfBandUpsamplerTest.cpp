#include <gtest/gtest.h>
#include <qf_dsp/include_qf_dsp.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "FrameworkTruePeak.h"

using namespace framework_true_peak;

namespace
{
juce::AudioBuffer<float> noiseBlock (std::mt19937& random, int channels, int length)
{
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::uniform_real_distribution<float> levelDb (-60.0f, 6.0f);
    juce::AudioBuffer<float> block (channels, length);

    for (int c = 0; c < channels; ++c)
    {
        const auto gain = juce::Decibels::decibelsToGain (levelDb (random));
        for (int i = 0; i < length; ++i)
            block.setSample (c, i, gain * sample (random));
    }

    return block;
}

float ourPeak (QfHalfBandUpsampler& upsampler, const juce::AudioBuffer<float>& block)
{
    return upsampler.processPeak (block.getArrayOfReadPointers(), block.getNumChannels(), block.getNumSamples());
}
} // namespace

TEST (HalfBandUpsampler, PeakEqualsTheFrameworksOversamplerForEveryBlockSizeAndRate)
{
    constexpr int maxBlock = 4096;
    const struct { double rate; int factor; } cases[] { { 22050.0, 8 }, { 32000.0, 4 }, { 44100.0, 4 },
                                                        { 48000.0, 4 }, { 88200.0, 2 }, { 96000.0, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto designs = designsFor (c.rate);
        QfHalfBandUpsampler ours;
        ours.prepare (2, maxBlock, designs);
        ASSERT_EQ (ours.getFactor(), c.factor);
        Reference reference (2, maxBlock, designs);

        // Every size once at the most common rate, every size up to 1024 and a draw of longer ones at the others,
        // in a shuffled order, so each block starts from the history of a different one.
        std::mt19937 random ((unsigned) c.rate);
        std::vector<int> sizes (c.rate == 48000.0 ? maxBlock : 1024);
        std::iota (sizes.begin(), sizes.end(), 1);
        std::uniform_int_distribution<int> longer (1025, maxBlock);

        for (int k = 0; sizes.size() < (size_t) maxBlock && k < 40; ++k)
            sizes.push_back (longer (random));

        sizes.push_back (maxBlock);
        std::shuffle (sizes.begin(), sizes.end(), random);

        for (const auto size : sizes)
        {
            const auto block = noiseBlock (random, 2, size);
            const auto expected = reference.peak (block);
            ASSERT_NEAR (ourPeak (ours, block), expected, 1.0e-6f * expected) << "block of " << size;
        }
    }
}

TEST (HalfBandUpsampler, LongBlocksInPiecesAndResetMatchTheReference)
{
    const auto designs = designsFor (44100.0);
    QfHalfBandUpsampler ours;
    ours.prepare (2, 64, designs);
    Reference reference (2, 1000, designs);
    std::mt19937 random (11);

    // Longer than prepared: taken in pieces of 64 with the history carried across.
    for (int k = 0; k < 4; ++k)
    {
        const auto block = noiseBlock (random, 2, 1000);
        const auto expected = reference.peak (block);
        EXPECT_NEAR (ourPeak (ours, block), expected, 1.0e-6f * expected) << k;
    }

    // After a reset a short quiet block shows none of the loud history that came before.
    ours.reset();
    reference.oversampling.reset();
    auto quiet = noiseBlock (random, 2, 8);
    quiet.applyGain (1.0e-3f);
    const auto expected = reference.peak (quiet);
    EXPECT_NEAR (ourPeak (ours, quiet), expected, 1.0e-6f * expected);
    EXPECT_LT (expected, 2.0e-3f);
}

TEST (HalfBandUpsampler, OnlyThePreparedChannelsAndNoStagesGiveNoPeak)
{
    const auto designs = designsFor (48000.0);
    QfHalfBandUpsampler ours;
    ours.prepare (1, 32, designs);
    Reference reference (1, 32, designs);
    std::mt19937 random (5);
    auto block = noiseBlock (random, 2, 32);
    block.applyGain (1, 0, 32, 100.0f);

    juce::AudioBuffer<float> first (block.getArrayOfWritePointers(), 1, 32);
    const auto expected = reference.peak (first);
    EXPECT_NEAR (ourPeak (ours, block), expected, 1.0e-6f * expected);

    QfHalfBandUpsampler unprepared;
    EXPECT_EQ (ourPeak (unprepared, block), 0.0f);
    unprepared.prepare (2, 32, {});
    EXPECT_FALSE (unprepared.isPrepared());
    EXPECT_EQ (ourPeak (unprepared, block), 0.0f);
}

TEST (HalfBandUpsampler, UpSampledSamplesEqualTheFrameworksForOneChannel)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        const auto designs = designsFor (rate);
        QfHalfBandUpsampler ours;
        ours.prepare (2, 256, designs);
        Reference reference (1, 256, designs);
        std::mt19937 random (3);
        std::vector<float> up ((size_t) (256 * ours.getFactor()));

        // Channel 1 alone, block after block, so the history carries across calls.
        for (const auto size : { 256, 1, 17, 200, 64, 256 })
        {
            SCOPED_TRACE (size);
            auto block = noiseBlock (random, 2, size);
            ours.process (1, block.getReadPointer (1), size, up.data());
            juce::AudioBuffer<float> second (block.getArrayOfWritePointers() + 1, 1, size);
            const auto expected = reference.oversampling.processSamplesUp (juce::dsp::AudioBlock<const float> (second));
            ASSERT_EQ ((int) expected.getNumSamples(), size * ours.getFactor());
            for (int i = 0; i < size * ours.getFactor(); ++i)
                ASSERT_NEAR (up[(size_t) i], expected.getSample (0, i), 1.0e-6f) << i;
        }

        // A channel that was not prepared writes nothing.
        std::fill (up.begin(), up.end(), 7.0f);
        const float one[] = { 1.0f };
        ours.process (2, one, 1, up.data());
        EXPECT_EQ (up[0], 7.0f);
    }
}
