namespace
{
// How much of bin k's share of the spectrum lies below u bins from its centre, for the two ways of reading
// between bins: as a step (each bin holds its own power across its width) or as a line between bin centres.
double stepShareBelow (double u) noexcept
{
    return juce::jlimit (0.0, 1.0, u + 0.5);
}

double lineShareBelow (double u) noexcept
{
    if (u <= -1.0)
        return 0.0;
    if (u <= 0.0)
        return 0.5 * (u + 1.0) * (u + 1.0);
    if (u < 1.0)
        return 1.0 - 0.5 * (1.0 - u) * (1.0 - u);
    return 1.0;
}
} // namespace

double QfBandPower::noiseBandwidthBins (const float* window, int length) noexcept
{
    double sum = 0.0, squares = 0.0;
    for (int i = 0; i < length; ++i)
    {
        sum += window[i];
        squares += (double) window[i] * window[i];
    }
    return sum > 0.0 ? (double) length * squares / (sum * sum) : 1.0;
}

void QfBandPower::prepare (const std::vector<Band>& bands, double binWidthHz, int binCount, double noiseBandwidthBins)
{
    spans.assign (bands.size(), {});
    weights.clear();
    firstBin = binCount;
    endBin = 0;

    if (binWidthHz <= 0.0 || binCount <= 0 || noiseBandwidthBins <= 0.0)
        return;

    for (size_t b = 0; b < bands.size(); ++b)
    {
        const auto low = bands[b].lowHz / binWidthHz;
        const auto high = bands[b].highHz / binWidthHz;
        const bool narrow = high - low < 1.0;
        const auto reach = narrow ? 1.0 : 0.5;
        const auto first = juce::jmax (0, (int) std::ceil (low - reach));
        const auto last = juce::jmin (binCount - 1, (int) std::floor (high + reach));

        auto& span = spans[b];
        span.firstBin = first;
        span.weightOffset = weights.size();

        for (int k = first; k <= last; ++k)
        {
            const auto share = narrow ? lineShareBelow (high - k) - lineShareBelow (low - k)
                                      : stepShareBelow (high - k) - stepShareBelow (low - k);
            weights.push_back ((float) (share / noiseBandwidthBins));
        }

        span.count = (int) (weights.size() - span.weightOffset);
        if (span.count > 0)
        {
            firstBin = juce::jmin (firstBin, first);
            endBin = juce::jmax (endBin, last + 1);
        }
    }

    firstBin = juce::jmin (firstBin, endBin);
}

void QfBandPower::measure (const float* binPower, float* bandPower) const noexcept
{
    for (size_t b = 0; b < spans.size(); ++b)
    {
        const auto& span = spans[b];
        const auto* w = weights.data() + span.weightOffset;
        const auto* p = binPower + span.firstBin;
        double sum = 0.0;
        for (int i = 0; i < span.count; ++i)
            sum += (double) w[i] * p[i];
        bandPower[b] = (float) sum;
    }
}
