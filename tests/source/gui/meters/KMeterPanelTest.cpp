#include "PanelFixture.h"

#include <HostTimedFeed.h>

#include <gui/meters/VN2_KMetersComp.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

class KMeterPanelTest : public PanelFixture
{
protected:
    KMeterPanelTest()
    {
        setNa (ParamData::windowMeterSourceHd, ParamData::software);
        setNa (ParamData::windowKMeterScale, ParamData::k14);
        setNa (ParamData::windowKMeterShowPeaks, true);
        setNa (ParamData::windowKMeterShowOverCounter, true);
        setNa (ParamData::windowKMeterPeakHoldTime, 0);
        setNa (ParamData::windowKMeterAvgType, 1);
        processor.prepareToPlay (sampleRate, 512, 2);
        panel = std::make_unique<VN2_KMetersComp> (registry, *instance, processor);
        panel->setBounds (0, 0, 766, 296);
        panel->setClock (clock.function());
        auto source = std::make_unique<ManualFrameSource>();
        frames = source.get();
        panel->setFrameSource (std::move (source));
        panel->setVisible (true);
    }

    ~KMeterPanelTest() override { panel.reset(); }

    // Audio for `seconds`, shown at `frameHz`: each frame brings its share of samples, then the display frame.
    void run (double seconds, double frameHz, const std::function<float (int channel)>& signal)
    {
        const auto frameCount = juce::roundToInt (seconds * frameHz);
        for (int f = 0; f < frameCount; ++f)
        {
            samplesDue += sampleRate / frameHz;
            const auto n = (int) samplesDue;
            samplesDue -= n;
            juce::AudioBuffer<float> block (2, juce::jmax (1, n));
            block.clear();
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    block.setSample (c, i, signal (c));
            if (n > 0)
                processor.addBuffer (block);
            clock.advance (1000.0 / frameHz);
            frames->step();
        }
    }

    std::function<float (int)> sine (double hz, double dBFS)
    {
        auto phase = std::make_shared<double> (0.0);
        const auto amplitude = (float) juce::Decibels::decibelsToGain (dBFS);
        return [phase, hz, amplitude] (int channel)
        {
            const auto v = amplitude * (float) std::sin (*phase);
            if (channel == 1)
                *phase += juce::MathConstants<double>::twoPi * hz / sampleRate;
            return v;
        };
    }

    static std::function<float (int)> silence() { return [] (int) { return 0.0f; }; }

    void click() { MouseDriver (*panel).click ({ 300.0f, 150.0f }); }
    float text (juce::Label& l) const { return l.getText().getFloatValue(); }

    ManualClock clock;
    QF_KMeterProcessor processor;
    std::unique_ptr<VN2_KMetersComp> panel;
    ManualFrameSource* frames = nullptr;
    double samplesDue = 0.0;
};

TEST_F (KMeterPanelTest, FullScaleSineReadsTheScaleTopOnBothSectionsInBothTypes)
{
    for (int type : { 1, 0 })
    {
        SCOPED_TRACE (type == 0 ? "ITU-R" : "RMS");
        setNa (ParamData::windowKMeterAvgType, type);
        run (1.0, 60.0, sine (997.0, 0.0));
        click();
        run (1.0, 60.0, sine (997.0, 0.0));
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_NEAR (panel->peakBars[c]->level, 14.0f, 0.05f);
            EXPECT_NEAR (panel->avgBars[c]->level, 14.0f, 0.05f);
            EXPECT_EQ (panel->peakTexts[c].getText(), "14.0");
            EXPECT_EQ (panel->avgTexts[c].getText(), "14.0");
            EXPECT_EQ (panel->overCount[c], 0u);
        }
    }
}

TEST_F (KMeterPanelTest, NoiseAtTheK20ReferenceReadsZeroOnTheAverageSection)
{
    setNa (ParamData::windowKMeterScale, ParamData::k20);
    std::mt19937 random (20260);
    // Uniform noise: r.m.s. is the half-width over sqrt 3.
    const auto halfWidth = (float) (juce::Decibels::decibelsToGain (-23.01) * std::sqrt (3.0));
    std::uniform_real_distribution<float> uniform (-halfWidth, halfWidth);
    run (2.0, 60.0, [&] (int) { return uniform (random); });
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_NEAR (panel->avgBars[c]->level, 0.0f, 0.15f);
        EXPECT_NEAR (text (panel->avgTexts[c]), 0.0f, 0.15f);
    }
}

TEST_F (KMeterPanelTest, OversAreCountedFromTheSamplesAtAnyRateBlockSizeAndFrameRate)
{
    // Each 1/60 s of audio with a sample above full scale is one over, however the host's blocks and the
    // display's frames fall: +1 dBFS and +0.1 dBFS for a second (starting off the 1/60 s grid) count 60, give or
    // take the second's ends; a single sample counts 1.
    struct Frames
    {
        double hz;
        bool jittered;
    };
    const Frames frameCases[] = { { 30.0, false }, { 60.0, false }, { 144.0, false }, { 0.0, true } };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 64, 512, 4096, 8192 })
            for (const auto& frameCase : frameCases)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block) + ", frames "
                              + (frameCase.jittered ? juce::String ("jittered") : juce::String (frameCase.hz)));
                ManualClock hostClock;
                VN2_KMetersComp hostPanel (registry, *instance, instance->kmeterProcessor);
                auto source = std::make_unique<ManualFrameSource>();
                auto& hostFrames = *source;
                hostPanel.setFrameSource (std::move (source));
                hostPanel.setClock (hostClock.function());
                hostPanel.setVisible (true);
                instance->meterFeedMode = Varnel2PluginInstance::feedKMeter;

                HostTimedFeed feed (*instance, hostClock, rate, block);
                feed.prepare();
                if (frameCase.jittered)
                    feed.setJitteredFrames (4.0, 30.0);
                else
                    feed.setFrameRate (frameCase.hz);
                feed.onFrame = [&hostFrames] { hostFrames.step(); };

                const auto singleSample = std::llround (2.9 * rate);
                const auto signal = [&] (int, double t)
                {
                    const auto sineAt = [t] (double dBFS)
                    { return (float) (juce::Decibels::decibelsToGain (dBFS) * std::sin (juce::MathConstants<double>::twoPi * 997.0 * t)); };
                    if (t >= 0.2047 && t < 1.2047)
                        return sineAt (1.0);
                    if (t >= 1.6031 && t < 2.6031)
                        return sineAt (0.1);
                    if (std::llround (t * rate) == singleSample)
                        return 1.01f;
                    return sineAt (-0.5);
                };

                feed.play (1.5, signal);
                for (int c = 0; c < 2; ++c)
                {
                    EXPECT_NEAR ((double) hostPanel.overCount[c], 60.0, 1.0) << "+1 dBFS";
                    EXPECT_TRUE (hostPanel.peakDiodes[c].lit);
                    EXPECT_LE (hostPanel.peakBars[c]->level, 14.1f + 1e-4f);
                }
                EXPECT_EQ (hostPanel.overCountTexts[0].getText(), juce::String ((int) hostPanel.overCount[0]));

                const auto countsSince = [&hostPanel] (std::array<juce::uint64, 2> before)
                { return std::array<double, 2> { (double) (hostPanel.overCount[0] - before[0]), (double) (hostPanel.overCount[1] - before[1]) }; };
                const auto counts = [&hostPanel] { return std::array<juce::uint64, 2> { hostPanel.overCount[0], hostPanel.overCount[1] }; };

                auto before = counts();
                feed.play (1.3, signal);
                for (auto n : countsSince (before))
                    EXPECT_NEAR (n, 60.0, 1.0) << "+0.1 dBFS";

                before = counts();
                feed.play (0.5, signal);
                for (auto n : countsSince (before))
                    EXPECT_EQ (n, 1.0) << "one sample";
            }
}

TEST_F (KMeterPanelTest, AFullScaleSquareReadsAboveTheTopOnAverageWithoutAnOver)
{
    int n = 0;
    run (1.0, 60.0, [&n] (int channel) { const auto v = ((n / 24) % 2) == 0 ? 1.0f : -1.0f; n += channel; return v; });
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (panel->overCount[c], 0u);
        EXPECT_NEAR (panel->avgHold[c], 14.0f + 3.01f, 0.05f);
        EXPECT_LE (panel->avgBars[c]->level, 14.1f + 1e-4f);
    }
}

TEST_F (KMeterPanelTest, InSilenceThePeakBarFallsAt20dBPerSecond)
{
    run (0.5, 60.0, sine (997.0, 0.0));
    run (0.1, 60.0, silence());
    const auto before = panel->peakBars[0]->level;
    run (0.5, 60.0, silence());
    EXPECT_NEAR (before - panel->peakBars[0]->level, 10.0f, 0.1f);
}

TEST_F (KMeterPanelTest, HoldsFallAt10dBPerSecondAfterTheirHoldTime)
{
    struct Case
    {
        int setting;
        double heldFor;
    };
    for (const auto& c : std::vector<Case> { { 0, 2.0 }, { 1, 6.0 }, { 2, 30.0 } })
    {
        SCOPED_TRACE (c.setting);
        setNa (ParamData::windowKMeterPeakHoldTime, c.setting);
        click();
        run (0.7, 60.0, silence());
        // One sample at -6 dBFS: the hold rises once, at a known frame.
        bool sent = false;
        run (1.0 / 60.0, 60.0, [&] (int ch) { const auto v = sent ? 0.0f : 0.5f; sent = sent || ch == 1; return v; });
        run (c.heldFor - 0.1, 60.0, silence());
        EXPECT_EQ (panel->peakTexts[0].getText(), "8.0");
        if (c.setting == 2)
            continue;
        run (1.1, 60.0, silence());
        EXPECT_NEAR (panel->peakHold[0], -2.0f, 0.4f);
    }
}

TEST_F (KMeterPanelTest, ScaleChangeCarriesTheMaximaAndResetsTheCounters)
{
    run (0.5, 60.0, sine (997.0, 1.0));
    run (0.5, 60.0, sine (997.0, -4.0));
    ASSERT_GT (panel->overCount[0], 0u);
    const auto peakMax = panel->peakMax[0];
    setNa (ParamData::windowKMeterScale, ParamData::k20);
    EXPECT_EQ (panel->overCount[0], 0u);
    EXPECT_EQ (panel->overCountTexts[0].getText(), "0");
    EXPECT_EQ (panel->ruler->scaleType, ParamData::k20);
    EXPECT_EQ (panel->kTranslator.scaleType, ParamData::k20);
    EXPECT_FLOAT_EQ (panel->peakBars[1]->clipLevel, 20.0f);
    frames->step();
    EXPECT_NEAR (panel->peakHold[0], peakMax + 6.0f, 0.2f);
    EXPECT_EQ (panel->peakTexts[0].getText(), juce::String (panel->peakHold[0], 1));

    // A channel cleared by a click stays without a reading across a change of scale.
    click();
    run (1.0, 60.0, silence());
    setNa (ParamData::windowKMeterScale, ParamData::k14);
    frames->step();
    EXPECT_EQ (panel->peakTexts[0].getText(), "---");
    EXPECT_EQ (panel->avgTexts[1].getText(), "---");
}

TEST_F (KMeterPanelTest, AClickClearsTheReadingsUntilNewAudioEvenWithAnEndlessHold)
{
    setNa (ParamData::windowKMeterPeakHoldTime, 2);
    run (0.5, 60.0, sine (997.0, 1.0));
    ASSERT_TRUE (panel->peakDiodes[0].lit);
    const auto commands = instance->getNumWaitingCommands();
    click();
    EXPECT_EQ (instance->getNumWaitingCommands(), commands);
    run (1.0, 60.0, silence());
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ (panel->peakTexts[c].getText(), "---");
        EXPECT_EQ (panel->avgTexts[c].getText(), "---");
        EXPECT_FALSE (panel->peakDiodes[c].lit);
        EXPECT_EQ (panel->overCount[c], 0u);
        EXPECT_EQ (panel->overCountTexts[c].getText(), "0");
    }
}

TEST_F (KMeterPanelTest, OverCounterTexts)
{
    struct Case
    {
        juce::uint64 count;
        const char* text;
    };
    for (const auto& c : std::vector<Case> { { 0, "0" },
                                             { 9999, "9999" },
                                             { 10000, "1.000*10^4" },
                                             { 12346, "1.235*10^4" },
                                             { 99994, "9.999*10^4" },
                                             { 99995, "1.000*10^5" },
                                             { 99999, "1.000*10^5" },
                                             { 1234567, "1.235*10^6" } })
        EXPECT_EQ (VN2_KMetersComp::overCounterText (c.count), c.text) << c.count;
}

TEST_F (KMeterPanelTest, HardwareSourceShowsTheUnitsValuesClampedAndItsCounters)
{
    setNa (ParamData::windowKMeterPeakCh1, 3.0);
    setNa (ParamData::windowMeterSourceHd, ParamData::hardwareOutput);
    EXPECT_EQ (panel->peakTexts[0].getText(), "---");

    struct Case
    {
        double sent;
        float shown;
    };
    for (const auto& c : std::vector<Case> { { 2.5, 2.5f }, { 30.0, 18.0f }, { -80.0, -66.0f }, { 16.0, 16.0f } })
    {
        SCOPED_TRACE (c.sent);
        setNa (ParamData::windowKMeterAvgCh2, c.sent);
        clock.advance (16.7);
        frames->step();
        EXPECT_FLOAT_EQ (panel->avgBars[1]->level, c.shown);
    }
    EXPECT_TRUE (panel->avgDiodes[1].lit);

    setNa (ParamData::windowKMeterOverCounterCh1, 12);
    EXPECT_EQ (panel->overCountTexts[0].getText(), "12");
    setNa (ParamData::windowKMeterShowOverCounter, false);
    EXPECT_FALSE (registry.isNonAutomatableParamListener (panel.get(), ParamData::windowKMeterOverCounterCh1));
    EXPECT_FALSE (panel->overCountTexts[0].isVisible());
    setNa (ParamData::windowKMeterShowOverCounter, true);
    EXPECT_TRUE (registry.isNonAutomatableParamListener (panel.get(), ParamData::windowKMeterOverCounterCh1));

    const auto commands = instance->getNumWaitingCommands();
    click();
    EXPECT_EQ (instance->getNumWaitingCommands(), commands + 1);
    EXPECT_FALSE (panel->avgDiodes[1].lit);

    setNa (ParamData::windowKMeterPeakCh1, 5.0);
    frames->step();
    EXPECT_EQ (panel->peakTexts[0].getText(), "5.0");
    setNa (ParamData::windowMeterSourceHd, ParamData::software);
    EXPECT_EQ (panel->peakTexts[0].getText(), "---");
    EXPECT_FALSE (registry.isNonAutomatableParamListener (panel.get(), ParamData::windowKMeterPeakCh1));
}

TEST_F (KMeterPanelTest, AverageCorrectionIsTheSinesCrestMinusTheWeightingsGainInItsType)
{
    EXPECT_NEAR (VN2_KMetersComp::averageCorrectionDb (false), 3.0103f, 1e-3f);
    EXPECT_NEAR (VN2_KMetersComp::averageCorrectionDb (true), 3.0103f - 0.691f, 1e-3f);
}
} // namespace
