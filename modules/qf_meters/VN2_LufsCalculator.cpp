namespace qf_loudness
{
constexpr int momentaryHops = 4;
constexpr int shortTermHops = 30;
// x16 at most, as far as the framework's own stage presets go: rates below 12 kHz are not up-sampled further.
constexpr int maxTruePeakStages = 4;

double powerToLufs (double power) noexcept
{
    return 10.0 * std::log10 (power > VN2_LufsCalculator::powerFloor ? power : VN2_LufsCalculator::powerFloor)
           - 0.691;
}

// Bins are tenths of a LU; the clamp keeps absurd powers from overflowing the conversion.
int toBin (double tenthsOfLu) noexcept
{
    return (int) std::nearbyint (juce::jlimit (-1.0e6, 1.0e6, tenthsOfLu));
}

// Several partial sums, so the additions need not wait for each other.
double sumOfSquares (const float* samples, int count) noexcept
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;

    for (; i + 4 <= count; i += 4)
    {
        const auto x0 = (double) samples[i], x1 = (double) samples[i + 1];
        const auto x2 = (double) samples[i + 2], x3 = (double) samples[i + 3];
        s0 += x0 * x0;
        s1 += x1 * x1;
        s2 += x2 * x2;
        s3 += x3 * x3;
    }

    for (; i < count; ++i)
        s0 += (double) samples[i] * (double) samples[i];

    return (s0 + s1) + (s2 + s3);
}

// The sum of squares over `length` samples from `offset` into a transfer that may wrap around the ring.
double sumOfSquares (const float* ring, const QfFifoRegions& regions, int offset, int length) noexcept
{
    const auto inFirst = juce::jlimit (0, length, regions.size1 - offset);
    auto sum = inFirst > 0 ? sumOfSquares (ring + regions.start1 + offset, inFirst) : 0.0;

    if (length > inFirst)
        sum += sumOfSquares (ring + regions.start2 + juce::jmax (0, offset - regions.size1), length - inFirst);

    return sum;
}

// The largest number of equal slices, up to maxSlicesPerHop, that a hop divides into.
int slicesIn (int hop) noexcept
{
    for (int slices = VN2_LufsCalculator::maxSlicesPerHop; slices > 1; --slices)
        if (hop % slices == 0)
            return slices;
    return 1;
}

float absolutePeak (const float* samples, int count) noexcept
{
    if (count < 1)
        return 0.0f;

    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, count);
    return juce::jmax (-range.getStart(), range.getEnd());
}
} // namespace qf_loudness

//==============================================================================
void VN2_LufsCalculator::InternalRingbuffer::resize (int numValues, double windowLengthInSamples)
{
    values.assign ((size_t) numValues, 0.0);
    lastIndex = numValues - 1;
    windowLength = windowLengthInSamples;
}

double VN2_LufsCalculator::InternalRingbuffer::pushAndSum (double energy) noexcept
{
    std::copy (values.begin() + 1, values.end(), values.begin());
    values[(size_t) lastIndex] = energy;

    auto sum = 0.0;
    for (auto v : values)
        sum += v;
    return sum;
}

void VN2_LufsCalculator::InternalRingbuffer::clear() noexcept
{
    std::fill (values.begin(), values.end(), 0.0);
}

//==============================================================================
void VN2_LufsCalculator::SliceWindow::resize (int numSlices)
{
    slices.assign ((size_t) juce::jmax (1, numSlices), 0.0);
    clear();
}

double VN2_LufsCalculator::SliceWindow::pushAndSum (double energy) noexcept
{
    sum += energy - slices[(size_t) next];
    slices[(size_t) next] = energy;

    // Once per turn of the window the sum starts afresh from the slices, so rounding never piles up over a long
    // measurement, and a window of silence reads silence again.
    if (++next == (int) slices.size())
    {
        next = 0;
        sum = 0.0;
        for (auto v : slices)
            sum += v;
    }

    return juce::jmax (0.0, sum);
}

void VN2_LufsCalculator::SliceWindow::clear() noexcept
{
    std::fill (slices.begin(), slices.end(), 0.0);
    next = 0;
    sum = 0.0;
}

//==============================================================================
VN2_LufsCalculator::IntegratedLufsContainer::IntegratedLufsContainer() : IntegratedLufsContainer (10.691) {}

VN2_LufsCalculator::IntegratedLufsContainer::IntegratedLufsContainer (double relativeGateLu)
    : relativeGateOffset (relativeGateLu)
{
    growTo (topBin);
}

int VN2_LufsCalculator::IntegratedLufsContainer::loudnessBin (double power) noexcept
{
    return qf_loudness::toBin (10.0 * qf_loudness::powerToLufs (power));
}

void VN2_LufsCalculator::IntegratedLufsContainer::growTo (int bin)
{
    const auto needed = (size_t) (bin - minBin);

    if (needed <= counts.size())
        return;

    auto index = counts.size();
    counts.resize (needed, 0);
    binPowers.resize (needed);

    // The power at the bin's centre loudness.
    for (; index < needed; ++index)
    {
        const auto lufs = (float) (minBin + 1 + (int) index) / 10.0f;
        binPowers[index] = (double) std::pow (10.0f, (lufs + 0.691f) * 0.1f);
    }
}

int VN2_LufsCalculator::IntegratedLufsContainer::countAt (int bin) const noexcept
{
    const auto index = bin - minBin - 1;
    return index >= 0 && index < (int) counts.size() ? counts[(size_t) index] : 0;
}

int VN2_LufsCalculator::IntegratedLufsContainer::getHighestBin() const noexcept
{
    return minBin + (int) counts.size();
}

int VN2_LufsCalculator::IntegratedLufsContainer::getFirstGatedBin() const noexcept
{
    return juce::jmax (relativeGateBin, absoluteGateBin + 1, minBin + 1);
}

double VN2_LufsCalculator::IntegratedLufsContainer::pushBackShortAndGetIntegrated (const double& power)
{
    // A non-finite power would poison the sums for the rest of the measurement.
    if (! std::isfinite (power))
        return getResult();

    const auto bin = loudnessBin (power);

    if (bin > absoluteGateBin)
    {
        maxBinSeen = juce::jmax (maxBinSeen, bin);
        gatedPowerSum += power;
        ++gatedCount;
        relativeGateBin = qf_loudness::toBin (10.0 * (10.0 * std::log10 (gatedPowerSum / gatedCount)
                                                      - relativeGateOffset));
    }

    if (bin > minBin)
    {
        growTo (bin);
        ++counts[(size_t) (bin - minBin - 1)];
    }

    return getResult();
}

double VN2_LufsCalculator::IntegratedLufsContainer::getResult() const
{
    if (maxBinSeen <= relativeGateBin)
        return -300.0;

    auto count = 0.0;
    auto power = 0.0;

    for (auto index = (size_t) (getFirstGatedBin() - minBin - 1); index < counts.size(); ++index)
    {
        count += counts[index];
        power += counts[index] * binPowers[index];
    }

    if (count < 1.0)
        return -300.0;

    return juce::jmax (-300.0, qf_loudness::powerToLufs (power / count));
}

void VN2_LufsCalculator::IntegratedLufsContainer::reset() noexcept
{
    std::fill (counts.begin(), counts.end(), 0);
    gatedPowerSum = 0.0;
    gatedCount = 0;
    relativeGateBin = absoluteGateBin;
    maxBinSeen = minBin;
}

//==============================================================================
VN2_LufsCalculator::LoudnessRangeContainer::LoudnessRangeContainer() : IntegratedLufsContainer (20.691) {}

double VN2_LufsCalculator::LoudnessRangeContainer::getResult() const
{
    if (maxBinSeen <= relativeGateBin)
        return -1.0;

    const auto first = getFirstGatedBin();
    const auto highest = getHighestBin();

    auto total = 0.0;
    for (auto bin = first; bin <= highest; ++bin)
        total += countAt (bin);

    if (total < 1.0)
        return -1.0;

    auto low = first;
    for (auto running = 0.0; low <= highest; ++low)
        if ((running += countAt (low)) > 0.1 * total)
            break;

    auto high = highest;
    for (auto running = 0.0; high >= first; --high)
        if ((running += countAt (high)) > 0.05 * total)
            break;

    return high * 0.1 - low * 0.1;
}

//==============================================================================
VN2_LufsCalculator::VN2_LufsCalculator() : juce::Thread ("LUFS Calculator")
{
    addListener (&exitWaker);
}

VN2_LufsCalculator::~VN2_LufsCalculator()
{
    // Joined, never abandoned: the exit signal wakes the worker, which finishes its current step and leaves.
    stopThread (-1);
    removeListener (&exitWaker);
}

void VN2_LufsCalculator::prepareToPlay (double sampleRate, int blockSize, int channelCount)
{
    if (! (sampleRate >= 1.0))
        return;

    blockSize = juce::jmax (1, blockSize);
    channelCount = juce::jmax (0, channelCount);
    prepareTruePeak (sampleRate, blockSize, channelCount);

    const auto rate = (std::int64_t) sampleRate;
    const auto newBlockLength = (int) std::nearbyint ((float) (rate * 400) / 1000.0f);
    // Both windows are whole hops, so each divisor is exactly the number of samples summed.
    const auto newHop = juce::jmax (1, newBlockLength / qf_loudness::momentaryHops);
    const auto channels = juce::jmin (channelCount, maxChannels);
    // One second of slack for a stalled worker beyond the part of a hop it leaves waiting, plus room for the
    // host's largest blocks.
    const auto capacity = juce::jmax (qf_loudness::momentaryHops * newHop, (int) std::ceil (sampleRate)) + newHop
                          + 4 * blockSize + 1;

    const juce::ScopedLock sl (bufferLock);

    const auto newWindows = preparedRate <= 0.0 || fifoBuffer.getNumChannels() != channels
                            || newHop * qf_loudness::momentaryHops != blockLength;

    if (newWindows)
    {
        hopSize = newHop;
        wakeThreshold.store (newHop);
        blockLength = qf_loudness::momentaryHops * newHop;
        shortTermLength = qf_loudness::shortTermHops * newHop;
        momentaryRings.resize ((size_t) channels);
        shortTermRings.resize ((size_t) channels);

        for (auto& window : momentaryRings)
            window.resize (qf_loudness::momentaryHops, blockLength);

        for (auto& window : shortTermRings)
            window.resize (qf_loudness::shortTermHops, shortTermLength);

        momentaryHopsFilled = 0;
        shortTermHopsFilled = 0;

        slicesPerHop = qf_loudness::slicesIn (newHop);
        sliceLength = newHop / slicesPerHop;
        momentarySlices.resize (qf_loudness::momentaryHops * slicesPerHop);
        shortTermSlices.resize (qf_loudness::shortTermHops * slicesPerHop);
    }

    if (newWindows || ring.getSize() < capacity)
        prepareFifo (channels, capacity);

    kFilters.resize ((size_t) channels);
    for (auto& filter : kFilters)
        filter.prepareToPlay (sampleRate);

    preparedRate = sampleRate;
}

void VN2_LufsCalculator::prepareFifo (int channelCount, int capacity)
{
    fifoBuffer.setSize (channelCount, capacity);
    fifoBuffer.clear();
    ring.reset (capacity);
}

void VN2_LufsCalculator::prepareTruePeak (double sampleRate, int blockSize, int channelCount)
{
    const auto ratio = (int) std::nearbyint (192000.0f / (float) (std::int64_t) sampleRate);
    truePeakChannels = channelCount;

    // Above 128 kHz the samples themselves are taken as the true peak.
    if (ratio < 2 || channelCount < 1)
    {
        truePeakOversampler.reset();
        return;
    }

    // Only the up-sampling filters shape the peak: the framework's down-sampling half of each stage is not needed.
    const auto stages = juce::jmin ((int) std::log2 ((double) ratio), qf_loudness::maxTruePeakStages);
    std::vector<QfHalfBandUpsampler::StageDesign> designs;

    for (int k = 0; k < stages; ++k)
        designs.push_back ({ k == 0 ? 0.05f : 0.10f, -90.0f + 10.0f * (float) k });

    auto oversampler = std::make_unique<QfHalfBandUpsampler>();
    oversampler->prepare (channelCount, blockSize, designs);
    truePeakOversampler = std::move (oversampler);
}

int VN2_LufsCalculator::getTruePeakOversamplingFactor() const noexcept
{
    return truePeakOversampler != nullptr ? truePeakOversampler->getFactor() : 1;
}

//==============================================================================
int VN2_LufsCalculator::addBuffer (const juce::AudioBuffer<float>& block) noexcept
{
    updateTruePeak (block);
    return writeToFifo (block);
}

int VN2_LufsCalculator::writeToFifo (const juce::AudioBuffer<float>& block) noexcept
{
    const auto regions = ring.reserveWrite (block.getNumSamples());

    for (int channel = 0; channel < fifoBuffer.getNumChannels(); ++channel)
    {
        auto* samples = fifoBuffer.getWritePointer (channel);
        regions.write (samples, block, channel);
        auto& filter = kFilters[(size_t) channel];
        filter.processSamples (samples + regions.start1, regions.size1);
        filter.processSamples (samples + regions.start2, regions.size2);
    }

    // Published before the wake-up, so the worker never wakes to find the samples missing.
    const auto waiting = ring.commitWrite (regions);

    // The wait for the next hop stays off the audio thread: the worker is woken only when it has work.
    if (waiting >= wakeThreshold.load (std::memory_order_relaxed))
        dataEvent.signal();
    return regions.total();
}

bool VN2_LufsCalculator::PeakReset::take (unsigned& generation) noexcept
{
    generation = requested.load (std::memory_order_acquire);
    const auto fresh = generation != seen;
    seen = generation;
    return fresh;
}

double VN2_LufsCalculator::PeakReset::read (const std::atomic<double>& published) const noexcept
{
    // In this order: a value read after the acknowledgement is the acknowledged block's or a later one's, and a
    // reset counted meanwhile shows in the second count.
    const auto acknowledged = applied.load (std::memory_order_acquire);
    const auto value = published.load();
    return acknowledged == requested.load() ? value : -300.0;
}

double VN2_LufsCalculator::getTruePeakDb() const noexcept { return heldPeakReset.read (truePeakDb); }
double VN2_LufsCalculator::getMaxTruePeakDb() const noexcept { return maxPeakReset.read (maxTruePeakDb); }

void VN2_LufsCalculator::updateTruePeak (const juce::AudioBuffer<float>& block) noexcept
{
    unsigned heldGeneration = 0, maxGeneration = 0;
    const auto heldCleared = heldPeakReset.take (heldGeneration);

    if (heldCleared)
        truePeakHeld = 0.0;

    const auto maxCleared = maxPeakReset.take (maxGeneration);

    if (maxCleared)
        maxTruePeakHeld = 0.0;

    const auto numSamples = block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    // Interpolation never reports less than the samples themselves, also where there is no oversampler.
    auto peak = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
        peak = juce::jmax (peak, qf_loudness::absolutePeak (block.getReadPointer (channel), numSamples));

    const auto upChannels = juce::jmin (numChannels, truePeakChannels);

    if (truePeakOversampler != nullptr && upChannels > 0)
    {
        peak = juce::jmax (peak, truePeakOversampler->processPeak (block.getArrayOfReadPointers(), upChannels, numSamples));
    }

    const auto finite = std::isfinite (peak);

    if (peak > truePeakHeld && finite)
        truePeakHeld = peak;
    else
        // Falls from what was shown; after a reset from nothing, whatever a block under way left behind.
        truePeakHeld = juce::jmax (1.0e-15, std::pow (10.0, ((heldCleared ? -300.0 : truePeakDb.load()) - 0.25) / 20.0));

    truePeakDb.store (20.0 * std::log10 (juce::jmax (1.0e-15, truePeakHeld)));
    heldPeakReset.applied.store (heldGeneration, std::memory_order_release);

    const auto rises = finite && peak > maxTruePeakHeld;

    if (rises)
        maxTruePeakHeld = peak;

    if (rises || maxCleared)
        maxTruePeakDb.store (20.0 * std::log10 (juce::jmax (1.0e-15, maxTruePeakHeld)));

    maxPeakReset.applied.store (maxGeneration, std::memory_order_release);
}

//==============================================================================
void VN2_LufsCalculator::requestReset (unsigned requests)
{
    const juce::SpinLock::ScopedLockType sl (publishLock);
    resetRequests.fetch_or (requests);
    publishNoValue (requests);
}

void VN2_LufsCalculator::publishNoValue (unsigned requests)
{
    if ((requests & momentaryRequest) != 0)
        momentaryLufs.store (-300.0f);

    if ((requests & shortTermRequest) != 0)
    {
        shortTermLufs.store (-300.0f);
        belowMinimumCount.store (0);
        aboveMaximumCount.store (0);
    }

    if ((requests & integratedRequest) != 0)
        integratedLufs.store (-300.0f);

    if ((requests & rangeRequest) != 0)
        loudnessRange.store (-1.0f);

    if ((requests & maxMomentaryRequest) != 0)
        maxMomentaryLufs.store (-300.0f);

    if ((requests & maxShortTermRequest) != 0)
        maxShortTermLufs.store (-300.0f);
}

void VN2_LufsCalculator::resetAll()
{
    countingEnabled.store (false);
    requestReset (momentaryRequest | shortTermRequest | integratedRequest | rangeRequest | maxMomentaryRequest
                  | maxShortTermRequest);
    truePeakDb.store (-300.0);
    heldPeakReset.requested.fetch_add (1);
    resetMaxTruePeak();
}

void VN2_LufsCalculator::resetShortTerm()
{
    countingEnabled.store (false);
    // The read-out's SHORT clears the maxima beside the bars too.
    requestReset (shortTermRequest | maxShortTermRequest | maxMomentaryRequest);
    resetMaxTruePeak();
}

void VN2_LufsCalculator::resetIntegrated()
{
    requestReset (integratedRequest);
}

void VN2_LufsCalculator::resetRange()
{
    requestReset (rangeRequest);
}

void VN2_LufsCalculator::resetMaxMomentary()
{
    requestReset (maxMomentaryRequest);
}

void VN2_LufsCalculator::resetMaxTruePeak()
{
    maxTruePeakDb.store (-300.0);
    maxPeakReset.requested.fetch_add (1);
}

void VN2_LufsCalculator::setShortTermMinimum (double lufs)
{
    // With the worker's counting, so no count made against the old limit lands after the restart.
    const juce::SpinLock::ScopedLockType sl (publishLock);
    shortTermMinimum.store (lufs);
    belowMinimumCount.store (0);
}

void VN2_LufsCalculator::setShortTermMaximum (double lufs)
{
    const juce::SpinLock::ScopedLockType sl (publishLock);
    shortTermMaximum.store (lufs);
    aboveMaximumCount.store (0);
}

//==============================================================================
void VN2_LufsCalculator::run()
{
    while (! threadShouldExit())
    {
        measurePendingAudio();
        dataEvent.wait (100);
    }
}

int VN2_LufsCalculator::measurePendingAudio()
{
    const juce::ScopedLock sl (bufferLock);
    applyResetRequests();

    // Everything that is complete: after a stall or a large block the worker catches up in one go, taking up
    // each reset before the hop that follows it.
    int hops = 0;

    QfFifoRegions regions;

    while (hopSize > 0 && ring.reserveRead (hopSize, regions))
    {
        if (hops > 0)
            applyResetRequests();
        measureHop (regions);
        ++hops;
    }

    return hops;
}

void VN2_LufsCalculator::applyResetRequests()
{
    const auto requests = resetRequests.exchange (0);

    if ((requests & momentaryRequest) != 0)
    {
        for (auto& window : momentaryRings)
            window.clear();
        momentaryHopsFilled = 0;
        momentarySlices.clear();
    }

    if ((requests & shortTermRequest) != 0)
    {
        for (auto& window : shortTermRings)
            window.clear();
        shortTermHopsFilled = 0;
        shortTermSlices.clear();
    }

    if ((requests & maxMomentaryRequest) != 0)
        maxMomentaryPower = 0.0;

    if ((requests & maxShortTermRequest) != 0)
        maxShortTermPower = 0.0;

    if ((requests & integratedRequest) != 0)
        integratedContainer.reset();

    if ((requests & rangeRequest) != 0)
        rangeContainer.reset();
}

void VN2_LufsCalculator::measureHop (const QfFifoRegions& regions)
{
    auto momentaryPower = 0.0;
    auto shortTermPower = 0.0;
    std::array<double, maxSlicesPerHop> sliceEnergies {};

    for (int channel = 0; channel < fifoBuffer.getNumChannels(); ++channel)
    {
        const auto* samples = fifoBuffer.getReadPointer (channel);
        std::array<double, maxSlicesPerHop> channelSlices {};
        auto energy = 0.0;

        for (int slice = 0; slice < slicesPerHop; ++slice)
            energy += (channelSlices[(size_t) slice] = qf_loudness::sumOfSquares (samples, regions, slice * sliceLength,
                                                                                   sliceLength));

        const auto weight = (double) chanWeight[(size_t) channel];

        // One bad block must not stay in the windows or the gates.
        if (std::isfinite (energy))
        {
            for (int slice = 0; slice < slicesPerHop; ++slice)
                sliceEnergies[(size_t) slice] += weight * channelSlices[(size_t) slice];
        }
        else
        {
            energy = 0.0;
        }

        auto& momentary = momentaryRings[(size_t) channel];
        auto& shortTerm = shortTermRings[(size_t) channel];
        momentaryPower += weight * momentary.pushAndSum (energy) / momentary.windowLength;
        shortTermPower += weight * shortTerm.pushAndSum (energy) / shortTerm.windowLength;
    }

    ring.commitRead (regions);

    momentaryHopsFilled = juce::jmin (momentaryHopsFilled + 1, qf_loudness::momentaryHops);
    shortTermHopsFilled = juce::jmin (shortTermHopsFilled + 1, qf_loudness::shortTermHops);
    // Windows still partly made of the zeros left by a reset would drag the gates and the range down.
    const auto momentaryFull = momentaryHopsFilled == qf_loudness::momentaryHops;
    const auto shortTermFull = shortTermHopsFilled == qf_loudness::shortTermHops;

    const auto [momentaryRose, shortTermRose] = measureSlices (sliceEnergies, momentaryPower, shortTermPower);

    const auto shortTerm = (float) qf_loudness::powerToLufs (shortTermPower);
    const auto integrated = (float) (momentaryFull ? integratedContainer.pushBackShortAndGetIntegrated (momentaryPower)
                                                   : integratedContainer.getResult());
    const auto range = (float) (shortTermFull ? rangeContainer.pushBackShortAndGetIntegrated (shortTermPower)
                                              : rangeContainer.getResult());

    {
        // Whatever a reset named while this hop was under way keeps its no-value state until the next hop.
        const juce::SpinLock::ScopedLockType sl (publishLock);
        const auto pending = resetRequests.load();
        const auto publishes = [pending] (unsigned request) { return (pending & request) == 0; };

        if (publishes (momentaryRequest))
            momentaryLufs.store ((float) qf_loudness::powerToLufs (momentaryPower));

        if (publishes (shortTermRequest))
        {
            shortTermLufs.store (shortTerm);
            if (shortTermFull)
                countShortTerm (shortTerm);
        }

        if (publishes (integratedRequest))
            integratedLufs.store (integrated);

        if (publishes (rangeRequest))
            loudnessRange.store (range);

        // Stored only when they rise, or after their reset was taken up.
        if (momentaryRose && publishes (maxMomentaryRequest))
            maxMomentaryLufs.store ((float) qf_loudness::powerToLufs (maxMomentaryPower));

        if (shortTermRose && publishes (maxShortTermRequest))
            maxShortTermLufs.store ((float) qf_loudness::powerToLufs (maxShortTermPower));
    }

    hopsMeasured.fetch_add (1, std::memory_order_release);
}

std::pair<bool, bool> VN2_LufsCalculator::measureSlices (const std::array<double, maxSlicesPerHop>& sliceEnergies,
                                                         double momentaryPower, double shortTermPower)
{
    auto loudestMomentary = 0.0;
    auto loudestShortTerm = 0.0;

    for (int slice = 0; slice < slicesPerHop; ++slice)
    {
        const auto energy = sliceEnergies[(size_t) slice];
        loudestMomentary = juce::jmax (loudestMomentary, momentarySlices.pushAndSum (energy));
        loudestShortTerm = juce::jmax (loudestShortTerm, shortTermSlices.pushAndSum (energy));
    }

    // The hop's own windows are the last step of the slices; taken as they are, a maximum is never below a
    // published value, whatever the rounding.
    const auto highestMomentary = juce::jmax (momentaryPower, loudestMomentary / blockLength);
    const auto highestShortTerm = juce::jmax (shortTermPower, loudestShortTerm / shortTermLength);

    const auto momentaryRose = highestMomentary > maxMomentaryPower;
    const auto shortTermRose = highestShortTerm > maxShortTermPower;

    if (momentaryRose)
        maxMomentaryPower = highestMomentary;

    if (shortTermRose)
        maxShortTermPower = highestShortTerm;

    return { momentaryRose, shortTermRose };
}

void VN2_LufsCalculator::countShortTerm (float shortTerm)
{
    if (! countingEnabled.load())
        return;

    // Only values above the integrated measurement's relative gate, in whole LU.
    const auto threshold = (float) (integratedContainer.getRelativeGateBin() / 10);

    if (shortTerm <= threshold)
        return;

    if (shortTermMinimum.load() > (double) shortTerm)
        belowMinimumCount.fetch_add (1);

    if ((double) shortTerm > shortTermMaximum.load())
        aboveMaximumCount.fetch_add (1);
}
