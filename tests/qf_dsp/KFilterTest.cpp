#include <gtest/gtest.h>
#include <qf_dsp/include_qf_dsp.h>

#include <array>
#include <complex>
#include <random>

namespace
{
using Coefficients = std::array<double, 5>; // b0, b1, b2, a1, a2

// ITU-R BS.1770-4, 48 kHz: the pre-filter and the RLB high-pass.
constexpr Coefficients publishedShelf { 1.53512485958697, -2.69169618940638, 1.19839281085285,
                                        -1.69065929318241, 0.73248077421585 };
constexpr Coefficients publishedHighPass { 1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621 };

Coefficients coefficientsOf (const Qf_KFilter_DoubleIIR::Section& s)
{
    return { s.b0, s.b1, s.b2, s.a1, s.a2 };
}

void expectSingleRounded (const Coefficients& actual, const Coefficients& expected)
{
    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (actual[i], (double) (float) expected[i]);
    }
}

double biquadMagnitude (const Coefficients& c, double frequency, double sampleRate)
{
    const auto z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
    const auto z2 = z1 * z1;
    return std::abs ((c[0] + c[1] * z1 + c[2] * z2) / (1.0 + c[3] * z1 + c[4] * z2));
}

double referenceGainDb (double frequency)
{
    return juce::Decibels::gainToDecibels (biquadMagnitude (publishedShelf, frequency, 48000.0)
                                           * biquadMagnitude (publishedHighPass, frequency, 48000.0));
}

double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / n);
}

std::vector<float> noise (int n, float level, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = dist (rng);
    return x;
}

bool stateIsZero (const Qf_KFilter_DoubleIIR& f)
{
    for (const auto* s : { &f.getShelf(), &f.getHighPass() })
        if (s->x1 != 0.0 || s->x2 != 0.0 || s->y1 != 0.0 || s->y2 != 0.0)
            return false;
    return true;
}
} // namespace

TEST (KFilter, TakesThePublishedTableWhereverTheRateRoundsTo48k)
{
    for (const auto rate : { 48000.0, 48000.4, 47999.5, 48000.5 })
    {
        SCOPED_TRACE (rate);
        Qf_KFilter_DoubleIIR filter;
        filter.prepareToPlay (rate);
        expectSingleRounded (coefficientsOf (filter.getShelf()), publishedShelf);
        expectSingleRounded (coefficientsOf (filter.getHighPass()), publishedHighPass);
    }

    // Just past the rounding point the design takes over, and moves the high-pass poles.
    Qf_KFilter_DoubleIIR designed;
    designed.prepareToPlay (48000.6);
    EXPECT_NE (designed.getHighPass().a1, (double) (float) publishedHighPass[3]);
}

TEST (KFilter, DesignAt44k1MatchesTheSinglePrecisionList)
{
    Qf_KFilter_DoubleIIR filter;
    filter.prepareToPlay (44100.0);

    const Coefficients shelf { 1.5308412313461304, -2.650979995727539, 1.169079065322876, -1.663655161857605,
                               0.7125954031944275 };
    const Coefficients highPass { 0.9995600581169128, -1.9991201162338257, 0.9995600581169128,
                                  -1.989169716835022, 0.9891990423202515 };
    expectSingleRounded (coefficientsOf (filter.getShelf()), shelf);
    expectSingleRounded (coefficientsOf (filter.getHighPass()), highPass);
}

// Measured through processSamples: a sine settles for a second, then the next second (a whole number of
// periods at every rate) gives the gain.
TEST (KFilter, ResponseFollowsThe48kReferenceAtEveryRate)
{
    struct Case
    {
        double rate;
        double frequency;
        double toleranceDb;
    };

    std::vector<Case> cases;

    for (const auto rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
        for (const auto frequency : { 25.0, 100.0, 500.0, 1000.0, 2000.0, 10000.0 })
            // Rounding the coefficients to single precision moves the 96 kHz high-pass poles by 0.017 dB at 25 Hz.
            cases.push_back ({ rate, frequency, rate == 96000.0 && frequency == 25.0 ? 0.02 : 0.01 });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz rate, " + juce::String (c.frequency) + " Hz");
        const auto second = (int) c.rate;
        std::vector<float> x ((size_t) (2 * second));

        for (size_t i = 0; i < x.size(); ++i)
            x[i] = (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * c.frequency * (double) i / c.rate));

        const auto inputRms = rms (x.data() + second, second);
        Qf_KFilter_DoubleIIR filter;
        filter.prepareToPlay (c.rate);

        // In uneven blocks, so the state has to carry over.
        for (int start = 0, block = 1; start < (int) x.size(); start += block, block = block * 3 % 4099 + 1)
        {
            const auto count = juce::jmin (block, (int) x.size() - start);
            filter.processSamples (x.data() + start, count);
        }

        const auto gainDb = juce::Decibels::gainToDecibels (rms (x.data() + second, second) / inputRms);
        EXPECT_NEAR (gainDb, referenceGainDb (c.frequency), c.toleranceDb);
    }
}

TEST (KFilter, SilenceAfterALoudBlockEndsInAnExactZeroState)
{
    Qf_KFilter_DoubleIIR filter;
    filter.prepareToPlay (48000.0);
    auto loud = noise (4800, 1.0f, 1);
    filter.processSamples (loud.data(), (int) loud.size());
    ASSERT_FALSE (stateIsZero (filter));

    std::vector<float> silence (512);
    for (int block = 0; block < 200 && ! stateIsZero (filter); ++block)
    {
        std::fill (silence.begin(), silence.end(), 0.0f);
        filter.processSamples (silence.data(), (int) silence.size());
    }

    EXPECT_TRUE (stateIsZero (filter));
    std::fill (silence.begin(), silence.end(), 0.0f);
    filter.processSamples (silence.data(), (int) silence.size());
    for (auto v : silence)
        ASSERT_EQ (v, 0.0f);
}

TEST (KFilter, ANaNIsClearedFromTheStateAtTheEndOfTheBlock)
{
    Qf_KFilter_DoubleIIR filter;
    filter.prepareToPlay (44100.0);
    auto block = noise (256, 0.5f, 2);
    block[100] = std::numeric_limits<float>::quiet_NaN();
    const auto lastInput = block.back();
    filter.processSamples (block.data(), (int) block.size());

    // The shelf still remembers its last two (finite) inputs; everything the NaN reached is cleared.
    const auto& shelf = filter.getShelf();
    const auto& highPass = filter.getHighPass();
    for (auto v : { shelf.y1, shelf.y2, highPass.x1, highPass.x2, highPass.y1, highPass.y2 })
        EXPECT_EQ (v, 0.0);
    EXPECT_EQ (shelf.x1, (double) lastInput);

    auto next = noise (256, 0.5f, 3);
    filter.processSamples (next.data(), (int) next.size());
    for (auto v : next)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (KFilter, AnEmptyBlockTouchesNoSampleAndKeepsARunningState)
{
    Qf_KFilter_DoubleIIR filter;
    filter.prepareToPlay (48000.0);
    auto loud = noise (64, 1.0f, 4);
    filter.processSamples (loud.data(), (int) loud.size());
    const auto before = filter.getHighPass().y1;

    float sample = 0.25f;
    filter.processSamples (&sample, 0);
    EXPECT_EQ (sample, 0.25f);
    EXPECT_EQ (filter.getHighPass().y1, before);
}

// Straight from the published table in double: the filter's float output may differ only by its rounding.
TEST (KFilter, FiltersLikeTheTwoPublishedBiquadsInCascade)
{
    auto x = noise (48000, 0.8f, 5);
    std::vector<double> expected (x.begin(), x.end());

    for (const auto* c : { &publishedShelf, &publishedHighPass })
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        const auto coefficients = *c;
        for (auto& v : expected)
        {
            const auto in = (double) (float) v;
            const auto y = coefficients[0] * in + coefficients[1] * x1 + coefficients[2] * x2
                           - coefficients[3] * y1 - coefficients[4] * y2;
            x2 = x1, x1 = in, y2 = y1, y1 = y;
            v = y;
        }
    }

    Qf_KFilter_DoubleIIR filter;
    filter.prepareToPlay (48000.0);
    filter.processSamples (x.data(), (int) x.size());

    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR (x[i], expected[i], 1.0e-5) << i;
}
