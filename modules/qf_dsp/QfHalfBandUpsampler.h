#pragma once

#include "QfHalfBandKernel.h"

// A signal up-sampled through a chain of 2x half-band equiripple FIR stages: the same filters and the same
// arithmetic, sample for sample, as juce::dsp::Oversampling's filterHalfBandFIREquiripple stages. Either only the
// peak of the up-sampled block comes out, or the up-sampled samples of one channel.
//
// Each stage runs as two polyphase branches (the zero taps skipped, the symmetric taps folded) over a straight
// history followed by the block, several outputs at a time, so the convolutions vectorise; for the peak the last
// stage folds its outputs into it instead of writing them. Sized in prepare; process never allocates.
class QfHalfBandUpsampler
{
public:
    using StageDesign = qf_half_band::StageDesign;

    // Designs the stages' filters and sizes the buffers for blocks of up to maxBlockSize input samples.
    void prepare (int numChannels, int maxBlockSize, const std::vector<StageDesign>& stageDesigns);

    // Empties the filters' histories.
    void reset() noexcept;

    // The largest absolute value of the up-sampled block over the first numChannels channels (at most the prepared
    // count); blocks longer than the prepared size are taken in pieces. 0 when no stage is prepared.
    float processPeak (const float* const* channels, int numChannels, int numSamples) noexcept;

    // One channel's block up-sampled: numSamples x getFactor() samples into output. At most the prepared block
    // size (longer blocks are the caller's to split); nothing happens for a channel that is not prepared.
    void process (int channel, const float* input, int numSamples, float* output) noexcept;

    int getFactor() const noexcept { return 1 << (int) stages.size(); }
    int getNumChannels() const noexcept { return numPreparedChannels; }
    bool isPrepared() const noexcept { return ! stages.empty() && numPreparedChannels > 0; }

private:
    struct Stage
    {
        // Folded even-branch taps, outermost first, each times the stage's gain of 2; the odd branch is a single
        // tap delayed by numPairs - 1 samples.
        std::vector<float> pairTaps;
        float centreTap = 0.0f;
        int numPairs = 0;
        int historyLength = 0;
        int capacity = 0;
        // Per channel: historyLength samples of history, then up to capacity new input samples.
        std::vector<std::vector<float>> lines;
    };

    float processChunk (const float* const* channels, int numChannels, int numSamples) noexcept;
    // One channel through every stage; the last one writes to output, or folds into the peak without one.
    void runChannel (int channel, const float* input, int numSamples, float* output, float& peak) noexcept;

    std::vector<Stage> stages;
    int numPreparedChannels = 0;
    int maxBlock = 0;
};
