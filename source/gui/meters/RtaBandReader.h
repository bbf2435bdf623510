#pragma once

#include <qf_meters/include_qf_meters.h>

// Band powers from one spectrum engine's published frame: the engine's chart positions turned back into bin
// powers through the builder's level scale, then summed per band by QfBandPower. The bins are re-chosen whenever
// the engine's rate, transform or window changes. Message thread (the builder's chart function).
class RtaBandReader
{
public:
    explicit RtaBandReader (std::vector<QfBandPower::Band> bandsToRead);

    // One power per band into powers (1 is a full-scale sine); false, writing nothing, while the frame or the
    // builder's chart has nothing to read.
    bool read (const QfFftFrameStore& frame, const QfFftChartBuilder& builder, float* powers);

    int getNumBands() const noexcept { return (int) bands.size(); }

private:
    void prepare (const QfFftProcessor& engine);

    std::vector<QfBandPower::Band> bands;
    QfBandPower bandPower;
    std::vector<float> binPowers;
    double preparedRate = 0.0;
    int preparedTransform = 0;
    int preparedWindowType = -1;
};
