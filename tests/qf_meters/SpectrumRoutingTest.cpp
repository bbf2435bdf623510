#include "FftTestRig.h"

namespace
{
    // A routing call outside the engine: sets with the given channel counts, n-point analysis windows.
    struct RoutingCall
    {
        RoutingCall (int n, std::vector<int> setChannels) : fft (juce::roundToInt (std::log2 (n)))
        {
            window.resize ((size_t) n);
            juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), (size_t) n,
                                                                      juce::dsp::WindowingFunction<float>::blackmanHarris, true);

            for (auto channels : setChannels)
            {
                layout.appendLayout (true, channels);
                in.emplace_back (channels, n);
                out.emplace_back (channels, 2 * n);
                in.back().clear();
                out.back().clear();
            }

            context.fft = &fft;
            context.window = window.data();
            context.windowLength = n;
            context.layout = &layout;
            context.scale = { 0.0f, 300.0f, -90.0f, 0.0f, 323.0f };
        }

        void addSine (int set, int channel, int bin, float amplitude)
        {
            auto& buffer = in[(size_t) set];
            const int n = buffer.getNumSamples();

            for (int i = 0; i < n; ++i)
                buffer.addSample (channel, i, amplitude * (float) std::cos (2.0 * juce::MathConstants<double>::pi * bin * i / n));
        }

        float levelDb (int set, int channel, int bin) const
        {
            return -out[(size_t) set].getSample (channel, bin) * 90.0f / 300.0f;
        }

        QfRealFft fft;
        std::vector<float> window;
        QfFftBufferSetLayout layout;
        QfFftFrameStore in, out;
        qf_fft_routing::Context context;
    };
}

TEST (SpectrumRouting, ABinCentredFullScaleSineReadsZeroDb)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        for (int n : { 512, 1024, 2048, 4096, 8192 })
        {
            SCOPED_TRACE (juce::String (n) + " points at " + juce::String (rate));
            FftTestRig rig (rate, n);
            const int bin = n / 8 + 3;
            rig.feed (3 * n, { { rig.binFrequency (bin) } });

            EXPECT_NEAR (rig.levelDb (bin), 0.0f, 0.05f);
            EXPECT_LT (rig.levelDb (bin + 20), -80.0f);
        }
    }
}

TEST (SpectrumRouting, SilenceLandsOnTheFloorLine)
{
    FftTestRig rig (48000.0, 2048, { 2 });
    ASSERT_GT (rig.feed (4096), 0);

    EXPECT_TRUE (rig.channelIsOnFloor (0));
    EXPECT_TRUE (rig.channelIsOnFloor (1));
}

TEST (SpectrumRouting, AStereoSetCarriesTheEnvelopeOfItsChannelsInChannelZero)
{
    FftTestRig rig (48000.0, 2048, { 2 });
    const int leftBin = 100, rightBin = 300;

    rig.feed (4096, { { rig.binFrequency (leftBin), 1.0f, 0 } });
    EXPECT_TRUE (rig.channelIsOnFloor (1)) << "left-only signal";
    EXPECT_NEAR (rig.levelDb (leftBin, 0), 0.0f, 0.05f);

    rig.feed (4096, { { rig.binFrequency (leftBin), 1.0f, 0 }, { rig.binFrequency (rightBin), 0.1f, 1 } });
    EXPECT_NEAR (rig.levelDb (rightBin, 1), -20.0f, 0.05f);
    EXPECT_NEAR (rig.levelDb (rightBin, 0), -20.0f, 0.05f) << "the envelope takes the louder channel per bin";
    EXPECT_NEAR (rig.levelDb (leftBin, 0), 0.0f, 0.05f);
    EXPECT_LT (rig.levelDb (leftBin, 1), -80.0f);
}

TEST (SpectrumRouting, ASetWhoseEntryIsDisabledKeepsItsContents)
{
    RoutingCall call (1024, { 1, 1 });
    call.layout.entries[1].enabled = false;
    call.addSine (0, 0, 40, 1.0f);
    call.addSine (1, 0, 40, 1.0f);
    call.out[1].getWritePointer (0)[40] = 123.0f;

    qf_fft_routing::routeEnvelope (call.context, call.out, call.in);

    EXPECT_NEAR (call.levelDb (0, 0, 40), 0.0f, 0.05f);
    EXPECT_EQ (call.out[1].getSample (0, 40), 123.0f);
}

TEST (SpectrumRouting, AThreeChannelSetIsClassThreeAndEnvelopesAllThree)
{
    RoutingCall call (1024, { 3 });
    EXPECT_EQ (qf_fft_routing::layoutClassOf (call.layout), 3);
    call.addSine (0, 2, 64, 1.0f);

    qf_fft_routing::routeEnvelope (call.context, call.out, call.in);

    EXPECT_NEAR (call.levelDb (0, 2, 64), 0.0f, 0.05f);
    EXPECT_NEAR (call.levelDb (0, 0, 64), 0.0f, 0.05f);
    EXPECT_EQ (call.out[0].getSample (1, 64), 323.0f);
}

TEST (SpectrumRouting, LayoutClassesFollowTheChannelCounts)
{
    const std::vector<std::pair<std::vector<int>, int>> cases { { { 1 }, 0 }, { { 1, 1 }, 0 }, { { 2 }, 1 },
                                                               { { 2, 2 }, 1 }, { { 1, 2 }, 2 }, { { 2, 0 }, 3 },
                                                               { { 4 }, 3 }, { {}, 3 } };

    for (const auto& [channels, expected] : cases)
    {
        QfFftBufferSetLayout layout;

        for (auto c : channels)
            layout.appendLayout (true, c);

        EXPECT_EQ (qf_fft_routing::layoutClassOf (layout), expected) << channels.size() << " sets";
    }
}

TEST (SpectrumRouting, SingleSourceModesWriteOneSignalToChannelZero)
{
    struct Case { int mode; float atLeftBin; float atRightBin; };

    // Left: full scale at bin 50; right: half scale at bin 90. Mid and side scale by 1/N instead of 2/N.
    const std::vector<Case> cases { { 1, 0.0f, -200.0f }, { 2, -200.0f, -6.02f }, { 3, -6.02f, -12.04f }, { 4, -6.02f, -12.04f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        RoutingCall call (1024, { 2 });
        call.addSine (0, 0, 50, 1.0f);
        call.addSine (0, 1, 90, 0.5f);

        qf_fft_routing::routeSingleSource (c.mode, call.context, call.out, call.in);

        for (auto [bin, expected] : { std::pair { 50, c.atLeftBin }, std::pair { 90, c.atRightBin } })
        {
            if (expected < -100.0f)
                EXPECT_LT (call.levelDb (0, 0, bin), -80.0f);
            else
                EXPECT_NEAR (call.levelDb (0, 0, bin), expected, 0.05f);
        }

        EXPECT_EQ (call.out[0].findMinMax (1, 0, 2048), juce::Range<float> (0.0f, 0.0f)) << "channel 1 stays zero";
    }
}

TEST (SpectrumRouting, TheSideOfAMonoSetIsAFlatLineOnTheFloor)
{
    RoutingCall call (1024, { 1 });
    call.addSine (0, 0, 50, 1.0f);

    qf_fft_routing::routeSingleSource (4, call.context, call.out, call.in);

    EXPECT_EQ (call.out[0].findMinMax (0, 0, 512), juce::Range<float> (323.0f, 323.0f));
}

TEST (SpectrumRouting, DecibelsMatchTheLogarithmAndKeepSilenceAndFaultsApart)
{
    std::vector<float> values;
    for (double exponent = -20.0; exponent <= 10.0; exponent += 0.0137)
        values.push_back ((float) std::pow (10.0, exponent));
    for (float v : { 1.0f, 0.5f, 2.0f, 1.41421356f, 0.70710678f, std::nextafter (1.0f, 2.0f), std::nextafter (1.0f, 0.0f) })
        values.push_back (v);

    auto decibels = values;
    qf_fft_routing::magnitudesToDecibels (decibels.data(), (int) decibels.size());

    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_NEAR (decibels[i], 20.0 * std::log10 ((double) values[i]), 1.0e-4) << values[i];

    const auto infinity = std::numeric_limits<float>::infinity();
    std::vector<float> special { 0.0f, std::numeric_limits<float>::denorm_min(), infinity,
                                 std::numeric_limits<float>::quiet_NaN() };
    qf_fft_routing::magnitudesToDecibels (special.data(), (int) special.size());
    EXPECT_EQ (special[0], -infinity);
    EXPECT_EQ (special[1], -infinity);
    EXPECT_EQ (special[2], infinity);
    EXPECT_TRUE (std::isnan (special[3]));
}
