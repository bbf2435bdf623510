/*
 * Tests the third-octave analyser view through RtaRig. Software-source tests feed tones or noise
 * into the spectrum engine, either directly with play and playSteady or in whole host blocks with
 * playHost, then read each band's level from its bar height with levelAtY. Unit-source tests write
 * byte arrays into the registry's measure parameter and check barTops, peakPositions and rendered
 * pixels. Timing tests step display frames on the manual clock and measure fall rate and peak
 * hold. Other tests cover startup, switching between the software and unit sources, and resizing.
 */
#include "RtaRig.h"

#include <TestNoise.h>

namespace
{
// 20·log10(0.5) = −6.0206, so a sine of toneAmplitude is expected to read as its peak amplitude in
// dB.
constexpr float toneDb = -6.0206f;
constexpr float toneAmplitude = 0.5f;

// A smaller bandY is higher on screen, so the band with the lowest y is the loudest. The strict <
// keeps the lower band on a tie, and every band's bandY is dereferenced without a check.
int loudestBand (const RtaRig& rig)
{
    int best = 0;
    for (int band = 1; band < VN2_RtaAnalyserView_new::bandCount; ++band)
        if (*rig.view->bandY (band) < *rig.view->bandY (best))
            best = band;
    return best;
}
} // namespace

// Each slot's centre x is mapped back to Hz with the chart's log-frequency scale and compared with
// the band's base-ten centre, within 1%.
TEST (RtaView, SlotCentresSitOnTheBaseTenThirdOctaveCentres)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        RtaRig rig ({ rate });
        const auto& b = rig.view->builder;
        // The column step must be the same 23 at both sample rates.
        EXPECT_EQ (b.columnStep, 23);
        for (int band = 0; band < 30; ++band)
        {
            const auto centreX = rig.view->slotX (band) + rig.view->slotWidth() / 2.0f;
            // This inverts x = chartX + pixelsPerLn·ln(hz / minFrequency), so a centre one
            // pixelsPerLn right of the chart's left edge reads minFrequency·e.
            const auto hz = b.minFrequency * std::exp ((centreX - b.chartBounds.getX()) / b.pixelsPerLn);
            EXPECT_NEAR (hz / VN2_RtaAnalyserView_new::bandCentreHz (band), 1.0, 0.01) << band;
            // The band's name sits under its slot.
            EXPECT_NEAR (rig.view->ruller.bandLabelBox (band).getCentreX(), centreX, 0.5f) << band;
        }
    }
}

// Band power through the window's 8192 points, the lowest bands' from the same transform of the audio decimated by
// 8: every band is wide enough to hold a tone's whole spread over the bins, at either rate.
TEST (RtaView, ASineAtEachCentreReadsItsLevelInItsOwnBand)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        RtaRig rig ({ rate });
        rig.prepareHost();
        rig.start();
        // The window sizes in the comment above hold only for an 8192-point transform, so the loop
        // stops here if the size differs.
        ASSERT_EQ (rig.engine.getTransformSize(), 8192);

        for (int band = 0; band < 30; ++band)
        {
            SCOPED_TRACE (band);
            // playHostSteady empties the analysis windows and plays the settle time. It then drops
            // the bands to the floor and plays 0.4 s more, so no earlier band's tone remains.
            rig.playHostSteady (RtaRig::hostSine (VN2_RtaAnalyserView_new::bandCentreHz (band), toneAmplitude),
                                RtaRig::settleSecondsFor (band));
            EXPECT_EQ (loudestBand (rig), band);
            EXPECT_NEAR (rig.level (band), toneDb, 0.3f);

            for (int neighbour : { band - 1, band + 1 })
            {
                // Band 0 has no lower neighbour and band 29 no upper one, so the missing side is
                // skipped.
                if (! juce::isPositiveAndBelow (neighbour, 30))
                    continue;
                // Each neighbour must read at least 30 dB below the tone's own band.
                EXPECT_LE (rig.level (neighbour), rig.level (band) - 30.0f) << neighbour;
                // For band 16 the neighbours must draw nothing: their tops sit at or below the
                // chart's bottom edge, 8 + chartHeight.
                if (band == 16)
                {
                    EXPECT_GE (*rig.view->bandY (neighbour), 8.0f + rig.view->chartHeight()) << neighbour;
                }
            }
        }
    }
}

TEST (RtaView, SinesATwelfthOfAnOctaveOffCentreReadTheirLevelInTheirBand)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        RtaRig rig ({ rate });
        rig.prepareHost();
        rig.start();

        for (int band = 0; band < 30; ++band)
            for (double octaves : { -1.0 / 12.0, 1.0 / 12.0 })
            {
                SCOPED_TRACE (juce::String (band) + " " + juce::String (octaves));
                // pow(2, ±1/12) moves the tone by a factor of about 1.0595 or 0.9439, halfway from
                // the centre to the band's edge at ±1/6 octave.
                rig.playHostSteady (RtaRig::hostSine (VN2_RtaAnalyserView_new::bandCentreHz (band) * std::pow (2.0, octaves),
                                                      toneAmplitude),
                                    RtaRig::settleSecondsFor (band));
                EXPECT_EQ (loudestBand (rig), band);
                // Off-centre tones get 0.5 dB of tolerance against 0.3 dB at the centre.
                EXPECT_NEAR (rig.level (band), toneDb, 0.5f);
            }
    }
}

TEST (RtaView, NoiseReadsItsPowerPerBandAsAFilterBankDoes)
{
    // Band powers averaged over a minute of noise with a fixed seed: pink noise has the same power in every
    // third octave, white noise 1 dB more in each band than in the one below (the bands widen by 10^0.1).
    struct Case
    {
        double rate;
        bool pink;
    };

    // Each noise colour runs at both rates, and each case builds a fresh rig.
    for (const auto& c : { Case { 44100.0, true }, Case { 48000.0, true }, Case { 44100.0, false }, Case { 48000.0, false } })
    {
        SCOPED_TRACE (juce::String (c.rate) + (c.pink ? " pink" : " white"));
        RtaRig rig ({ c.rate });
        rig.prepareHost();
        rig.start();

        TestNoise generator (c.pink, 0.1f, 999);
        // Only channel 0 carries noise; playHost collects only channel 0 for the view's engine.
        const auto noise = [&generator] (int channel, double) { return channel == 0 ? generator.next() : 0.0f; };

        // Half a second of noise fills the windows before onHostFrame starts summing.
        rig.playHost (0.5, noise);
        std::array<double, 30> sums {};
        int frames = 0;
        // Linear band powers are summed every frame and averaged before conversion to dB, so the
        // average is taken in power, not in dB.
        rig.onHostFrame = [&]
        {
            for (int band = 0; band < 30; ++band)
                sums[(size_t) band] += rig.view->bandPowers[(size_t) band];
            ++frames;
        };
        rig.playHost (60.0, noise);

        std::array<double, 30> db {};
        for (int band = 0; band < 30; ++band)
            db[(size_t) band] = 10.0 * std::log10 (sums[(size_t) band] / frames);

        // From the 25 Hz band to the 16 kHz band.
        constexpr int first = 0, last = 28;
        // The mean runs over the 29 bands 0 to 28, and each band adds one twenty-ninth of its dB.
        double mean = 0.0;
        for (int band = first; band <= last; ++band)
            mean += db[(size_t) band] / (last - first + 1);

        for (int band = first; band <= last; ++band)
        {
            if (c.pink)
            {
                EXPECT_NEAR (db[(size_t) band], mean, 1.0) << band;
            }
            else
            {
                // White noise is checked against band 16. Band 6, for example, must read 10 dB
                // below it, and band 26 10 dB above, within 0.5 dB.
                EXPECT_NEAR (db[(size_t) band] - db[16], band - 16, 0.5) << band;
            }
        }
    }
}

TEST (RtaView, ASteadyToneStandsStillAtAnyBlockSizeAndFrameRate)
{
    struct Frames
    {
        double hz;
        bool jittered;
    };
    // The hz field is unused in the jittered case, which calls setJitteredFrames instead.
    const Frames frameCases[] = { { 30.0, false }, { 60.0, false }, { 144.0, false }, { 0.0, true } };

    for (double rate : { 44100.0, 48000.0 })
        for (int block : { 64, 512, 4096, 8192 })
            for (const auto& frameCase : frameCases)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (block) + ", frames "
                              + (frameCase.jittered ? juce::String ("jittered") : juce::String (frameCase.hz)));
                // The Options fields here are rate, software source, not ready before the view,
                // height 290, and block as the host block size.
                RtaRig rig ({ rate, ParamData::software, false, 290, block });
                rig.prepareHost();
                if (frameCase.jittered)
                    rig.host.setJitteredFrames (4.0, 30.0);
                else
                    rig.host.setFrameRate (frameCase.hz);
                rig.start();

                // 997 Hz everywhere; the low bands' engine, which transforms every second hop, and the bands either
                // side of where its bands end at the longest and shortest blocks and the slowest and jittered frames.
                std::vector<int> bands { 16 };
                // The three extra bands run only for the 64 and 8192 blocks with 30 Hz or jittered
                // frames, four of the sixteen combinations at each rate. They are inserted ahead
                // of band 16.
                if ((block == 64 || block == 8192) && (frameCase.hz == 30.0 || frameCase.jittered))
                    bands.insert (bands.begin(), { 2, VN2_RtaAnalyserView_new::firstMainBand - 1, VN2_RtaAnalyserView_new::firstMainBand });

                for (int band : bands)
                {
                    SCOPED_TRACE (band);
                    const auto tone = RtaRig::hostSine (band == 16 ? 997.0 : VN2_RtaAnalyserView_new::bandCentreHz (band), toneAmplitude);
                    // Emptying the windows before each band keeps the previous band's tone out of
                    // this one's reading.
                    rig.view->builder.resetFftChart (true);
                    // The measurement starts after the settle time plus 0.75 s: 1 s for band 16
                    // and 2.65 s for the low bands.
                    rig.playHost (RtaRig::settleSecondsFor (band) + 0.75, tone);

                    float previous = rig.level (band), lowest = previous, highest = previous;
                    double largestStep = 0.0;
                    // For one second, the largest change between consecutive frames and the lowest
                    // and highest readings are recorded.
                    rig.onHostFrame = [&]
                    {
                        const auto level = rig.level (band);
                        largestStep = std::max (largestStep, (double) std::abs (level - previous));
                        lowest = std::min (lowest, level);
                        highest = std::max (highest, level);
                        previous = level;
                    };
                    rig.playHost (1.0, tone);
                    // The callback captures locals of this loop body. Without clearing it, the
                    // next band's settle play would call it after those locals are gone.
                    rig.onHostFrame = nullptr;
                    // A standing tone must move by less than 0.05 dB per frame and stay within 0.1
                    // dB of toneDb.
                    EXPECT_LT (largestStep, 0.05);
                    EXPECT_NEAR (lowest, toneDb, 0.1f);
                    EXPECT_NEAR (highest, toneDb, 0.1f);
                }
            }
}

TEST (RtaView, ReturnRateSetsTheFallAtAnyFrameRate)
{
    struct Case
    {
        int setting;
        float dbPerSecond;
    };

    // Each step of the return rate setting halves the fall: 48, 24 and then 12 dB/s.
    for (const auto& c : { Case { 0, 48.0f }, Case { 1, 24.0f }, Case { 2, 12.0f } })
        for (double hz : { 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String (c.setting) + " at " + juce::String (hz) + " Hz");
            RtaRig rig;
            rig.set (ParamData::windowRtaReturnRate, c.setting);
            rig.start();
            rig.playSteady (rig.sine (1000.0, toneAmplitude));

            // From -10 dB to -50 dB on the clock, once the tone has stopped.
            double t = 0.0, from = -1.0, to = -1.0;
            // Six seconds of silence run with frames 1000/hz ms apart, and t advances by the same
            // step in the callback.
            rig.play (6000.0, RtaRig::silence(), 1000.0 / hz, [&]
            {
                t += 1000.0 / hz;
                const auto level = rig.level (16);
                if (from < 0.0 && level <= -10.0f)
                    from = t;
                if (to < 0.0 && level <= -50.0f)
                    to = t;
            });
            ASSERT_GT (from, 0.0);
            ASSERT_GT (to, from);
            // The fall is 40 dB over (to − from) seconds. At 48 dB/s the crossing from −10 to −50
            // dB takes about 833 ms, with 5% tolerance.
            EXPECT_NEAR (40.0 / ((to - from) / 1000.0), c.dbPerSecond, c.dbPerSecond * 0.05);
        }
}

TEST (RtaView, PeaksHoldForTheirTimeAtAnyFrameRate)
{
    struct Case
    {
        int setting;
        double holdMs;
    };

    // Setting 0 is expected to hold for 700 ms and setting 1 for 2400 ms.
    for (const auto& c : { Case { 0, 700.0 }, Case { 1, 2400.0 } })
        for (double hz : { 30.0, 60.0, 144.0 })
        {
            SCOPED_TRACE (juce::String (c.setting) + " at " + juce::String (hz) + " Hz");
            RtaRig rig;
            rig.set (ParamData::windowRtaPeakHoldTime, c.setting);
            rig.start();
            rig.playSteady (rig.sine (1000.0, toneAmplitude));

            // The hold runs from the bar's leaving its peak to the peak's first step down.
            auto& view = *rig.view;
            // This is band 16's peak y at the end of the steady tone.
            const auto held = view.peakPositions[16];
            double t = 0.0, released = -1.0, falling = -1.0;
            rig.play (c.holdMs + 1000.0, RtaRig::silence(), 1000.0 / hz, [&]
            {
                t += 1000.0 / hz;
                // A larger y is lower on screen, so a bar top below the peak means the bar has
                // left it.
                if (released < 0.0 && view.barTops[16] > view.peakPositions[16])
                    released = t;
                if (falling < 0.0 && view.peakPositions[16] > held)
                    falling = t;
            });
            ASSERT_GT (released, 0.0);
            ASSERT_GT (falling, released);
            // The tolerance is one frame period plus 20 ms, which at 30 Hz is about 53.3 ms.
            EXPECT_NEAR (falling - released, c.holdMs, 1000.0 / hz + 20.0);
        }
}

TEST (RtaView, AnEndlessHoldLastsUntilAClickReleasesEveryPeak)
{
    RtaRig rig;
    rig.set (ParamData::windowRtaPeakHoldTime, 2);
    rig.start();
    // Three tones at 100 Hz, 1 kHz and 8 kHz, each at 0.3 amplitude, are read in bands 6, 16 and
    // 25.
    rig.playSteady ([&] (juce::int64 i)
    {
        return rig.sine (100.0, 0.3f) (i) + rig.sine (1000.0, 0.3f) (i) + rig.sine (8000.0, 0.3f) (i);
    });
    rig.play (5000.0, RtaRig::silence());

    auto& view = *rig.view;
    // The whole array is copied so it can be compared after the click.
    const auto held = view.peakPositions;
    for (int band : { 6, 16, 25 })
        EXPECT_LT (held[(size_t) band], rig.bottomLimit() - 100.0f) << band;

    // One click at any point in the view releases every held peak.
    MouseDriver (view).click ({ 300.0f, 100.0f });
    // A single 60 Hz frame after the click must already move each peak down.
    rig.play (1000.0 / 60.0, RtaRig::silence());
    for (int band : { 6, 16, 25 })
        EXPECT_GT (view.peakPositions[(size_t) band], held[(size_t) band]) << band;

    // Down to the bottom, a 32nd of the way each tick.
    rig.play (4000.0, RtaRig::silence());
    for (int band : { 6, 16, 25 })
        EXPECT_NEAR (view.peakPositions[(size_t) band], rig.bottomLimit(), 1.0f) << band;
}

TEST (RtaView, UnitBytesAreSharesOfTheChartInEveryLayout)
{
    for (int height : { 290, 370, 450 })
    {
        SCOPED_TRACE (height);
        // Unit input source, marked ready before the view is built.
        RtaRig rig ({ 48000.0, ParamData::hardwareInput, true, height });
        rig.start();
        auto& view = *rig.view;
        // The chart is the view's height minus 38; at 290 that gives 252.
        const auto chartHeight = (float) height - 38.0f;
        const auto bottom = rig.bottomLimit();

        // Byte values measure down from the chart's top at y = 8, and the bar top sits 4 px lower.
        // Byte 0 gives 12. Byte 128 at height 290 gives 8 + 128·252/255 + 4 ≈ 138.49. Byte 255
        // gives bottomLimit + 4.
        std::vector<juce::uint8> bytes (30, 255);
        bytes[0] = 0;
        bytes[1] = 128;
        rig.sendBytes (bytes);
        EXPECT_FLOAT_EQ (view.barTops[0], 12.0f);
        // The level 4 px above bar 1's top, where byte 128 puts it, must read −30.1 dB.
        EXPECT_NEAR (view.levelAtY (view.barTops[1] - 4.0f), -30.1f, 0.05f);
        EXPECT_NEAR (view.barTops[1], 8.0f + 128.0f * chartHeight / 255.0f + 4.0f, 1.0e-3f);
        EXPECT_FLOAT_EQ (view.barTops[2], bottom + 4.0f);

        // The picture: a full bar, a bar to the middle of the chart, none.
        const auto picture = qf_test::render (view);
        const auto middleOf = [&] (int band) { return view.slotX (band) + view.slotWidth() / 2.0f; };
        // The "not" checks allow a colour distance of 40, while the matches allow 2, so near
        // misses cannot pass either way.
        EXPECT_TRUE (colourNear (picture.at (middleOf (0), 20.0f), VN2_Colours::Main_color, 2));
        EXPECT_TRUE (colourNear (picture.at (middleOf (1), view.barTops[1] + 10.0f), VN2_Colours::Main_color, 2));
        EXPECT_FALSE (colourNear (picture.at (middleOf (1), view.barTops[1] - 10.0f), VN2_Colours::Main_color, 40));
        EXPECT_FALSE (colourNear (picture.at (middleOf (2), bottom), VN2_Colours::Main_color, 40));
    }
}

TEST (RtaView, AShortBlockMovesOnlyItsBandsAndAnythingElseIsIgnored)
{
    RtaRig rig ({ 48000.0, ParamData::hardwareOutput });
    rig.start();
    auto& view = *rig.view;
    // Bars start at byte 200. A later block of ten bytes at 50 must lift only bands 0 to 9, shown
    // as a smaller barTops.
    rig.sendBytes (std::vector<juce::uint8> (30, 200));
    const auto before = view.barTops;

    rig.sendBytes (std::vector<juce::uint8> (10, 50));
    for (int band = 0; band < 30; ++band)
    {
        if (band < 10)
            EXPECT_LT (view.barTops[(size_t) band], before[(size_t) band]) << band;
        else
            EXPECT_EQ (view.barTops[(size_t) band], before[(size_t) band]) << band;
    }

    const auto after = view.barTops;
    const auto peaks = view.peakPositions;
    // Neither an integer nor a string is a memory block, so bars and peaks must stay where they
    // were.
    rig.set (ParamData::windowRtaHwMeasure, -1);
    rig.set (ParamData::windowRtaHwMeasure, "garbage");
    EXPECT_EQ (view.barTops, after);
    EXPECT_EQ (view.peakPositions, peaks);
}

TEST (RtaView, UnitPeaksHoldOnTheClockBetweenMessages)
{
    RtaRig rig ({ 48000.0, ParamData::hardwareInput });
    rig.start();
    auto& view = *rig.view;
    // Byte 20 puts every bar near the top, and the following 255s drop the bars while band 5's
    // peak is held.
    rig.sendBytes (std::vector<juce::uint8> (30, 20));
    const auto held = view.peakPositions[5];

    rig.clock.advance (100.0);
    rig.sendBytes (std::vector<juce::uint8> (30, 255));
    // Five more messages, 100 ms apart, bring the clock to 600 ms with the peak unchanged.
    for (int step = 0; step < 5; ++step)
    {
        rig.clock.advance (100.0);
        rig.sendBytes (std::vector<juce::uint8> (30, 255));
    }
    EXPECT_EQ (view.peakPositions[5], held);

    // 600 ms counted: the message at 700 ms finds the hold ended and the one after it moves the peak.
    rig.clock.advance (100.0);
    rig.sendBytes (std::vector<juce::uint8> (30, 255));
    rig.clock.advance (100.0);
    rig.sendBytes (std::vector<juce::uint8> (30, 255));
    EXPECT_GT (view.peakPositions[5], held);
}

TEST (RtaView, StartsOneSecondAfterTheProcessorIsReadyAndOnlyForTheSoftwareSource)
{
    {
        SCOPED_TRACE ("built while ready");
        // Built while ready, the startup timer is already running but the bars stay hidden until
        // it fires once.
        RtaRig rig ({ 48000.0, ParamData::software, true });
        EXPECT_FALSE (rig.view->startup.isSpectrumVisible());
        EXPECT_EQ (rig.view->startup.getState(), SpectrumViewStartup::State::running);
        // stepTimer returns true when the wait has run out.
        EXPECT_TRUE (stepTimer (rig.view->startup));
        EXPECT_TRUE (rig.view->startup.isSpectrumVisible());
    }
    {
        SCOPED_TRACE ("not ready");
        // Not ready: stepping the timer neither attaches the view nor starts the engine.
        RtaRig rig;
        EXPECT_FALSE (rig.view->startup.isAttached());
        stepTimer (rig.view->startup);
        EXPECT_FALSE (rig.view->startup.isAttached());
        EXPECT_FALSE (rig.view->startup.isSpectrumVisible());
        EXPECT_FALSE (rig.engine.isActive());

        rig.start();
        EXPECT_TRUE (rig.view->startup.isAttached());
        EXPECT_TRUE (rig.engine.isActive());

        // The processor going away detaches the frames and hides the bars.
        rig.set (ParamData::processorReadyToPlay, false);
        EXPECT_FALSE (rig.view->startup.isAttached());
        EXPECT_FALSE (rig.view->startup.isSpectrumVisible());
        EXPECT_FALSE (rig.engine.isActive());
    }
    {
        SCOPED_TRACE ("unit source");
        RtaRig rig;
        // These bytes arrive while the software source is selected, so bar 3 stays at the bottom
        // after start.
        rig.sendBytes (std::vector<juce::uint8> (30, 0));
        rig.start();
        EXPECT_TRUE (rig.view->startup.isAttached());
        EXPECT_FLOAT_EQ (rig.view->barTops[3], rig.bottomLimit() + 4.0f);

        // Switching to the unit detaches the software step and shows the unit's bytes at once.
        rig.set (ParamData::windowMeterSourceHd, ParamData::hardwareInput);
        EXPECT_FALSE (rig.view->startup.isAttached());
        // Switching to the unit immediately draws the earlier byte 0 as a full bar at 12.
        EXPECT_FLOAT_EQ (rig.view->barTops[3], 12.0f);

        // A later start of the processor does not attach the software step for the unit's source.
        rig.set (ParamData::processorReadyToPlay, false);
        rig.start();
        EXPECT_FALSE (rig.view->startup.isAttached());
        // With the unit source the bars stay visible although the software step stays detached.
        EXPECT_TRUE (rig.view->startup.isSpectrumVisible());

        rig.set (ParamData::windowMeterSourceHd, ParamData::software);
        EXPECT_TRUE (rig.view->startup.isAttached());
    }
}

TEST (RtaView, ANewLayoutKeepsEachBarAtItsLevel)
{
    RtaRig rig ({ 48000.0, ParamData::hardwareInput });
    rig.start();
    auto& view = *rig.view;
    rig.sendBytes (std::vector<juce::uint8> (30, 64));
    // The unit bars are left in place when the source switches, giving band 7 a bar and a peak to
    // rescale.
    rig.set (ParamData::windowMeterSourceHd, ParamData::software);
    const auto level = view.levelAtY (view.barTops[7]);
    const auto peakLevel = view.levelAtY (view.peakPositions[7]);

    // Each resize changes chartHeight, and bars and peaks must be rescaled to keep the same dB.
    view.setSize (770, 370);
    EXPECT_NEAR (view.levelAtY (view.barTops[7]), level, 0.01f);
    EXPECT_NEAR (view.levelAtY (view.peakPositions[7]), peakLevel, 0.01f);
    view.setSize (770, 450);
    EXPECT_NEAR (view.levelAtY (view.barTops[7]), level, 0.01f);
}

TEST (RtaView, PaintsBarsPeaksGridAndLabelsInTheirColours)
{
    RtaRig rig ({ 48000.0, ParamData::hardwareInput });
    rig.start();
    auto& view = *rig.view;
    std::vector<juce::uint8> bytes (30, 255);
    // Band 10 is driven to the top and then emptied, leaving its peak held near the top over an
    // empty slot.
    bytes[10] = 0;
    rig.sendBytes (bytes);
    rig.sendBytes (std::vector<juce::uint8> (30, 255));
    const auto x = view.slotX (10) + view.slotWidth() / 2.0f;

    // The same checks run at render scales 1 and 2.
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // Plain colour, then the level gradient (yellow a quarter down the chart).
        rig.sendBytes (std::vector<juce::uint8> (11, 0));
        auto picture = qf_test::render (view, scale);
        EXPECT_TRUE (colourNear (picture.at (x, 150.0f), VN2_Colours::Main_color, 2));
        rig.set (ParamData::windowRtaUseStandardColours, true);
        picture = qf_test::render (view, scale);
        for (float share : { 0.05f, 0.3f, 0.6f, 0.9f })
        {
            const auto y = 8.0f + share * view.chartHeight();
            // The expected colour is taken at the centre of the rendered pixel row, as a share of
            // the chart from y = 8. At scale 2, share 0.3 and height 290: y = 83.6, floor(167.2) +
            // 0.5 = 167.5, /2 = 83.75, and (83.75 − 8)/252 ≈ 0.3006.
            const auto expected = view.levelGradient.getColourAtPosition ((std::floor (y * scale) + 0.5f) / scale / view.chartHeight()
                                                                          - 8.0f / view.chartHeight());
            EXPECT_TRUE (colourNear (picture.at (x, y), expected, 6)) << share;
        }
        // Exactly a quarter of the way down, the gradient must be yellowMonitorColour1 with zero
        // tolerance.
        EXPECT_TRUE (colourNear (view.levelGradient.getColourAtPosition (0.25), VN2_Colours::yellowMonitorColour1, 0));
        rig.set (ParamData::windowRtaUseStandardColours, false);
        picture = qf_test::render (view, scale);

        // The grid line at -30 dB crosses the bar; between slots the line is over the background.
        const auto gridY = view.ruller.gridY (2);
        // Where the grid line crosses bar 10, the pixel is the bar colour with linesColour laid
        // over it.
        EXPECT_TRUE (colourNear (picture.at (x, gridY), VN2_Colours::Main_color.overlaidWith (view.ruller.linesColour), 8));

        // A held peak in the text colour above an empty slot, shown or hidden by NA 96.
        rig.sendBytes (std::vector<juce::uint8> (30, 255));
        // Two pixels below the peak's y is sampled, inside the peak mark.
        const auto peakY = view.peakPositions[10] + 2.0f;
        EXPECT_TRUE (colourNear (qf_test::render (view, scale).at (x, peakY), VN2_Colours::Text, 2));
        rig.set (ParamData::windowRtaShowPeaks, false);
        EXPECT_FALSE (colourNear (qf_test::render (view, scale).at (x, peakY), VN2_Colours::Text, 40));
        rig.set (ParamData::windowRtaShowPeaks, true);

        // Labels: ink in the "1k" box and the left "-30" box.
        picture = qf_test::render (view, scale);
        // Over 1000 ink against the background counts as drawn text in each label box.
        EXPECT_GT (picture.inkAmount (view.ruller.bandLabelBox (16), VN2d::Colours::background), 1000.0);
        EXPECT_GT (picture.inkAmount (view.ruller.levelLabelBox (2, false), VN2d::Colours::background), 1000.0);
    }

    // Hidden bars while the processor is not ready.
    rig.sendBytes (std::vector<juce::uint8> (30, 0));
    // With full bars, clearing the ready flag must remove the main colour from the slot.
    rig.set (ParamData::processorReadyToPlay, false);
    EXPECT_FALSE (colourNear (qf_test::render (view).at (x, 150.0f), VN2_Colours::Main_color, 40));
}
