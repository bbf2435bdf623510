namespace qf_half_band
{
// Four lanes, one SSE or NEON register; four of them in flight keep the adders busy.
using Lanes = float __attribute__ ((vector_size (16)));
constexpr int laneCount = (int) (sizeof (Lanes) / sizeof (float));
constexpr int vectorsPerStep = 4;
constexpr int step = laneCount * vectorsPerStep;

struct Step
{
    Lanes v[vectorsPerStep];
};

inline Lanes load (const float* p) noexcept
{
    Lanes v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline Lanes broadcast (float x) noexcept
{
    return Lanes {} + x;
}

inline Lanes absolute (Lanes v) noexcept
{
    return v > 0.0f ? v : -v;
}

inline Lanes larger (Lanes a, Lanes b) noexcept
{
    return a > b ? a : b;
}

// The even branch at positions at[0 .. step - 1]: pairs summed from the outermost inwards, in the same
// order as the framework's loop, so each lane repeats its rounding.
struct EvenBranch
{
    const float* taps;
    int numPairs;
    int span;

    Step outputs (const float* at) const noexcept
    {
        Lanes a {}, b {}, c {}, d {};
        const float* oldest = at - span;

        for (int j = 0; j < numPairs; ++j)
        {
            const auto tap = broadcast (taps[j]);
            const float* newer = at - j;
            const float* older = oldest + j;
            a += (load (newer) + load (older)) * tap;
            b += (load (newer + laneCount) + load (older + laneCount)) * tap;
            c += (load (newer + 2 * laneCount) + load (older + 2 * laneCount)) * tap;
            d += (load (newer + 3 * laneCount) + load (older + 3 * laneCount)) * tap;
        }

        return { { a, b, c, d } };
    }

    float one (const float* at) const noexcept
    {
        auto out = 0.0f;
        const float* oldest = at - span;

        for (int j = 0; j < numPairs; ++j)
            out += (at[-j] + oldest[j]) * taps[j];

        return out;
    }
};
} // namespace qf_half_band

void QfHalfBandUpsampler::prepare (int numChannels, int maxBlockSize, const std::vector<StageDesign>& stageDesigns)
{
    numPreparedChannels = juce::jmax (0, numChannels);
    maxBlock = juce::jmax (1, maxBlockSize);
    stages.clear();
    stages.resize (stageDesigns.size());

    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (
            stageDesigns[s].transitionWidth, stageDesigns[s].stopbandDb);
        const auto* fir = coefficients->getRawCoefficients();
        const auto centre = (int) coefficients->getFilterOrder() / 2;

        auto& stage = stages[s];
        stage.numPairs = (centre + 1) / 2;
        stage.pairTaps.resize ((size_t) stage.numPairs);

        for (int j = 0; j < stage.numPairs; ++j)
            stage.pairTaps[(size_t) j] = 2.0f * fir[2 * j];

        stage.centreTap = 2.0f * fir[centre];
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
