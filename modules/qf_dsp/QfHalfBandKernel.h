#pragma once

// What the half-band up-sampler and decimator share: the filter design and the folded convolution of one branch.
namespace qf_half_band
{
struct StageDesign
{
    float transitionWidth = 0.1f;
    float stopbandDb = -90.0f;
};

// A half-band equiripple low-pass as juce::dsp::FilterDesign designs it, folded: its coefficients are zero at
// every even distance from the centre but the centre itself, so it is numPairs symmetric pairs of taps at odd
// distances (pairTaps, outermost first) plus the centre tap.
struct FoldedTaps
{
    std::vector<float> pairTaps;
    float centreTap = 0.0f;
    int numPairs = 0;
};

inline FoldedTaps designFoldedTaps (const StageDesign& design)
{
    auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (design.transitionWidth,
                                                                                                  design.stopbandDb);
    const auto* fir = coefficients->getRawCoefficients();
    const auto centre = (int) coefficients->getFilterOrder() / 2;

    FoldedTaps taps;
    taps.numPairs = (centre + 1) / 2;
    taps.pairTaps.resize ((size_t) taps.numPairs);

    for (int j = 0; j < taps.numPairs; ++j)
        taps.pairTaps[(size_t) j] = fir[2 * j];

    taps.centreTap = fir[centre];
    return taps;
}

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
