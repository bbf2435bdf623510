void QfHalfBandDecimator::prepare (int numChannels, int maxBlockSize, const std::vector<StageDesign>& stageDesigns)
{
    numPreparedChannels = juce::jmax (0, numChannels);
    maxBlock = juce::jmax (1, maxBlockSize);
    stages.clear();
    stages.resize (stageDesigns.size());

    // A stage takes at most half its input, plus the sample it kept, to each branch.
    const auto branchCapacity = maxBlock / 2 + 1;

    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto& stage = stages[s];
        stage.taps = qf_half_band::designFoldedTaps (stageDesigns[s]);
        stage.evenHistory = 2 * stage.taps.numPairs - 1;
        stage.oddHistory = stage.taps.numPairs;
        stage.lines.assign ((size_t) numPreparedChannels, {});

        for (auto& lines : stage.lines)
        {
            lines.even.assign ((size_t) (stage.evenHistory + branchCapacity), 0.0f);
            lines.odd.assign ((size_t) (stage.oddHistory + branchCapacity), 0.0f);
        }

        stage.output.assign ((size_t) branchCapacity, 0.0f);
    }
}

void QfHalfBandDecimator::reset() noexcept
{
    for (auto& stage : stages)
        for (auto& lines : stage.lines)
        {
            std::fill (lines.even.begin(), lines.even.end(), 0.0f);
            std::fill (lines.odd.begin(), lines.odd.end(), 0.0f);
            lines.hasKept = false;
        }
}

int QfHalfBandDecimator::process (int channel, const float* input, int numSamples, float* output) noexcept
{
    if (! isPrepared() || channel < 0 || channel >= numPreparedChannels || numSamples <= 0)
        return 0;

    jassert (numSamples <= maxBlock);
    const float* in = input;
    auto n = juce::jmin (numSamples, maxBlock);
    const auto lastStage = stages.size() - 1;

    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto& stage = stages[s];
        float* out = s == lastStage ? output : stage.output.data();
        n = runStage (stage, stage.lines[(size_t) channel], in, n, out);
        in = out;
    }

    return n;
}

int QfHalfBandDecimator::runStage (Stage& stage, Lines& lines, const float* in, int n, float* out) noexcept
{
    using namespace qf_half_band;

    if (n <= 0)
        return 0;

    // Output i is the even branch over the even samples up to 2i plus the centre tap on the odd sample
    // 2i - (2 numPairs - 1), the odd line's entry numPairs back.
    float* even = lines.even.data() + stage.evenHistory;
    float* odd = lines.odd.data() + stage.oddHistory;
    const auto kept = lines.hasKept ? 1 : 0;
    const auto pairs = (n + kept) / 2;

    for (int i = 0; i < pairs; ++i)
    {
        const auto first = 2 * i - kept;
        even[i] = first < 0 ? lines.kept : in[first];
        odd[i] = in[first + 1];
    }

    lines.hasKept = ((n + kept) & 1) != 0;
    if (lines.hasKept)
        lines.kept = in[n - 1];

    const EvenBranch branch { stage.taps.pairTaps.data(), stage.taps.numPairs, stage.evenHistory };
    const float* delayedOdd = odd - stage.taps.numPairs;
    const auto centreTap = stage.taps.centreTap;
    const auto centreLanes = broadcast (centreTap);
    int i = 0;

    for (; i + step <= pairs; i += step)
    {
        const auto evenOut = branch.outputs (even + i);

        for (int v = 0; v < vectorsPerStep; ++v)
        {
            const auto sum = evenOut.v[v] + load (delayedOdd + i + v * laneCount) * centreLanes;
            std::memcpy (out + i + v * laneCount, &sum, sizeof (sum));
        }
    }

    for (; i < pairs; ++i)
        out[i] = branch.one (even + i) + delayedOdd[i] * centreTap;

    // The newest samples become the next block's history.
    std::memmove (lines.even.data(), lines.even.data() + pairs, (size_t) stage.evenHistory * sizeof (float));
    std::memmove (lines.odd.data(), lines.odd.data() + pairs, (size_t) stage.oddHistory * sizeof (float));
    return pairs;
}
