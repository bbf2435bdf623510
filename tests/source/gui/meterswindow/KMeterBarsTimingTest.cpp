#include "MetersWindowFixture.h"

#include <HostTimings.h>
#include <gui/meterswindow/VN2_KMeter.h>

using namespace ParamData;

// The K-meter page's bars as a host and a display drive them: whole blocks through the instance's processBlock
// as they fall due, frames at their own pace on the same clock.
class KMeterBarsTiming : public MetersWindowFixture
{
protected:
    // A K-meter panel built afresh in the open window on a scale, its frames and clock in the feed's hands.
    VN2_KMetersComp& freshPanel (const HostTiming& timing, int scale)
    {
        openWindow();
        setNa (windowMeterType, 2);
        setNa (windowKMeterScale, scale);
        setNa (windowMeterType, 6);
        auto* page = pageAs<VN2_KMeter>();
        EXPECT_NE (page, nullptr);
        auto& panel = page->kMeters;
        driven = std::make_unique<HostDrivenView> (panel, *instance, clock, timing);
        feed = &driven->feed;
        frames = driven->frames;
        return panel;
    }

    static HostTimedFeed::Signal sine (double peakDbfs)
    {
        const auto amplitude = std::pow (10.0, peakDbfs / 20.0);
        return [=] (int, double t) { return (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 997.0 * t + 0.3)); };
    }

    ManualClock clock;
    std::unique_ptr<HostDrivenView> driven;
    HostTimedFeed* feed = nullptr;
    ManualFrameSource* frames = nullptr;
};

TEST_F (KMeterBarsTiming, TheReferenceSinesReadTheZeroMarkOnEveryFrameOnBothSections)
{
    // The scale only shifts the levels, so each host timing takes one of the three in turn.
    constexpr float tops[] = { 12.0f, 14.0f, 20.0f };
    const auto timings = everyHostTiming();
    for (size_t i = 0; i < timings.size(); ++i)
    {
        const auto& timing = timings[i];
        const auto scale = (int) (i % 3);
        SCOPED_TRACE (timing.name() + ", K-" + juce::String ((int) tops[scale]));
        auto& panel = freshPanel (timing, scale);
        const auto checked = driven->settleThenCheck (0.9, 0.4, sine (-tops[scale]), [&]
        {
            if (HasFatalFailure())
                return;
            for (int c = 0; c < 2; ++c)
            {
                ASSERT_NEAR (panel.peakBars[c]->level, 0.0f, 0.1f) << "peak " << c << " at " << feed->now() << " s";
                ASSERT_NEAR (panel.avgBars[c]->level, 0.0f, 0.1f) << "average " << c << " at " << feed->now() << " s";
            }
        });
        EXPECT_GE (checked, 10);
        if (HasFatalFailure())
            return;
    }
}

TEST_F (KMeterBarsTiming, SilentAudioLowersThePeakBar20dBASecondOfAudio)
{
    for (const auto& timing : { HostTiming { 48000.0, 64, 144.0 }, HostTiming { 44100.0, 8192, 30.0 } })
    {
        SCOPED_TRACE (timing.name());
        auto& panel = freshPanel (timing, 1);
        const auto hop = juce::roundToInt (timing.rate / 60.0);
        // A second of tone, to a hop's end, then silence.
        const auto toneHops = 60;
        const auto tone = sine (-14.0);
        const auto rate = timing.rate;

        // Each frame's bar is 1/3 dB lower for every hop of silence it has taken.
        feed->onFrame = [&]
        {
            if (HasFatalFailure())
                return;
            frames->step();
            const auto silentHops = feed->samplesPlayed() / hop - toneHops;
            if (silentHops > 0)
            {
                ASSERT_NEAR (panel.peakBars[0]->level, -20.0f * (float) silentHops / 60.0f, 0.1f) << "at " << feed->now() << " s";
            }
        };
        feed->play (2.0, [&] (int c, double t) { return std::llround (t * rate) < toneHops * hop ? tone (c, t) : 0.0f; });
    }
}

TEST_F (KMeterBarsTiming, AStoppedHostLeavesTheBarsStandingForABlockAndTwoFramesThenTheyFall)
{
    const HostTiming timing { 48000.0, 8192, 60.0 };
    const auto waitSeconds = 8192.0 / 48000.0 + 2.0 / 60.0;
    auto& panel = freshPanel (timing, 1);
    const auto hop = 800;

    LastAudioFrame last { hop };
    std::vector<std::pair<double, float>> afterStop;
    bool stopped = false;
    feed->onFrame = [&]
    {
        frames->step();
        last.update (*feed, panel.peakBars[0]->level);
        if (stopped)
            afterStop.emplace_back (feed->now() - last.seconds, panel.peakBars[0]->level);
    };
    feed->play (1.5, sine (-14.0));
    const auto standing = last.reading;
    ASSERT_NEAR (standing, 0.0f, 0.1f);
    stopped = true;
    feed->stop (1.0);

    for (const auto& [sinceAudio, level] : afterStop)
    {
        if (sinceAudio <= waitSeconds + 1.0 / 60.0)
            EXPECT_NEAR (level, standing, 1.0e-4f) << sinceAudio << " s after the last audio";
        else
            EXPECT_NEAR (level, standing - 20.0f * (float) (sinceAudio - waitSeconds), 0.4f) << sinceAudio << " s after the last audio";
    }
}
