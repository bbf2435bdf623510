#pragma once

#include "QfHalfBandKernel.h"

// A signal low-passed and decimated through a chain of 2x half-band equiripple FIR stages, the same filters as the
// up-sampler's. Each stage runs at its lower rate as two polyphase branches over the even and the odd input
// samples (the zero taps skipped, the symmetric taps folded). A stage keeps an odd sample for the next block, so
// the output does not depend on how the input is cut into blocks. Sized in prepare; process never allocates.
class QfHalfBandDecimator
{
public:
    using StageDesign = qf_half_band::StageDesign;

    // Designs the stages' filters and sizes the buffers for blocks of up to maxBlockSize input samples.
    void prepare (int numChannels, int maxBlockSize, const std::vector<StageDesign>& stageDesigns);

    // Empties the filters' histories and the samples kept for the next block.
    void reset() noexcept;

    // One channel's block decimated into output; returns how many samples it wrote (numSamples / getFactor(),
    // give or take one as kept samples complete). At most the prepared block size; nothing happens for a channel
    // that is not prepared.
    int process (int channel, const float* input, int numSamples, float* output) noexcept;

    int getFactor() const noexcept { return 1 << (int) stages.size(); }
    int getNumChannels() const noexcept { return numPreparedChannels; }
    bool isPrepared() const noexcept { return ! stages.empty() && numPreparedChannels > 0; }

private:
    struct Lines
    {
        // History, then this block's even (odd) input samples.
        std::vector<float> even, odd;
        float kept = 0.0f;
        bool hasKept = false;
    };

    struct Stage
    {
        qf_half_band::FoldedTaps taps;
        // The even branch reaches 2 numPairs - 1 samples back, the odd one numPairs.
        int evenHistory = 0, oddHistory = 0;
        std::vector<Lines> lines;
        // What the stage hands to the next one.
        std::vector<float> output;
    };

    // One stage over one channel's block: returns the number of samples written to out.
    static int runStage (Stage& stage, Lines& lines, const float* in, int n, float* out) noexcept;

    std::vector<Stage> stages;
    int numPreparedChannels = 0;
    int maxBlock = 0;
};
