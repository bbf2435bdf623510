QfTickAccumulator::QfTickAccumulator()
    : clock ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
}

void QfTickAccumulator::setClock (std::function<double()> millisecondClock)
{
    clock = millisecondClock != nullptr ? std::move (millisecondClock)
                                        : [] { return juce::Time::getMillisecondCounterHiRes(); };
    started = false;
}

void QfTickAccumulator::restart()
{
    lastMs = clock();
    started = true;
    remainderTicks = 0.0;
}

int QfTickAccumulator::ticksForFrame()
{
    if (! started)
    {
        restart();
        return 0;
    }

    const auto now = clock();
    const auto elapsed = now - lastMs;

    // A clock that stepped back restarts the count from its new time instead of waiting for the old one.
    if (std::isfinite (now))
        lastMs = now;

    return addElapsed (elapsed);
}

int QfTickAccumulator::addElapsed (double elapsedMs)
{
    if (! std::isfinite (elapsedMs) || elapsedMs < 0.0)
        return 0;

    // Counted in ticks rather than milliseconds: a tick is not a whole number of milliseconds, and the tiny
    // rounding error of 16.67 ms frames must not lose a tick now and then.
    const auto total = remainderTicks + elapsedMs / msPerTick;
    const auto whole = std::floor (total + 1.0e-9);

    if (whole >= (double) maxTicksPerFrame)
    {
        remainderTicks = 0.0;
        return maxTicksPerFrame;
    }

    remainderTicks = juce::jmax (0.0, total - whole);
    return (int) whole;
}
