/*
 * Drives the dBFS meter page through a simulated host and display that share one manual clock,
 * then checks what each drawn frame shows. The fixture rebuilds the page for a given host timing
 * and wraps it in a HostDrivenView. The view's feed pushes audio blocks into the instance, and
 * each frame callback steps its frame source. The tests cover steady peak and RMS readings, a
 * single-sample peak against an offline reference meter, the first frame of a short pulse, the RMS
 * window length, and how long the needles hold once the host stops.
 */
#include "MetersWindowFixture.h"

#include <HostTimings.h>
#include <gui/meters/VN2_DbfsMeterComponent.h>

using namespace ParamData;

namespace
{
constexpr double twoPi = 2.0 * juce::MathConstants<double>::pi;
// Value of windowMeterType that selects the dBFS page.
constexpr int dbfsPage = 4;

// Left and right sines at 997 Hz with the given peak levels in dBFS. The amplitude is 10^(dB/20),
// so -12 dB gives about 0.251.
HostTimedFeed::Signal sines (double leftDb, double rightDb)
{
    const auto left = std::pow (10.0, leftDb / 20.0), right = std::pow (10.0, rightDb / 20.0);
    return [=] (int channel, double t) { return (float) ((channel == 0 ? left : right) * std::sin (twoPi * 997.0 * t + 0.3)); };
}

const HostTimedFeed::Signal silence = [] (int, double) { return 0.0f; };
} // namespace

// The dBFS page as a host and a display drive it: whole blocks through the instance's processBlock as they fall
// due, frames at their own pace on the same clock.
class DbfsPageTiming : public MetersWindowFixture
{
protected:
    // A dBFS page built afresh in the open window, its frames and clock in the feed's hands.
    QF_VuMeter& freshPage (const HostTiming& timing)
    {
        // Writing another type first makes the write of dbfsPage a change even when that page is
        // already selected, so the page is set up again for each timing.
        setNa (windowMeterType, 2);
        setNa (windowMeterType, dbfsPage);
        auto& page = needlePage();
        // Replacing driven destroys the previous view. feed and frames point into it, so they are
        // valid only until the next call.
        driven = std::make_unique<HostDrivenView> (page, *instance, clock, timing);
        feed = &driven->feed;
        frames = driven->frames;
        return page;
    }

    // The reference cast throws std::bad_cast if face c is not a dBFS face; face 0 is left and
    // face 1 is right.
    static VN2_DbfsMeterComponent& face (QF_VuMeter& page, int c) { return dynamic_cast<VN2_DbfsMeterComponent&> (*page.faces[(size_t) c]); }

    ManualClock clock;
    std::unique_ptr<HostDrivenView> driven;
    HostTimedFeed* feed = nullptr;
    ManualFrameSource* frames = nullptr;
};

TEST_F (DbfsPageTiming, ASteadySineReadsItsPeakAndRmsOnEveryFrame)
{
    for (const auto& timing : everyHostTiming())
    {
        SCOPED_TRACE (timing.name());
        auto& page = freshPage (timing);
        auto& left = face (page, 0);
        auto& right = face (page, 1);
        // A sine's RMS is its peak less 3.01 dB, hence -3.01 and -15.01. The returned count of
        // checked frames must reach ten, so the assertions ran on enough frames.
        const auto checked = driven->settleThenCheck (0.7, 0.4, sines (0.0, -12.0), [&]
        {
            // Once an assertion has failed, later frames skip their checks instead of repeating
            // the failure.
            if (HasFatalFailure())
                return;
            ASSERT_NEAR (left.levelDb, 0.0f, 0.05f) << "at " << feed->now() << " s";
            ASSERT_NEAR (left.getRmsDb(), -3.01f, 0.05f) << "at " << feed->now() << " s";
            ASSERT_NEAR (right.levelDb, -12.0f, 0.05f) << "at " << feed->now() << " s";
            ASSERT_NEAR (right.getRmsDb(), -15.01f, 0.05f) << "at " << feed->now() << " s";
        });
        EXPECT_GE (checked, 10);
        // A fatal failure also ends the loop over the remaining host timings.
        if (HasFatalFailure())
            return;
    }
}

TEST_F (DbfsPageTiming, APeakShowsAtItsValueOnItsFirstFrameThenFallsAndHoldsInAudioTime)
{
    for (const auto& timing : everyHostTiming())
    {
        SCOPED_TRACE (timing.name());
        // One hop is the audio of a 60 Hz frame, rounded: 800 samples at 48 kHz and 735 at 44.1
        // kHz.
        const auto hop = juce::roundToInt (timing.rate / 60.0);

        // What the face shows after each hop of audio from the peak's on, one hop a frame: the sequence the
        // meter is drawn to at 60 frames a second.
        std::vector<float> refLevel, refHold;
        {
            // An offline meter is fed one hop per step, with a unit impulse in the middle of the
            // first hop. It gives the expected level and hold for each of the 200 hops after the
            // peak.
            VN2_DbfsMeterComponent reference;
            reference.setSampleRate (timing.rate);
            for (int step = 0; step < 200; ++step)
            {
                juce::AudioBuffer<float> window (2, hop);
                window.clear();
                window.setSample (0, hop / 2, step == 0 ? 1.0f : 0.0f);
                reference.setVuLevel (window, 0, hop);
                reference.updateMeterWithBalistic (0.0);
                refLevel.push_back (reference.levelDb);
                refHold.push_back (reference.getHoldDb());
            }
        }

        auto& page = freshPage (timing);
        auto& left = face (page, 0);
        // The peak falls 137 samples after the first 0.3 s of audio. At 48 kHz that is sample
        // 14537, which lies in hop 18 (hop 18 starts at 14400).
        const auto peakSample = (juce::int64) std::llround (0.3 * timing.rate) + 137;
        const auto peakHop = peakSample / hop;
        const auto peakSeconds = (double) peakSample / timing.rate;
        juce::int64 hopsBefore = 0;
        float expectedLevel = -200.0f, expectedHold = -200.0f;
        double firstShown = -1.0;

        feed->onFrame = [&]
        {
            if (HasFatalFailure())
                return;
            frames->step();
            // hopsNow counts only whole hops played, so the peak's hop is complete once hopsNow
            // exceeds peakHop.
            const auto hopsNow = feed->samplesPlayed() / hop;
            // The frame shows the highest of the steps it took, which after the peak is its first.
            if (hopsNow > peakHop && hopsNow > hopsBefore)
            {
                // Index of the first hop this frame took, counted from the peak's hop. When
                // hopsBefore is at or below peakHop it is 0, the impulse step itself; hopsBefore
                // 20 with peakHop 18 picks step 2.
                const auto first = (size_t) juce::jmax ((juce::int64) 0, hopsBefore - peakHop);
                if (first < refLevel.size())
                {
                    expectedLevel = refLevel[first];
                    expectedHold = refHold[first];
                }
                if (firstShown < 0.0)
                    firstShown = feed->now();
            }
            hopsBefore = hopsNow;
            // Checks start once the peak has been shown and stop when the 200 reference steps are
            // used up.
            if (expectedLevel > -200.0f && hopsNow - peakHop < (juce::int64) refLevel.size())
            {
                ASSERT_NEAR (left.levelDb, expectedLevel, 1.0e-4f) << "at " << feed->now() << " s";
                ASSERT_NEAR (left.getHoldDb(), expectedHold, 1.0e-4f) << "at " << feed->now() << " s";
            }
        };
        // One full-scale sample on the left at peakSample, and silence everywhere else.
        const auto oneSample = [&] (int channel, double t)
        {
            return channel == 0 && std::llround (t * timing.rate) == peakSample ? 1.0f : 0.0f;
        };
        // 0.3 s of lead plus 200 hops at 60 a second, enough to reach the end of the reference.
        feed->play (0.3 + 200.0 / 60.0, oneSample);

        ASSERT_GT (firstShown, 0.0);
        // Allowed delay is the host block, one hop and the longest frame interval, plus a
        // microsecond of rounding slack. At 48 kHz with 64-sample blocks, the first two terms are
        // about 1.3 ms and 16.7 ms.
        EXPECT_LE (firstShown - peakSeconds, timing.blockSeconds() + hop / timing.rate + timing.longestFrameSeconds() + 1.0e-6)
            << "a frame is at most a host block, a hop and a frame behind the audio";
        if (HasFatalFailure())
            return;
    }
}

TEST_F (DbfsPageTiming, TheFirstFrameOfAPeakShowsItAtThirtyFramesASecond)
{
    // The peak in the first of the two hops a frame takes: shown at its value, not after one step of its fall.
    auto& page = freshPage ({ 48000.0, 64, 30.0 });
    auto& left = face (page, 0);
    // Half a second of silence with frames stepping, so the pulse starts from a settled meter.
    feed->onFrame = [this] { frames->step(); };
    feed->play (0.5, silence);

    float firstFrame = -300.0f;
    feed->onFrame = [&]
    {
        frames->step();
        // Records the level of the first frame that shows the pulse at all.
        if (firstFrame < -200.0f && left.levelDb > -100.0f)
            firstFrame = left.levelDb;
    };
    const auto start = feed->audioSeconds();
    feed->play (0.2, [&] (int channel, double t)
                { return channel == 0 && t >= start + 0.01 && t < start + 0.0101 ? 0.5f : 0.0f; });
    EXPECT_NEAR (firstFrame, -6.0206f, 0.001f);
}

TEST_F (DbfsPageTiming, TheRmsNeedleReadsTheThreeHundredMillisecondWindow)
{
    struct Case
    {
        const char* name;
        HostTimedFeed::Signal signal;
        float expectedDb;
    };
    // A 100 ms burst in a 300 ms window keeps a third of its energy, which is 4.77 dB down. The 0
    // dBFS sine's RMS of -3.01 dB therefore reads -7.78, and full-scale DC at 0 dB reads -4.77.
    const Case cases[] = {
        { "sine at 0 dBFS", sines (0.0, 0.0), -7.78f },
        { "full-scale DC", [] (int, double) { return 1.0f; }, -4.77f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& page = freshPage ({ 48000.0, 512, 60.0 });
        float highest = -200.0f, highestText = -200.0f;
        feed->onFrame = [&]
        {
            frames->step();
            highest = juce::jmax (highest, face (page, 0).getRmsDb());
            highestText = juce::jmax (highestText, face (page, 0).getRmsTextDb());
        };
        const auto start = feed->audioSeconds();
        feed->play (1.0, [&] (int ch, double t) { return t >= start + 0.1 && t < start + 0.2 ? c.signal (ch, t) : 0.0f; });
        EXPECT_NEAR (highest, c.expectedDb, 0.05f);
        // The RMS text value must match the needle exactly, not just nearly.
        EXPECT_EQ (highestText, highest);
    }
}

TEST_F (DbfsPageTiming, AStoppedHostLetsTheNeedlesFallOnlyAfterABlockAndTwoFrames)
{
    struct Case
    {
        HostTiming timing;
        double waitSeconds;
    };
    // The expected holds are the block plus two frames, e.g. 8192/48000 + 2/60 ≈ 0.204 s. The
    // 64-sample case instead expects 0.100 s, well above the roughly 35 ms that sum gives.
    const Case cases[] = {
        { { 48000.0, 64, 60.0 }, 0.100 },
        { { 48000.0, 8192, 60.0 }, 8192.0 / 48000.0 + 2.0 / 60.0 },
        { { 44100.0, 4096, 30.0 }, 4096.0 / 44100.0 + 2.0 / 30.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.timing.name());
        auto& page = freshPage (c.timing);
        auto& left = face (page, 0);
        const auto hop = juce::roundToInt (c.timing.rate / 60.0);

        // Time is counted from the last frame that took audio.
        LastAudioFrame last { hop };
        double firstFall = -1.0;
        bool stopped = false;
        feed->onFrame = [&]
        {
            frames->step();
            last.update (*feed, left.levelDb);
            // firstFall is the time from the last frame that took audio to the first frame that
            // reads lower than it.
            if (stopped && firstFall < 0.0 && left.levelDb < last.reading)
                firstFall = feed->now() - last.seconds;
        };
        feed->play (1.5, sines (0.0, 0.0));
        // After 1.5 s of a 0 dBFS sine, the needle must stand at 0 dB before the stop.
        ASSERT_NEAR (last.reading, 0.0f, 0.05f);
        stopped = true;
        feed->stop (1.0);

        ASSERT_GT (firstFall, 0.0);
        EXPECT_GT (firstFall, c.waitSeconds);
        // The first frame past the wait, or the next once a whole 1/60 s step of time is due.
        EXPECT_LE (firstFall, c.waitSeconds + c.timing.longestFrameSeconds() + 1.0 / 60.0 + 1.0e-6);
        EXPECT_LT (left.levelDb, -10.0f) << "then it falls as on silence";
    }
}
