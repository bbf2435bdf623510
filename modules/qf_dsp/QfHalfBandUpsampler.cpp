void QfHalfBandUpsampler::prepare (int numChannels, int maxBlockSize, const std::vector<StageDesign>& stageDesigns)
{
    numPreparedChannels = juce::jmax (0, numChannels);
    maxBlock = juce::jmax (1, maxBlockSize);
    stages.clear();
    stages.resize (stageDesigns.size());

    for (size_t s = 0; s < stages.size(); ++s)
    {
        // Up-sampling fills every other sample with zero: the taps carry the stage's gain of 2.
        const auto taps = qf_half_band::designFoldedTaps (stageDesigns[s]);
        auto& stage = stages[s];
        stage.numPairs = taps.numPairs;
        stage.pairTaps.resize ((size_t) stage.numPairs);

        for (int j = 0; j < stage.numPairs; ++j)
            stage.pairTaps[(size_t) j] = 2.0f * taps.pairTaps[(size_t) j];

        stage.centreTap = 2.0f * taps.centreTap;
        stage.historyLength = 2 * stage.numPairs - 1;
        stage.capacity = maxBlock << s;
        stage.lines.assign ((size_t) numPreparedChannels,
                            std::vector<float> ((size_t) (stage.historyLength + stage.capacity), 0.0f));
    }
}

void QfHalfBandUpsampler::reset() noexcept
{
    for (auto& stage : stages)
        for (auto& line : stage.lines)
            std::fill (line.begin(), line.end(), 0.0f);
}

float QfHalfBandUpsampler::processPeak (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! isPrepared())
        return 0.0f;

    numChannels = juce::jmin (numChannels, numPreparedChannels);
    auto peak = 0.0f;

    for (int start = 0; start < numSamples; start += maxBlock)
    {
        const float* pieces[64] {};
        const auto count = juce::jmin (maxBlock, numSamples - start);
        const auto piecesChannels = juce::jmin (numChannels, (int) std::size (pieces));

        for (int c = 0; c < piecesChannels; ++c)
            pieces[c] = channels[c] + start;

        peak = juce::jmax (peak, processChunk (pieces, piecesChannels, count));
    }

    return peak;
}

void QfHalfBandUpsampler::process (int channel, const float* input, int numSamples, float* output) noexcept
{
    if (! isPrepared() || channel < 0 || channel >= numPreparedChannels || numSamples <= 0)
        return;

    jassert (numSamples <= maxBlock);
    auto unused = 0.0f;
    runChannel (channel, input, juce::jmin (numSamples, maxBlock), output, unused);
}

float QfHalfBandUpsampler::processChunk (const float* const* channels, int numChannels, int numSamples) noexcept
{
    auto peak = 0.0f;

    for (int c = 0; c < numChannels; ++c)
        runChannel (c, channels[c], numSamples, nullptr, peak);

    return peak;
}

void QfHalfBandUpsampler::runChannel (int c, const float* input, int numSamples, float* output, float& peak) noexcept
{
    using namespace qf_half_band;
    auto peakLanes = Lanes {};
    const auto lastStage = stages.size() - 1;

    std::copy_n (input, numSamples, stages.front().lines[(size_t) c].data() + stages.front().historyLength);
    auto n = numSamples;

    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto& stage = stages[s];
        float* line = stage.lines[(size_t) c].data();
        const float* in = line + stage.historyLength;
        const EvenBranch even { stage.pairTaps.data(), stage.numPairs, stage.historyLength };
        const auto odd = in - (stage.numPairs - 1);
        const auto centreTap = stage.centreTap;
        const auto centreLanes = broadcast (centreTap);
        int i = 0;

        if (s == lastStage && output == nullptr)
        {
            for (; i + step <= n; i += step)
            {
                const auto evenOut = even.outputs (in + i);

                for (int v = 0; v < vectorsPerStep; ++v)
                {
                    const auto oddOut = load (odd + i + v * laneCount) * centreLanes;
                    peakLanes = larger (peakLanes, larger (absolute (evenOut.v[v]), absolute (oddOut)));
                }
            }

            for (; i < n; ++i)
                peak = juce::jmax (peak, std::abs (even.one (in + i)), std::abs (odd[i] * centreTap));
        }
        else
        {
            float* out = s == lastStage ? output : stages[s + 1].lines[(size_t) c].data() + stages[s + 1].historyLength;

            for (; i + step <= n; i += step)
            {
                const auto evenOut = even.outputs (in + i);

                for (int v = 0; v < vectorsPerStep; ++v)
                {
                    const auto oddOut = load (odd + i + v * laneCount) * centreLanes;
                    float* pair = out + 2 * (i + v * laneCount);

                    for (int k = 0; k < laneCount; ++k)
                    {
                        pair[2 * k] = evenOut.v[v][k];
                        pair[2 * k + 1] = oddOut[k];
                    }
                }
            }

            for (; i < n; ++i)
            {
                out[2 * i] = even.one (in + i);
                out[2 * i + 1] = odd[i] * centreTap;
            }
        }

        // The newest samples become the next block's history.
        std::memmove (line, line + n, (size_t) stage.historyLength * sizeof (float));
        n *= 2;
    }

    for (int k = 0; k < laneCount; ++k)
        peak = juce::jmax (peak, peakLanes[k]);
}
