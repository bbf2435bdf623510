#include <benchmark/benchmark.h>

#include <core/PluginInstance.h>
#include <hardware/HidBridge.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/sim/Varnel2SimulatedUnit.h>

#include "MessagePump.h"
#include "TemporaryHome.h"

#include <chrono>
#include <cstdlib>

// The link thread's work on one frame of the unit: its three pages through the report layer and the frame
// layer. Only that work is timed (manual time); taking the pages from the simulated unit, handing the answer
// back to it and delivering what the frame posted to the message thread happen between the timed regions, as
// the message thread would do them between two frames (one every 12 ms).
namespace
{
double secondsTaken (const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

// Runs the message loop until everything posted so far, and what that posts in turn, has been delivered.
void deliverPostedMessages (int rounds = 2) { pumpMessages (rounds); }

// The plug-in instance every link of this file is built on. Its factory presets and settings file go to a
// folder of the run's own, never to the user's home.
struct BridgeBenchHost
{
    BridgeBenchHost() { instance = std::make_unique<Varnel2PluginInstance>(); }
    ~BridgeBenchHost() { instance.reset(); }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<Varnel2PluginInstance> instance;
};

BridgeBenchHost& host()
{
    static BridgeBenchHost shared;
    return shared;
}

// Stands for the editor: the source of a change the user makes in the plug-in.
struct EditorSide : QfParamsManager::AutomatableParamListener
{
};

// The knobs a user turns on the unit, in the order the knob cases take them: continuous controls without
// linked partners, so each turn decodes into exactly one registry change.
constexpr std::array<int, 8> unitKnobs { 5, 7, 8, 9, 12, 14, 17, 18 };

// A linked unit whose frames are fed to the report layer page by page, on a clock stepped with the pages.
class LinkedUnit
{
public:
    static constexpr double pageMs = 4.0;
    static constexpr int quietFramesToSettle = 8;

    explicit LinkedUnit (Varnel2PluginInstance& instanceToUse)
        : instance (instanceToUse), unit (0x2468, 1, 3, pageMs)
    {
        auto owned = std::make_unique<Varnel2HidBridge> (instance, instance.varnelParamsManager);
        owned->setClock ([this] { return clockMs; });
        owned->setWallClock ([] { return (juce::int64) 1700000000000; });
        wrapper = std::make_unique<Varnel2HidBridgeWrapper> (std::move (owned));

        // A link always begins with a full push.
        instance.bridgeFlags.resumeWithFullPush();
        unit.deviceOpened (clockMs);
        wrapper->hidConnectionCallback (true);
    }

    ~LinkedUnit()
    {
        wrapper.reset();
        unit.deviceClosed();
        deliverPostedMessages();
    }

    // Frames until the first push has been taken in and the link has fallen quiet; false if it never does.
    bool settle()
    {
        for (int frame = 0, quiet = 0; frame < 500; ++frame)
        {
            quiet = runUntimedFrame() == 0 ? quiet + 1 : 0;

            if (quiet >= quietFramesToSettle)
            {
                answerPages = 0;
                return true;
            }
        }

        return false;
    }

    // The unit's next frame, as the link thread would read it.
    bool takeFrame()
    {
        for (auto& page : pages)
        {
            clockMs = juce::jmax (clockMs, unit.nextInputReportDueMs());

            if (! unit.takeInputReport (clockMs, page))
                return false;
        }

        return true;
    }

    // The link thread's work on the frame taken, timed.
    double feedFrameTimed()
    {
        return secondsTaken ([this]
        {
            for (size_t page = 0; page < pages.size(); ++page)
            {
                replyLengths[page] = 0;
                wrapper->hidDeviceReceiveCallback (reinterpret_cast<const char*> (pages[page].data()), (int) pages[page].size(),
                                                   replies[page].data(), (int) replies[page].size(), replyLengths[page]);
            }
        });
    }

    // The answer pages that left with the frame reach the unit; then the message thread catches up.
    int finishFrame()
    {
        auto answered = 0;

        for (size_t page = 0; page < pages.size(); ++page)
        {
            if (replyLengths[page] <= 0)
                continue;

            unit.outputReportReceived (0, reinterpret_cast<const juce::uint8*> (replies[page].data()), (size_t) replyLengths[page]);
            ++answered;
        }

        answerPages += answered;

        if (deliverBetweenFrames)
            deliverPostedMessages();

        return answered;
    }

    int runUntimedFrame()
    {
        if (! takeFrame())
            return 0;

        feedFrameTimed();
        return finishFrame();
    }

    // A value written into one of the unit's fields, as a knob or its meters would.
    void setUnitField (Varnel2Frame::Field field, int value)
    {
        using K = Varnel2Frame::FieldKind;
        const auto size = (field.kind == K::int16 || field.kind == K::releasePair) ? 2 : 1;
        unit.setField ({ field.offset, size, field.kind == K::bits ? field.mask : (juce::uint8) 0xFF }, value);
    }

    void setUnitMeter (int offset, int tenthsOfDb) { setUnitField ({ Varnel2Frame::FieldKind::int16, offset }, tenthsOfDb); }

    // Answers per frame: an answer leaves as three pages with the frame after the one that was answered.
    double answersPerFrame (benchmark::IterationCount frames) const
    {
        return frames > 0 ? (double) answerPages / (double) Varnel2Frame::numPages / (double) frames : 0.0;
    }

    Varnel2PluginInstance& instance;
    Varnel2SimulatedUnit unit;
    std::unique_ptr<Varnel2HidBridgeWrapper> wrapper;
    double clockMs = 1000.0;
    // Off: the message thread lags, so the values of the frame before are still waiting and nothing new is posted.
    bool deliverBetweenFrames = true;

private:
    std::array<std::vector<juce::uint8>, Varnel2Frame::numPages> pages;
    std::array<std::array<char, Varnel2Frame::reportSize>, Varnel2Frame::numPages> replies {};
    std::array<int, Varnel2Frame::numPages> replyLengths {};
    juce::int64 answerPages = 0;
};

// A plain value of a control one step either side of the middle of its range.
float midRangeValue (int id, bool upper)
{
    const auto& row = ParamData::automatableRows[id];
    const auto steps = std::floor ((row.end - row.start) / row.step / 2.0) + (upper ? 1.0 : 0.0);
    return (float) (row.start + row.step * steps);
}

int unitIntegerFor (int id, bool upper)
{
    return HidParamTools::getLambdaHidFloatToInt (id) (midRangeValue (id, upper));
}

// Meter levels that move from frame to frame, as a limiter's do.
void moveUnitMeters (LinkedUnit& link, int frame)
{
    namespace F = Varnel2Frame;
    const auto level = -60 - (frame % 100);

    for (const auto offset : { F::inputPeakCh1Offset, F::inputPeakCh2Offset, F::outputPeakCh1Offset, F::outputPeakCh2Offset,
                               F::kMeterPeakCh1Offset, F::kMeterPeakCh2Offset })
        link.setUnitMeter (offset, level);

    for (const auto offset : { F::inputRmsCh1Offset, F::inputRmsCh2Offset, F::outputRmsCh1Offset, F::outputRmsCh2Offset,
                               F::kMeterAvgCh1Offset, F::kMeterAvgCh2Offset })
        link.setUnitMeter (offset, level - 80);

    link.setUnitField ({ F::FieldKind::int16, F::gainReductionCh1Offset }, frame % 60);
    link.setUnitField ({ F::FieldKind::int16, F::gainReductionCh2Offset }, frame % 60);
}

// Runs one timed frame per iteration; before takes the untimed preparation of the frame, after what follows it.
template <typename Before, typename After>
void runFrames (benchmark::State& state, Before&& before, After&& after, bool deliverBetweenFrames = true)
{
    LinkedUnit link (*host().instance);

    if (! link.settle())
    {
        state.SkipWithError ("the link did not fall quiet after its first push");
        return;
    }

    link.deliverBetweenFrames = deliverBetweenFrames;

    int frame = 0;

    for (auto _ : state)
    {
        ++frame;
        moveUnitMeters (link, frame);
        before (link, frame);

        if (! link.takeFrame())
        {
            state.SkipWithError ("the simulated unit sent no frame");
            return;
        }

        state.SetIterationTime (link.feedFrameTimed());
        link.finishFrame();
        after (link);
    }

    state.counters["answers_per_frame"] = link.answersPerFrame (state.iterations());
}

// The two frames after an answer, which the unit needs to take it in: meters only.
void skipFramesAfterAnswer (LinkedUnit& link)
{
    for (int skipped = 0; skipped < Varnel2HidBridge::framesSkippedAfterReply; ++skipped)
        link.runUntimedFrame();
}
} // namespace

// The frame of a quiet link: meters decoded and published, controls and settings compared, nothing to answer.
// Argument 1: the message thread delivered the frame before's values, so each value is posted anew (the usual
// case, a frame every 12 ms); 0: they are still waiting, so nothing is posted and the figure is the decoding
// alone.
static void BridgeFrameMetersOnly (benchmark::State& state)
{
    runFrames (state, [] (LinkedUnit&, int) {}, [] (LinkedUnit&) {}, state.range (0) != 0);
}
BENCHMARK (BridgeFrameMetersOnly)->ArgName ("delivered")->Arg (1)->Arg (0)->UseManualTime()->Unit (benchmark::kMicrosecond);

// Knobs turned on the unit since the last frame: each decoded change is queued for the registry.
static void BridgeFrameKnobsTurned (benchmark::State& state)
{
    const auto knobs = (size_t) state.range (0);

    runFrames (
        state,
        [knobs] (LinkedUnit& link, int frame)
        {
            for (size_t k = 0; k < knobs; ++k)
            {
                const auto id = unitKnobs[k];
                link.setUnitField (HidParamTools::getAutomatableMapping (id).field, unitIntegerFor (id, (frame & 1) != 0));
            }
        },
        [] (LinkedUnit&) {});
}
BENCHMARK (BridgeFrameKnobsTurned)->Arg (1)->Arg ((int) unitKnobs.size())->UseManualTime()->Unit (benchmark::kMicrosecond);

// A change made in the plug-in waits: the frame is decoded, the value patched in and the frame answered.
static void BridgeFrameWithAnswer (benchmark::State& state)
{
    EditorSide editor;
    constexpr int release = 9;

    runFrames (
        state,
        [&editor] (LinkedUnit& link, int frame)
        {
            link.instance.varnelParamsManager.setParamValue (&editor, release, midRangeValue (release, (frame & 1) != 0));
        },
        skipFramesAfterAnswer);
}
BENCHMARK (BridgeFrameWithAnswer)->UseManualTime()->Unit (benchmark::kMicrosecond);

// The first frame of a link, or the first after a wholesale replacement: every control and setting pushed.
static void BridgeFrameFullPush (benchmark::State& state)
{
    runFrames (
        state,
        [] (LinkedUnit& link, int)
        {
            link.instance.bridgeFlags.suspend();
            link.instance.bridgeFlags.resumeWithFullPush();
        },
        skipFramesAfterAnswer);
}
BENCHMARK (BridgeFrameFullPush)->UseManualTime()->Unit (benchmark::kMicrosecond);

// One value handed to the message thread by a cross-thread setter, delivered between the timed regions: the
// unit the published meters of a frame are made of.
static void BridgeMessagePost (benchmark::State& state)
{
    ThreadBarierNonAutomatableParameter setter (host().instance->varnelParamsManager, ParamData::inputRmsLevelCh1);
    double level = -20.0;

    for (auto _ : state)
    {
        level = level < -90.0 ? -20.0 : level - 0.1;
        state.SetIterationTime (secondsTaken ([&] { setter.setParamValue (level); }));
        deliverPostedMessages (1);
    }
}
BENCHMARK (BridgeMessagePost)->UseManualTime()->Unit (benchmark::kMicrosecond);
