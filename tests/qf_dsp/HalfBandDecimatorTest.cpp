#include <gtest/gtest.h>
#include <qf_dsp/include_qf_dsp.h>

#include <random>

namespace
{
const std::vector<QfHalfBandDecimator::StageDesign> threeStages (3, { 0.4f, -100.0f });

// Each stage as its definition reads: y[m] = sum of h[n] x[2m - n] over the framework's whole filter, in doubles.
std::vector<double> referenceDecimation (std::vector<double> x, const std::vector<QfHalfBandDecimator::StageDesign>& designs)
{
    for (const auto& design : designs)
    {
        auto coefficients = juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod (design.transitionWidth,
                                                                                                      design.stopbandDb);
        const auto* h = coefficients->getRawCoefficients();
        const auto order = (int) coefficients->getFilterOrder();
        std::vector<double> y (x.size() / 2);
        for (size_t m = 0; m < y.size(); ++m)
            for (int n = 0; n <= order; ++n)
                if ((int) (2 * m) - n >= 0)
                    y[m] += (double) h[n] * x[2 * m - (size_t) n];
        x = std::move (y);
    }
    return x;
}

std::vector<float> decimateInPieces (QfHalfBandDecimator& decimator, int channel, const std::vector<float>& x,
                                     const std::vector<int>& pieces)
{
    std::vector<float> out (x.size() / (size_t) decimator.getFactor() + 4);
    size_t read = 0, written = 0;
    for (size_t p = 0; read < x.size(); ++p)
    {
        const auto n = std::min ((size_t) pieces[p % pieces.size()], x.size() - read);
        written += (size_t) decimator.process (channel, x.data() + read, (int) n, out.data() + written);
        read += n;
    }
    out.resize (written);
    return out;
}

double rms (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (x.size() - from));
}
} // namespace

TEST (HalfBandDecimator, EqualsTheFiltersDefinitionHoweverTheInputIsCut)
{
    std::mt19937 random (43);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::vector<float> x (6000);
    for (auto& v : x)
        v = sample (random);
    const auto expected = referenceDecimation (std::vector<double> (x.begin(), x.end()), threeStages);

    for (const auto& pieces : { std::vector<int> { 4096 }, std::vector<int> { 1 }, std::vector<int> { 7, 513, 2, 3 },
                                std::vector<int> { 2048, 5 } })
    {
        SCOPED_TRACE ("first piece " + juce::String (pieces.front()));
        QfHalfBandDecimator decimator;
        decimator.prepare (2, 4096, threeStages);
        ASSERT_EQ (decimator.getFactor(), 8);

        // The second channel carries other samples, which must not reach the first.
        std::vector<float> other (x.rbegin(), x.rend());
        decimateInPieces (decimator, 1, other, { 300 });
        const auto out = decimateInPieces (decimator, 0, x, pieces);
        ASSERT_EQ (out.size(), expected.size());
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR (out[i], expected[i], 1.0e-5) << i;

        // Emptied, it starts over as new.
        decimator.reset();
        EXPECT_EQ (decimateInPieces (decimator, 0, x, pieces), out);
    }
}

TEST (HalfBandDecimator, KeepsTheLowBandsAndWhatWouldFoldOntoThemOut)
{
    // At 48 kHz, down to 6 kHz: tones up to 200 Hz pass untouched; tones that would fold to 25..200 Hz at any of the
    // three stages are gone.
    struct Case
    {
        double hz;
        bool passes;
    };

    const double rate = 48000.0;
    for (const auto& c : { Case { 20.0, true }, Case { 100.0, true }, Case { 200.0, true }, Case { 6000.0 - 25.0, false },
                           Case { 6000.0 + 200.0, false }, Case { 12000.0 - 100.0, false }, Case { 24000.0 - 200.0, false },
                           Case { 18000.0 + 50.0, false } })
    {
        SCOPED_TRACE (c.hz);
        std::vector<float> x (96000);
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (float) std::sin (juce::MathConstants<double>::twoPi * c.hz * (double) i / rate);

        QfHalfBandDecimator decimator;
        decimator.prepare (1, 4096, threeStages);
        const auto out = decimateInPieces (decimator, 0, x, { 4096 });
        const auto db = 20.0 * std::log10 (rms (out, 1000) * std::sqrt (2.0) + 1.0e-12);
        if (c.passes)
            EXPECT_NEAR (db, 0.0, 0.01);
        else
            EXPECT_LT (db, -95.0);
    }
}

TEST (HalfBandDecimator, AChannelOrStageNotPreparedGivesNothing)
{
    const std::vector<float> x (64, 1.0f);
    std::vector<float> out (64, -1.0f);
    QfHalfBandDecimator none;
    EXPECT_EQ (none.process (0, x.data(), 64, out.data()), 0);

    QfHalfBandDecimator one;
    one.prepare (1, 64, threeStages);
    EXPECT_EQ (one.process (1, x.data(), 64, out.data()), 0);
    EXPECT_EQ (one.process (-1, x.data(), 64, out.data()), 0);
    EXPECT_EQ (out, std::vector<float> (64, -1.0f));
    EXPECT_EQ (one.process (0, x.data(), 64, out.data()), 8);
}
