void QfMeterTime::prepare (double sampleRate, int hostBlockSize) noexcept
{
    blockMs = sampleRate > 0.0 && hostBlockSize > 0 ? 1000.0 * (double) hostBlockSize / sampleRate : 0.0;
}

double QfMeterTime::waitMs() const noexcept
{
    return juce::jmax (minimumWaitMs, blockMs + 2.0 * frameMs);
}

double QfMeterTime::frame (double elapsedMs, bool consumedAudio) noexcept
{
    lastSilentMs = 0.0;
    if (! std::isfinite (elapsedMs) || elapsedMs < 0.0)
        elapsedMs = 0.0;

    // The display's pace as its longer frames set it, so jittered frames do not shorten the wait; it decays
    // slowly enough to ride out a run of short ones.
    frameMs = juce::jmax (juce::jmin (elapsedMs, longestFrameMs), 0.9 * frameMs);

    if (consumedAudio)
    {
        quietMs = 0.0;
        return 0.0;
    }

    const auto before = quietMs;
    quietMs += elapsedMs;
    lastSilentMs = juce::jmax (0.0, quietMs - juce::jmax (waitMs(), before));
    return lastSilentMs;
}
