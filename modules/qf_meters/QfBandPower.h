#pragma once

// Band levels from a spectrum's bin powers, read as a bank of band-pass filters reads them. A band's power is the
// sum of the bin powers between its edges, a bin that straddles an edge counted in proportion, divided by the
// window's noise bandwidth in bins: a sine inside the band then reads its own power, whatever its place among the
// bins, and noise reads its power per band. A band narrower than one bin integrates the power density
// interpolated between bin centres instead.
class QfBandPower
{
public:
    struct Band
    {
        double lowHz = 0.0, highHz = 0.0;
    };

    // Message thread, whenever the bands, the rate, the transform or the window change. binCount: the bins the
    // spectrum holds (bin k centred on k x binWidthHz); bands reaching past them are cut off there.
    void prepare (const std::vector<Band>& bands, double binWidthHz, int binCount, double noiseBandwidthBins);

    // A window's equivalent noise bandwidth in bins: n x sum (w^2) / (sum w)^2.
    static double noiseBandwidthBins (const float* window, int length) noexcept;

    int getNumBands() const noexcept { return (int) spans.size(); }
    // The bins the bands read lie in [getFirstBin(), getEndBin()); nothing outside them is touched.
    int getFirstBin() const noexcept { return firstBin; }
    int getEndBin() const noexcept { return endBin; }

    // binPower: bin k's power at index k; bandPower: one power per band, on the scale of a bin's peak power.
    void measure (const float* binPower, float* bandPower) const noexcept;

private:
    struct Span
    {
        int firstBin = 0, count = 0;
        size_t weightOffset = 0;
    };

    std::vector<Span> spans;
    std::vector<float> weights;
    int firstBin = 0, endBin = 0;
};
