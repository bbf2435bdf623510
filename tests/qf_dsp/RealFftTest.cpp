#include <gtest/gtest.h>
#include <qf_dsp/include_qf_dsp.h>

#include <random>

// The split transform against the framework's full-size one on the same frames: noise, a bin-centred sine, a sine
// between bins, DC and Nyquist, at every analyser size and at the smallest sizes the split step handles.
TEST (RealFft, MagnitudesEqualTheFrameworksTransform)
{
    for (int order = 1; order <= 13; ++order)
    {
        if (order > 3 && order < 9)
            continue;

        const int n = 1 << order;
        const QfRealFft ours (order);
        const juce::dsp::FFT reference (order);
        ASSERT_EQ (ours.getSize(), n);
        // A full-scale sine on a bin reaches n / 2.
        const auto tolerance = 1.0e-5f * (float) n / 2.0f;
        std::mt19937 random ((unsigned) n);
        std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

        const std::vector<std::function<float (int)>> signals {
            [&] (int) { return noise (random); },
            [&] (int i) { return (float) std::cos (juce::MathConstants<double>::twoPi * (n / 8 + 3) * i / n); },
            [&] (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 10.37 * i / n + 0.3); },
            [&] (int) { return 0.75f; },
            [&] (int i) { return i % 2 == 0 ? 1.0f : -1.0f; },
        };

        for (size_t s = 0; s < signals.size(); ++s)
        {
            SCOPED_TRACE (juce::String (n) + " points, signal " + juce::String ((int) s));
            std::vector<float> a ((size_t) (2 * n)), b ((size_t) (2 * n));

            for (int i = 0; i < n; ++i)
                a[(size_t) i] = b[(size_t) i] = signals[s] (i);

            ours.performFrequencyOnlyForwardTransform (a.data());
            reference.performFrequencyOnlyForwardTransform (b.data(), true);

            for (int k = 0; k <= n / 2; ++k)
                ASSERT_NEAR (a[(size_t) k], b[(size_t) k], tolerance) << "bin " << k;
        }
    }
}
