#pragma once

#include <qf_dsp/include_qf_dsp.h>

#include <array>

// The signal a level detector rectifies, up-sampled 4x: a tone's crests fall anywhere between its samples, and
// a detector of the samples as they are reads a high tone by its phase (at a quarter of the rate, by up to 3 dB).
// One channel. The filters do not depend on the rate, so it is ready from construction and never allocates.
class VN2_DetectorOversampler
{
public:
    static constexpr int factor = 4;

    VN2_DetectorOversampler()
    {
        // The first stage passes up to 0.45 of the rate and stops its image from 0.55; the second, where the
        // signal fills only the lower quarter, can be gentler. 80 dB leaves the images far below any reading.
        upsampler.prepare (1, pieceLength, { { 0.05f, -80.0f }, { 0.2f, -80.0f } });
        jassert (upsampler.getFactor() == factor);
    }

    // Empties the filters' history (the signal before was silence).
    void reset() noexcept { upsampler.reset(); }

    // Up-samples the samples in pieces and hands each piece to take (const float* samples, int count), in order.
    // A sample that is not a number is taken as silence: the filters would carry it on for ever.
    template <typename Take>
    void run (const float* samples, int numSamples, Take&& take) noexcept
    {
        for (int start = 0; start < numSamples; start += pieceLength)
        {
            const auto n = juce::jmin (pieceLength, numSamples - start);
            for (int i = 0; i < n; ++i)
                piece[(size_t) i] = std::isfinite (samples[start + i]) ? samples[start + i] : 0.0f;

            upsampler.process (0, piece.data(), n, upsampled.data());
            take (static_cast<const float*> (upsampled.data()), n * factor);
        }
    }

private:
    static constexpr int pieceLength = 256;

    QfHalfBandUpsampler upsampler;
    std::array<float, (size_t) pieceLength> piece {};
    std::array<float, (size_t) (pieceLength * factor)> upsampled {};
};
