#include "RtaBandReader.h"

RtaBandReader::RtaBandReader (std::vector<QfBandPower::Band> bandsToRead)
    : bands (std::move (bandsToRead))
{
}

void RtaBandReader::prepare (const QfFftProcessor& engine)
{
    preparedRate = engine.getSampleRate();
    preparedTransform = engine.getTransformSize();
    preparedWindowType = engine.getWindowType();

    const auto& window = engine.getWindowTable();
    bandPower.prepare (bands, preparedRate / preparedTransform, preparedTransform / 2,
                       QfBandPower::noiseBandwidthBins (window.data(), (int) window.size()));
    binPowers.assign ((size_t) (preparedTransform / 2), 0.0f);
}

bool RtaBandReader::read (const QfFftFrameStore& frame, const QfFftChartBuilder& builder, float* powers)
{
    const auto& engine = builder.getEngine();
    const auto transform = engine.getTransformSize();
    const auto h = builder.chartBounds.getHeight();
    if (frame.empty() || frame.front().getNumChannels() == 0 || transform <= 0 || h <= 0.0f)
        return false;

    const auto rate = engine.getSampleRate();
    if (rate != preparedRate || transform != preparedTransform || engine.getWindowType() != preparedWindowType)
        prepare (engine);

    const auto& spectrum = frame.front();
    const auto end = bandPower.getEndBin();
    if (spectrum.getNumSamples() < end)
        return false;

    // The engine's chart positions back to bin powers, over the deep range the builder maps them with; a bin on
    // the floor is silence.
    const auto* y = spectrum.getReadPointer (0);
    const auto binRange = builder.getMaxLevelDb() - builder.getMinLevelDb();
    const auto log2PerPixel = -binRange / h * std::log2 (10.0f) / 10.0f;
    const auto log2AtTop = builder.getMaxLevelDb() * std::log2 (10.0f) / 10.0f;
    const auto top = builder.chartBounds.getY();
    const auto floorY = builder.floorY;
    for (int k = bandPower.getFirstBin(); k < end; ++k)
        binPowers[(size_t) k] = y[k] < floorY ? std::exp2 (log2AtTop + (y[k] - top) * log2PerPixel) : 0.0f;

    bandPower.measure (binPowers.data(), powers);
    return true;
}
