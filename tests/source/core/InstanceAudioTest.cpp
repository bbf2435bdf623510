#include <gtest/gtest.h>
#include "AuditionCases.h"
#include "BusyMessageThread.h"
#include "InstanceRig.h"
#include "MessagePump.h"
#include "RegistryFixture.h"
#include "StressTime.h"

#include <thread>

using namespace ParamData;
using namespace AuditionCases;
using Feed = Varnel2PluginInstance::MeterFeedMode;

namespace
{
constexpr double rate = 48000.0;


juce::AudioBuffer<float> fixtureBlock (int numChannels = 2)
{
    juce::AudioBuffer<float> block (numChannels, 3);
    block.clear();

    for (int i = 0; i < 3; ++i)
    {
        block.setSample (0, i, inL[(size_t) i]);
        if (numChannels > 1)
            block.setSample (1, i, inR[(size_t) i]);
        for (int c = 2; c < numChannels; ++c)
            block.setSample (c, i, (float) (c * 10 + i));
    }

    return block;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& block, int channel)
{
    const auto* samples = block.getReadPointer (channel);
    return { samples, samples + block.getNumSamples() };
}

// Samples that went into a ring of fifoSize since `from`, in time order.
std::vector<float> ringSince (const juce::AudioBuffer<float>& ring, int fifoSize, int channel, int from, int count)
{
    std::vector<float> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back (ring.getSample (channel, (from + i) % fifoSize));
    return samples;
}

// Records the order in which a host hears a parameter's gestures and values.
struct HostEventLog : juce::AudioProcessorParameter::Listener
{
    std::vector<std::string> events;

    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    int gestures() const { return (int) std::count (events.begin(), events.end(), "begin"); }
};

// A prepared instance the tests play blocks through.
class InstanceAudio : public ::testing::Test
{
protected:
    InstanceAudio()
    {
        pumpMessages();
        prepareInstance (instance, rate, 512);
        pumpMessages();
    }

    void setSetting (int id, const juce::var& value) { registry.setNonAutomatableParamValue (nullptr, id, value); }

    void play (juce::AudioBuffer<float>& block) { processBlock (instance, block); }

    // The mono sum auditioned, the release following a playing host at 120 bpm, the oscilloscope shown.
    void everythingOn()
    {
        setSetting (auditionId, 1);
        setSetting (releaseSource, 2);
        instance.setPlayHead (&playHead);
        playHead.bpm = 120.0;
        playHead.playing = true;
        instance.oscProcessor.enabled = true;
    }

    // One block of the tone, with the setters' values delivered afterwards as the message thread would.
    void playTone (int numSamples = 512)
    {
        juce::AudioBuffer<float> block (2, numSamples);
        tone.fill (block);
        play (block);
        deliverAfterBlocks (instance);
    }

    // Outlives the instance that may still hold it.
    TestPlayHead playHead;
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    StereoTone tone;
};
} // namespace

//==============================================================================
class InstanceAuditionTable : public InstanceAudio,
                              public ::testing::WithParamInterface<Case>
{
};

TEST_P (InstanceAuditionTable, ReplacesTheOutputAsTheSettingSays)
{
    const auto& c = GetParam();
    setSetting (auditionId, c.id);
    instance.oscProcessor.enabled = true;

    for (int mode = Feed::feedNone; mode <= Feed::feedRta; ++mode)
    {
        SCOPED_TRACE ("feed mode " + std::to_string (mode));
        instance.meterFeedMode = mode;

        auto block = fixtureBlock();
        play (block);
        EXPECT_EQ (channelOf (block, 0), c.left);
        EXPECT_EQ (channelOf (block, 1), c.right);

        // Only the first two channels are auditioned; others pass as they came.
        auto wide = fixtureBlock (4);
        play (wide);
        EXPECT_EQ (channelOf (wide, 0), c.left);
        EXPECT_EQ (channelOf (wide, 1), c.right);
        EXPECT_EQ (channelOf (wide, 3), channelOf (fixtureBlock (4), 3));

        auto mono = fixtureBlock (1);
        play (mono);
        EXPECT_EQ (channelOf (mono, 0), inL);

        juce::AudioBuffer<float> empty (2, 0);
        play (empty);
        juce::AudioBuffer<float> noChannels (0, 64);
        play (noChannels);
    }
}

INSTANTIATE_TEST_SUITE_P (AllIds, InstanceAuditionTable, AuditionCases::all());

//==============================================================================
namespace
{
// What a view of one of the instance's spectrum engines shows: a chart builder attached to it, with the engine
// switched on, so that the engine's own thread turns the audio into frames.
struct SpectrumView
{
    explicit SpectrumView (QfFftProcessor& engineToShow) : engine (engineToShow)
    {
        engine.setActive (true);
        engine.timerCallback();
        builder.chartBounds = { 0.0f, 0.0f, 1000.0f, 300.0f };
        builder.updateBounds();
    }

    // True when a new frame was taken.
    bool pull()
    {
        const auto* before = &engine.getCurrentFrame();
        engine.pullGuiFrame();
        return &engine.getCurrentFrame() != before;
    }

    float levelDb (int bin, int channel) const
    {
        const auto y = engine.getCurrentFrame()[0].getSample (channel, bin);
        const auto range = builder.getMaxLevelDb() - builder.getMinLevelDb();
        return builder.getMaxLevelDb() - (y - builder.chartBounds.getY()) * range / builder.chartBounds.getHeight();
    }

    bool isOnFloor (int channel) const
    {
        const auto& frame = engine.getCurrentFrame()[0];
        for (int bin = 0; bin < engine.getTransformSize() / 2; ++bin)
            if (frame.getSample (channel, bin) != builder.floorY)
                return false;
        return true;
    }

    QfFftProcessor& engine;
    QfFftChartBuilder builder { engine };
};

// Tones on exact bins of the default 2048-point transform at 48 kHz.
constexpr int leftBin = 32, rightBin = 64;
constexpr double binHz = rate / 2048.0;
} // namespace

// The engines' own threads read what the test thread writes.
class InstanceAudioConcurrency : public InstanceAudio
{
protected:
    // Prepared for 256-sample blocks, with a host playing at 120 bpm whose tempo the release follows. The
    // host's play head stays as it is while the audio thread asks it.
    void playingHostFollowedByTheRelease()
    {
        prepareInstance (instance, rate, 256);
        setSetting (releaseSource, 2);
        playHead.bpm = 120.0;
        playHead.playing = true;
        instance.setPlayHead (&playHead);
    }
};

TEST_F (InstanceAudioConcurrency, SpectrumEnginesOneToThreeSeeTheBlockBeforeAuditionTheRtaAfter)
{
    tone.frequency = { leftBin * binHz, rightBin * binHz };
    setSetting (auditionId, 2); // right channel silent
    instance.meterFeedMode = Feed::feedRta;

    std::vector<std::unique_ptr<SpectrumView>> views;
    for (auto* engine : spectrumEnginesOf (instance))
        views.push_back (std::make_unique<SpectrumView> (*engine));

    std::array<bool, 3> rightSeenBeforeAudition {};
    bool rtaSawLeft = false, rtaSawRight = false;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;

    while (! (rtaSawLeft && rightSeenBeforeAudition[0] && rightSeenBeforeAudition[1] && rightSeenBeforeAudition[2])
           && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::AudioBuffer<float> block (2, 512);
        tone.fill (block);
        play (block);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        for (size_t e = 0; e < 3; ++e)
            if (views[e]->pull() && views[e]->levelDb (rightBin, 1) > -20.0f)
                rightSeenBeforeAudition[e] = true;

        if (views[3]->pull())
        {
            rtaSawLeft = rtaSawLeft || views[3]->levelDb (leftBin, 0) > -20.0f;
            rtaSawRight = rtaSawRight || ! views[3]->isOnFloor (1);
        }
    }

    EXPECT_TRUE (rightSeenBeforeAudition[0]) << "colour engine";
    EXPECT_TRUE (rightSeenBeforeAudition[1]) << "side-chain engine";
    EXPECT_TRUE (rightSeenBeforeAudition[2]) << "analyser engine";
    EXPECT_TRUE (rtaSawLeft) << "the RTA engine was not fed";
    EXPECT_FALSE (rtaSawRight) << "the RTA engine saw the block before audition";
}

TEST_F (InstanceAudio, TheOscilloscopeSeesTheBlockBeforeAuditionTheMeterProcessorsAfter)
{
    setSetting (auditionId, 3); // left channel silent
    instance.oscProcessor.enabled = true;

    struct Meter
    {
        const char* name;
        int mode;
        QF_DspProcessor& processor;
    };

    for (const auto& meter : { Meter { "RMS", Feed::feedRms, instance.rmsProcessor },
                               Meter { "K-meter", Feed::feedKMeter, instance.kmeterProcessor },
                               Meter { "vectorscope", Feed::feedVectorscope, instance.vscopeProcessor } })
    {
        SCOPED_TRACE (meter.name);
        instance.meterFeedMode = meter.mode;

        juce::AudioBuffer<float> block (2, 256);
        tone.fill (block);
        const auto left = channelOf (block, 0), right = channelOf (block, 1);
        const int scopeFrom = instance.oscProcessor.ring.getWriteIndex(), meterFrom = meter.processor.ring.getWriteIndex();

        play (block);

        const auto& scope = instance.oscProcessor;
        EXPECT_EQ (ringSince (scope.fifoBuffer, scope.ring.getSize(), 0, scopeFrom, 256), left);
        EXPECT_EQ (ringSince (meter.processor.fifoBuffer, meter.processor.ring.getSize(), 0, meterFrom, 256), std::vector<float> (256, 0.0f));
        EXPECT_EQ (ringSince (meter.processor.fifoBuffer, meter.processor.ring.getSize(), 1, meterFrom, 256), right);
        instance.oscProcessor.ring.skipAll();
    }
}

TEST_F (InstanceAudio, TheLoudnessPathMeasuresTheBlockAfterAudition)
{
    instance.meterFeedMode = Feed::feedLoudness;
    tone.gain = { 0.5f, 0.0f };

    setSetting (auditionId, 3); // the only signal, on the left, is taken away
    for (int i = 0; i < 4; ++i)
        playTone();
    EXPECT_EQ (instance.lufsCalculator.truePeakDb.load(), -300.0);

    setSetting (auditionId, 0);
    playTone();
    EXPECT_NEAR (instance.lufsCalculator.truePeakDb.load(), -6.02, 0.3);
}

//==============================================================================
struct FeedCase
{
    int mode;
    bool rms, kmeter, vscope, rta, loudness;
};

static std::ostream& operator<< (std::ostream& out, const FeedCase& c) { return out << "mode " << c.mode; }

class InstanceMeterFeed : public InstanceAudio,
                          public ::testing::WithParamInterface<FeedCase>
{
};

TEST_P (InstanceMeterFeed, FeedsTheEnginesOfTheMode)
{
    const auto& c = GetParam();
    // A block of one loudness hop, so the loudness ring holds a hop to measure when it was fed.
    constexpr int blockSize = 4800;
    prepareInstance (instance, rate, blockSize);
    instance.meterFeedMode = c.mode;
    instance.oscProcessor.enabled = true;

    const int rms = instance.rmsProcessor.ring.getWriteIndex(), kmeter = instance.kmeterProcessor.ring.getWriteIndex(),
              vscope = instance.vscopeProcessor.ring.getWriteIndex(), scope = instance.oscProcessor.ring.getWriteIndex();

    juce::AudioBuffer<float> block (2, blockSize);
    tone.fill (block);
    play (block);

    EXPECT_EQ (instance.rmsProcessor.ring.getWriteIndex() != rms, c.rms);
    EXPECT_EQ (instance.kmeterProcessor.ring.getWriteIndex() != kmeter, c.kmeter);
    EXPECT_EQ (instance.vscopeProcessor.ring.getWriteIndex() != vscope, c.vscope);
    EXPECT_NE (instance.oscProcessor.ring.getWriteIndex(), scope);
    EXPECT_EQ (instance.lufsCalculator.measurePendingAudio() > 0, c.loudness);
    EXPECT_EQ (instance.lufsCalculator.truePeakDb.load() > -300.0, c.loudness);

    // No view runs the engines' threads here: a pass of the FFT side tells whether a block arrived.
    const auto arrived = [] (QfFftProcessor& engine) { return engine.runPass() == QfFftProcessor::PassResult::processed; };
    EXPECT_TRUE (arrived (instance.colourFftProcessor));
    EXPECT_TRUE (arrived (instance.sideChainFftProcessor));
    EXPECT_TRUE (arrived (instance.analyserFftProcessor));
    EXPECT_EQ (arrived (instance.rtaFftProcessor), c.rta);
}

INSTANTIATE_TEST_SUITE_P (AllModes, InstanceMeterFeed,
                          ::testing::Values (FeedCase { 0, false, false, false, false, false },
                                             FeedCase { 1, false, false, false, false, false },
                                             FeedCase { 2, true, false, false, false, false },
                                             FeedCase { 3, true, true, false, false, false },
                                             FeedCase { 4, true, false, true, false, false },
                                             FeedCase { 5, false, false, false, false, true },
                                             FeedCase { 6, true, false, false, true, false },
                                             FeedCase { 7, false, false, false, false, false },
                                             FeedCase { -1, false, false, false, false, false }));

TEST_F (InstanceAudio, TheOscilloscopeIsFedOnlyWhileEnabled)
{
    instance.oscProcessor.enabled = false;
    const int before = instance.oscProcessor.ring.getWriteIndex();
    playTone();
    EXPECT_EQ (instance.oscProcessor.ring.getWriteIndex(), before);
}

//==============================================================================
struct TempoCase
{
    double bpm;
    float releaseMs;
};

static std::ostream& operator<< (std::ostream& out, const TempoCase& c) { return out << c.bpm << " bpm"; }

class InstanceTempoTable : public InstanceAudio,
                           public ::testing::WithParamInterface<TempoCase>
{
};

TEST_P (InstanceTempoTable, SetsTheReleaseInOneHostGesture)
{
    HostEventLog host;
    registry.getHostParameter (release)->addListener (&host);
    setSetting (releaseSource, 2);
    instance.setPlayHead (&playHead);
    playHead.bpm = GetParam().bpm;

    playTone();
    playTone();

    EXPECT_EQ (registry.getParamValue (release), GetParam().releaseMs);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));
    registry.getHostParameter (release)->removeListener (&host);
}

INSTANTIATE_TEST_SUITE_P (Tempi, InstanceTempoTable,
                          ::testing::Values (TempoCase { 120.0, 500.0f }, TempoCase { 90.0, 667.0f },
                                             TempoCase { 120.9, 500.0f }, TempoCase { 29.0, 2000.0f },
                                             TempoCase { 0.5, 2000.0f }, TempoCase { 320.0, 188.0f }));

// A host takes its controller down right after releasing the plug-in: what the last blocks left for the message
// thread reaches the host inside the release call, not later from the plug-in's own message thread.
TEST_F (InstanceAudio, ReleasingHandsTheLastBlocksValuesOverAtOnce)
{
    HostEventLog host;
    registry.getHostParameter (release)->addListener (&host);
    setSetting (releaseSource, 2);
    instance.setPlayHead (&playHead);
    playHead.bpm = 120.0;

    juce::AudioBuffer<float> block (2, 512);
    tone.fill (block);
    play (block);
    ASSERT_TRUE (host.events.empty()) << "nothing delivered before the release";

    instance.releaseResources();
    EXPECT_EQ (registry.getParamValue (release), 500.0f);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));

    host.events.clear();
    instance.realtimeDrain.drainNow();
    EXPECT_TRUE (host.events.empty()) << "nothing left for the drain";
    registry.getHostParameter (release)->removeListener (&host);
}

// Some hosts activate and deactivate on their audio thread while their GUI thread, the message thread, is busy or
// even waits for that audio thread: neither call may wait for the message thread. What the last blocks left still
// reaches the registry and the host, once each, when the message thread runs again.
TEST_F (InstanceAudioConcurrency, ReleasingAndPreparingOnAnotherThreadNeverWaitForABusyMessageThread)
{
    HostEventLog host;
    registry.getHostParameter (release)->addListener (&host);
    RecordingListener heard;
    registry.addParamListener (&heard, inputGain, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (&heard, processorReadyToPlay, QfParamsManager::noInitialCallback);
    playingHostFollowedByTheRelease();
    deliverAfterBlocks (instance);
    heard.settings.clear();

    // The host's automation and the tempo's release wait in the instance's atomics.
    instance.getParameters()[inputGain]->setValue (0.75f);
    juce::AudioBuffer<float> block (2, 256);
    tone.fill (block);
    play (block);
    ASSERT_TRUE (host.events.empty());

    const auto released = callWhileMessageThreadBusy ([&] { instance.releaseResources(); });
    EXPECT_TRUE (released.returnedWhileBusy);
    EXPECT_LT (released.ms, 50.0);

    pumpMessages();
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));
    EXPECT_EQ (registry.getParamValue (release), 500.0f);
    ASSERT_EQ (heard.values.size(), 1u) << "the host's value reaches the registry once";
    EXPECT_NEAR (heard.values.front().value, registry.getParamValue (inputGain), 1e-6);
    EXPECT_EQ (heard.settings, (std::vector<std::pair<int, juce::var>> { { processorReadyToPlay, false } }));

    host.events.clear();
    deliverAfterBlocks (instance);
    EXPECT_TRUE (host.events.empty()) << "nothing left for the drain";

    const auto prepared = callWhileMessageThreadBusy ([&] { instance.prepareToPlay (96000.0, 1024); });
    EXPECT_TRUE (prepared.returnedWhileBusy);
    pumpMessages();
    EXPECT_EQ ((double) registry.getNonAutomatableParamValue (audioProcessorSampleRate), 96000.0);
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (processorReadyToPlay));

    registry.removeParamListener (&heard, inputGain);
    registry.removeNonAutomatableParamListener (&heard, processorReadyToPlay);
    registry.getHostParameter (release)->removeListener (&host);
}

// A host may disconnect right after it deactivates, and its disconnect waits for the message thread behind the
// messages already queued. So what the host's last values set off (a snapshot recall, the colour channels linked
// again) is finished inside the one message a release from another thread queues: a message queued after the
// release finds it all done, and nothing more follows.
TEST_F (InstanceAudioConcurrency, AReleaseFinishesWhatTheLastValuesSetOffInsideTheOneMessageItQueues)
{
    auto& params = instance.getParameters();
    params[msMatrixEngage]->setValue (1.0f);
    params[colorLinkMS]->setValue (0.0f);
    params[firstColorDriveCh1]->setValue (0.75f);
    deliverAfterBlocks (instance);
    registry.snapshots[5][outputGain] = 3.5f;
    ASSERT_NE (registry.getParamValue (firstColorDriveCh1), registry.getParamValue (firstColorDriveCh2));

    HostEventLog recalled, linked;
    params[outputGain]->addListener (&recalled);
    params[firstColorDriveCh2]->addListener (&linked);

    // The last block selects snapshot 6 and turns M/S off, which links the channels again.
    params[snapshot]->setValue (5.0f / 31.0f);
    params[msMatrixEngage]->setValue (0.0f);
    std::thread hostThread ([&] { instance.releaseResources(); });
    hostThread.join();

    struct Seen
    {
        float outputGain = 0.0f;
        std::vector<std::string> recalled, linked;
    };
    std::optional<Seen> atTheNextMessage;
    juce::MessageManager::callAsync ([&] { atTheNextMessage = Seen { registry.getParamValue (outputGain), recalled.events, linked.events }; });
    ASSERT_TRUE (pumpUntil ([&] { return atTheNextMessage.has_value(); }, hangGuardMs));

    EXPECT_EQ (registry.currentSnapshot, 5);
    EXPECT_EQ (atTheNextMessage->outputGain, 3.5f) << "the recall ran inside the release's message";
    EXPECT_EQ (atTheNextMessage->recalled, (std::vector<std::string> { "begin", "value", "end" }));
    EXPECT_FALSE (atTheNextMessage->linked.empty()) << "the linked edits ran inside the release's message";
    EXPECT_EQ (std::count (atTheNextMessage->linked.begin(), atTheNextMessage->linked.end(), "begin"),
               std::count (atTheNextMessage->linked.begin(), atTheNextMessage->linked.end(), "end"));

    pumpMessages();
    EXPECT_EQ (recalled.events, atTheNextMessage->recalled) << "nothing followed";
    EXPECT_EQ (linked.events, atTheNextMessage->linked) << "nothing followed";
    EXPECT_EQ (registry.getParamValue (firstColorDriveCh2), registry.getParamValue (firstColorDriveCh1));
    params[outputGain]->removeListener (&recalled);
    params[firstColorDriveCh2]->removeListener (&linked);
}

// Registry writes reach the host while it uses the plug-in: prepared and processing, or with the editor open. A
// deactivation or a stop of processing closes the link (a host takes the plug-in down right after either); what
// the host missed meanwhile reaches it, inside a gesture, once it uses the plug-in again, and a gesture it heard
// begin ends before the link closes, never twice and never without its begin.
TEST_F (InstanceAudio, RegistryWritesReachTheHostWhileItUsesThePluginAndWhatItMissedLater)
{
    HostEventLog host;
    instance.getParameters()[inputGain]->addListener (&host);
    const auto heard = [&] (std::function<void()> step)
    {
        host.events.clear();
        step();
        return host.events;
    };
    const auto write = [&] (float value) { return [this, value] { registry.applyWithGesture (inputGain, value); }; };
    using Events = std::vector<std::string>;
    const Events whole { "begin", "value", "end" };

    EXPECT_EQ (heard (write (1.0f)), whole) << "prepared and processing";

    EXPECT_EQ (heard ([&] { instance.releaseResources(); }), Events {});
    EXPECT_EQ (heard (write (2.0f)), Events {}) << "deactivated";
    EXPECT_EQ (registry.getParamValue (inputGain), 2.0f);
    EXPECT_EQ (heard ([&] { prepareInstance (instance, rate, 256); }), whole) << "what the host missed";
    EXPECT_FLOAT_EQ (instance.getParameters()[inputGain]->getValue(), registry.getHostParameter (inputGain)->getValue());

    EXPECT_EQ (heard ([&] { instance.reset(); }), Events {});
    EXPECT_EQ (heard (write (3.0f)), Events {}) << "processing stopped";
    juce::AudioBuffer<float> block (2, 256);
    tone.fill (block);
    EXPECT_EQ (heard ([&]
    {
        play (block);
        instance.realtimeDrain.drainNow();
    }), whole) << "processing again";

    // A gesture the host heard begin ends as the link closes; the registry's own end later is not heard again.
    registry.beginParamGesture (nullptr, inputGain);
    EXPECT_EQ (heard ([&] { registry.setParamValue (nullptr, inputGain, 4.0f); }), Events { "value" });
    EXPECT_EQ (heard ([&] { instance.releaseResources(); }), Events { "end" });
    EXPECT_EQ (heard ([&] { registry.endParamGesture (nullptr, inputGain); }), Events {});
    EXPECT_EQ (heard ([&] { prepareInstance (instance, rate, 256); }), Events {}) << "nothing missed";

    // One begun while the link is closed and still going as it opens begins then, and ends with the registry's.
    instance.releaseResources();
    registry.beginParamGesture (nullptr, inputGain);
    registry.setParamValue (nullptr, inputGain, 5.0f);
    EXPECT_EQ (heard ([&] { prepareInstance (instance, rate, 256); }), (Events { "begin", "value" }));
    EXPECT_EQ (heard ([&] { registry.endParamGesture (nullptr, inputGain); }), Events { "end" });

    // An open editor keeps the host listening while the plug-in is deactivated.
    instance.releaseResources();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    EXPECT_EQ (heard (write (6.0f)), whole) << "the editor is open";
    closeEditor (instance, editor);
    EXPECT_EQ (heard (write (7.0f)), Events {}) << "the editor closed";
    instance.getParameters()[inputGain]->removeListener (&host);
}

TEST_F (InstanceAudio, TheReleaseFollowsOnlyANewUsableTempoWhileSetToFollowTheHost)
{
    HostEventLog host;
    registry.getHostParameter (release)->addListener (&host);
    const auto releaseAfter = [&] (std::function<void()> change)
    {
        host.events.clear();
        change();
        playTone();
        return std::make_pair (host.gestures(), registry.getParamValue (release));
    };
    using Result = std::pair<int, float>;

    // Not following the host: the tempo is not looked at.
    instance.setPlayHead (&playHead);
    EXPECT_EQ (releaseAfter ([&] { playHead.bpm = 120.0; }), Result (0, 600.0f));

    setSetting (releaseSource, 2);
    instance.setPlayHead (nullptr);
    EXPECT_EQ (releaseAfter ([] {}), Result (0, 600.0f)) << "no play head";
    instance.setPlayHead (&playHead);
    EXPECT_EQ (releaseAfter ([&] { playHead.hasPosition = false; }), Result (0, 600.0f)) << "no position";
    EXPECT_EQ (releaseAfter ([&] { playHead.hasPosition = true; playHead.bpm.reset(); }), Result (0, 600.0f)) << "no tempo";

    EXPECT_EQ (releaseAfter ([&] { playHead.bpm = 120.0; }), Result (1, 500.0f));
    EXPECT_EQ (releaseAfter ([] {}), Result (0, 500.0f)) << "same tempo";
    EXPECT_EQ (releaseAfter ([&] { playHead.bpm = 120.7; }), Result (0, 500.0f)) << "same whole tempo";

    // Broken play heads count as none and leave the last tempo in place.
    for (auto broken : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(), 1.0e12, 1.0e300 })
        EXPECT_EQ (releaseAfter ([&] { playHead.bpm = broken; }), Result (0, 500.0f)) << broken << " bpm";
    EXPECT_EQ (releaseAfter ([&] { playHead.bpm = 120.0; }), Result (0, 500.0f)) << "back to the last tempo";

    EXPECT_EQ (releaseAfter ([&] { playHead.bpm = 90.0; }), Result (1, 667.0f));

    // Switched off and on again, the tempo already used writes nothing new.
    EXPECT_EQ (releaseAfter ([&] { setSetting (releaseSource, 0); playHead.bpm = 120.0; }), Result (0, 667.0f));
    EXPECT_EQ (releaseAfter ([&] { setSetting (releaseSource, 2); playHead.bpm = 90.0; }), Result (0, 667.0f));

    registry.getHostParameter (release)->removeListener (&host);
}

TEST (InstanceTempo, ReleaseForTempo)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto max = Varnel2PluginInstance::maxPlausibleBpm;

    const std::vector<std::pair<double, int>> table {
        { 120.0, 500 }, { 90.0, 667 }, { 120.9, 500 }, { 29.0, 2000 }, { 30.0, 2000 }, { 31.0, 1935 },
        { 320.0, 188 }, { 1.0, 2000 }, { 0.5, 2000 }, { 0.0, 2000 }, { -0.0, 2000 }, { max, 6 },
        { nan, -1 }, { inf, -1 }, { -inf, -1 }, { max + 1.0, -1 }, { 1.0e300, -1 }, { std::numeric_limits<double>::max(), -1 }
    };

    for (const auto& [bpm, expected] : table)
        EXPECT_EQ (Varnel2PluginInstance::releaseForTempo (bpm), expected) << bpm << " bpm";
}

//==============================================================================
TEST (InstanceTruePeak, OversamplingByRate)
{
    Varnel2PluginInstance instance;

    for (const auto& [sampleRate, factor] : { std::pair (44100.0, 4), std::pair (48000.0, 4), std::pair (32000.0, 4),
                                              std::pair (22050.0, 8), std::pair (88200.0, 2), std::pair (96000.0, 2),
                                              std::pair (176400.0, 1), std::pair (192000.0, 1), std::pair (48000.0, 4) })
    {
        instance.prepareToPlay (sampleRate, 256);
        EXPECT_EQ (instance.lufsCalculator.getTruePeakOversamplingFactor(), factor) << sampleRate;
    }
}

TEST_F (InstanceAudio, TheTruePeakFallsAQuarterDecibelPerQuieterBlock)
{
    instance.meterFeedMode = Feed::feedLoudness;

    // Five whole periods at full scale with the crests on samples, then silence, so the next block carries
    // no ringing of the oversampler from this one.
    juce::AudioBuffer<float> loud (2, 512);
    loud.clear();
    for (int i = 0; i < 240; ++i)
        for (int c = 0; c < 2; ++c)
            loud.setSample (c, i, (float) std::sin (juce::MathConstants<double>::twoPi * i / 48.0));
    play (loud);
    const auto held = instance.lufsCalculator.truePeakDb.load();
    EXPECT_NEAR (held, 0.0, 0.3);

    tone.gain = { 0.1f, 0.1f }; // -20 dBTP
    playTone();
    EXPECT_NEAR (instance.lufsCalculator.truePeakDb.load(), held - 0.25, 1.0e-9);

    for (int block = 2; block <= 40; ++block)
        playTone();
    EXPECT_NEAR (instance.lufsCalculator.truePeakDb.load(), held - 10.0, 1.0e-6);
    // The highest true peak beside the bar does not fall.
    EXPECT_EQ (instance.lufsCalculator.maxTruePeakDb.load(), held);

    // Outside the loudness page nothing is measured.
    instance.meterFeedMode = Feed::feedRms;
    play (loud);
    EXPECT_NEAR (instance.lufsCalculator.truePeakDb.load(), held - 10.0, 1.0e-6);
}

//==============================================================================
TEST_F (InstanceAudio, AutoPlayStartsAndPausesTheLoudnessMeasurementWithTheTransport)
{
    RecordingListener page;
    registry.addNonAutomatableParamListener (&page, windowMeterLufsPlay, QfParamsManager::noInitialCallback);
    const auto written = [&]
    {
        std::vector<int> values;
        for (const auto& [id, value] : page.settings)
            values.push_back ((int) value);
        page.settings.clear();
        return values;
    };
    using Values = std::vector<int>;

    ASSERT_TRUE ((bool) registry.getNonAutomatableParamValue (windowMeterLufsAutoPlay));
    instance.meterFeedMode = Feed::feedLoudness;
    instance.setPlayHead (&playHead);

    playTone();
    playTone();
    EXPECT_EQ (written(), Values {}) << "stopped from the start";

    playHead.playing = true;
    playTone();
    playTone();
    playTone();
    EXPECT_EQ (written(), Values { 1 });

    playHead.playing = false;
    playTone();
    playTone();
    EXPECT_EQ (written(), Values { 2 });
    playTone();
    EXPECT_EQ (written(), Values {}) << "stays stopped";

    // The page started the measurement by hand: the transport stopping pauses it.
    setSetting (windowMeterLufsPlay, 1);
    playTone();
    EXPECT_EQ (written(), (Values { 1, 2 }));

    // Not without a position, not outside the loudness page, not with auto-play off.
    instance.setPlayHead (nullptr);
    playTone();
    instance.setPlayHead (&playHead);
    playHead.playing = true;
    instance.meterFeedMode = Feed::feedRms;
    playTone();
    instance.meterFeedMode = Feed::feedLoudness;
    setSetting (windowMeterLufsAutoPlay, false);
    playTone();
    EXPECT_EQ (written(), Values {});

    setSetting (windowMeterLufsAutoPlay, true);
    playTone();
    EXPECT_EQ (written(), Values { 1 });

    registry.removeNonAutomatableParamListener (&page, windowMeterLufsPlay);
}

//==============================================================================
TEST_F (InstanceAudio, BypassPassesTheBlockAndFeedsNothing)
{
    everythingOn();

    for (int mode = Feed::feedNone; mode <= Feed::feedRta; ++mode)
    {
        SCOPED_TRACE ("feed mode " + std::to_string (mode));
        instance.meterFeedMode = mode;
        const int rms = instance.rmsProcessor.ring.getWriteIndex(), kmeter = instance.kmeterProcessor.ring.getWriteIndex(),
                  vscope = instance.vscopeProcessor.ring.getWriteIndex(), scope = instance.oscProcessor.ring.getWriteIndex();

        juce::AudioBuffer<float> block (2, 2048);
        tone.fill (block);
        const auto left = channelOf (block, 0), right = channelOf (block, 1);
        juce::MidiBuffer midi;
        instance.processBlockBypassed (block, midi);
        deliverAfterBlocks (instance);

        EXPECT_EQ (channelOf (block, 0), left);
        EXPECT_EQ (channelOf (block, 1), right);
        EXPECT_EQ (instance.rmsProcessor.ring.getWriteIndex(), rms);
        EXPECT_EQ (instance.kmeterProcessor.ring.getWriteIndex(), kmeter);
        EXPECT_EQ (instance.vscopeProcessor.ring.getWriteIndex(), vscope);
        EXPECT_EQ (instance.oscProcessor.ring.getWriteIndex(), scope);
        EXPECT_EQ (instance.lufsCalculator.measurePendingAudio(), 0);
        EXPECT_EQ (instance.lufsCalculator.truePeakDb.load(), -300.0);

        for (auto* engine : spectrumEnginesOf (instance))
            EXPECT_EQ (engine->runPass(), QfFftProcessor::PassResult::waitingForData);
    }

    EXPECT_EQ (registry.getParamValue (release), 600.0f) << "no release derived in bypass";
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (windowMeterLufsPlay), 0) << "no auto-play in bypass";
}

TEST (InstanceBypass, ClearsTheOutputsThatHaveNoInput)
{
    Varnel2PluginInstance instance;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (instance.setBusesLayout (layout));
    prepareInstance (instance, rate, 64);

    juce::AudioBuffer<float> block (2, 64);
    StereoTone { rate }.fill (block);
    const auto input = channelOf (block, 0);
    juce::MidiBuffer midi;
    instance.processBlockBypassed (block, midi);

    EXPECT_EQ (channelOf (block, 0), input);
    EXPECT_EQ (channelOf (block, 1), std::vector<float> (64, 0.0f));
}

//==============================================================================
TEST (InstancePreparation, PublishesTheSampleRateAndTheReadyState)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    pumpMessages();
    const auto state = [&]
    {
        deliverAfterBlocks (instance);
        return std::make_pair ((double) registry.getNonAutomatableParamValue (audioProcessorSampleRate),
                               (bool) registry.getNonAutomatableParamValue (processorReadyToPlay));
    };
    using State = std::pair<double, bool>;

    EXPECT_EQ (state(), State (44100.0, false));
    instance.prepareToPlay (96000.0, 256);
    EXPECT_EQ (state(), State (96000.0, true));
    instance.releaseResources();
    EXPECT_EQ (state(), State (96000.0, false));
    instance.prepareToPlay (22050.0, 4096);
    EXPECT_EQ (state(), State (22050.0, true));
    instance.releaseResources();
    EXPECT_EQ (state(), State (22050.0, false));
}

TEST_F (InstanceAudio, BlocksLargerThanPreparedArePlayedWhole)
{
    prepareInstance (instance, rate, 64);
    everythingOn();

    for (int mode = Feed::feedNone; mode <= Feed::feedRta; ++mode)
    {
        SCOPED_TRACE ("feed mode " + std::to_string (mode));
        instance.meterFeedMode = mode;

        for (int size : { 65, 4096, 3 * 4096 + 7 })
        {
            juce::AudioBuffer<float> block (2, size);
            tone.fill (block);
            std::vector<float> expected;
            for (int i = 0; i < size; ++i)
                expected.push_back ((block.getSample (0, i) + block.getSample (1, i)) * 0.5f);

            play (block);
            EXPECT_EQ (channelOf (block, 0), expected) << size << " samples";
            EXPECT_EQ (channelOf (block, 1), expected) << size << " samples";
        }
    }

    // The loudness page measured them: the mid of two half-scale tones peaks below half scale.
    EXPECT_LT (instance.lufsCalculator.truePeakDb.load(), -5.0);
    EXPECT_GT (instance.lufsCalculator.truePeakDb.load(), -20.0);
    deliverAfterBlocks (instance);
    EXPECT_EQ (registry.getParamValue (release), 500.0f);
}

//==============================================================================
TEST_F (InstanceAudioConcurrency, SettingsChangeWhileTheAudioThreadPlays)
{
    playingHostFollowedByTheRelease();
    instance.oscProcessor.enabled = true;

    // Views running the analyser's and the RTA's threads, and the loudness page's worker.
    SpectrumView analyser (instance.analyserFftProcessor), rta (instance.rtaFftProcessor);
    instance.lufsCalculator.startThread();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        while (! stop.load())
        {
            tone.fill (block);
            play (block);
            ++blocks;
        }
    });

    // The message thread changes what the callback reads, switches the engines it feeds and shows their frames.
    juce::Random random (11);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (1000 * juce::jmin (stressSeconds (2), 20));
    for (int step = 0; juce::Time::getMillisecondCounter() < end || blocks.load() < 200; ++step)
    {
        switch (step % 7)
        {
            case 0: setSetting (auditionId, random.nextInt (9)); break;
            case 1: instance.meterFeedMode = random.nextInt (7); break;
            case 2: registry.setParamValue (nullptr, engage, random.nextBool() ? 1.0f : 0.0f); break;
            case 3: setSetting (contentView, random.nextInt (3)); break;
            case 4: setSetting (windowMeterLufsAutoPlay, random.nextBool()); break;
            case 5: setSetting (releaseSource, random.nextBool() ? 2 : 0); break;
            default: setSetting (windowMeterLufsPlay, random.nextInt (3)); break;
        }

        analyser.pull();
        rta.pull();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    audio.join();
    instance.setPlayHead (nullptr);
    deliverAfterBlocks (instance);
    EXPECT_GE (blocks.load(), 200);

    // Once the audio has stopped, what the callback reads is what the message thread last set.
    EXPECT_EQ (instance.channelAudition.auditionId.load(), (int) registry.getNonAutomatableParamValue (auditionId));
    EXPECT_EQ (instance.releaseFollowsHostTempo.load(), (int) registry.getNonAutomatableParamValue (releaseSource) == 2);
    EXPECT_EQ (instance.lufsAutoPlay.load(), (bool) registry.getNonAutomatableParamValue (windowMeterLufsAutoPlay));
    EXPECT_EQ (instance.lufsPlayState.load(), (int) registry.getNonAutomatableParamValue (windowMeterLufsPlay));
    if (instance.releaseFollowsHostTempo.load())
    {
        EXPECT_EQ (registry.getParamValue (release), 500.0f) << "the 120 bpm release";
    }
}

// A host restores a project while its audio thread plays, the engines' threads run and the host automates.
// Nothing here is hidden from the race checker.
TEST_F (InstanceAudioConcurrency, RestoreWhilePlaying)
{
    playingHostFollowedByTheRelease();
    SpectrumView analyser (instance.analyserFftProcessor), rta (instance.rtaFftProcessor);
    instance.lufsCalculator.startThread();

    // Two saved states that differ in every control the host does not automate here.
    std::array<juce::MemoryBlock, 2> states;
    for (size_t i = 0; i < states.size(); ++i)
    {
        Varnel2PluginInstance source;
        auto& other = source.varnelParamsManager;
        for (int id = 1; id < numAutomatableParams; ++id)
            if (id != inputGain)
            {
                const auto range = Varnel2ParamsManager::getRangeForId (id);
                other.setParamValue (nullptr, id, (float) range.snapToLegalValue (range.convertFrom0to1 (i == 0 ? 0.2 : 0.8)));
            }
        source.getStateInformation (states[i]);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<float> lastHostGain { 0.0f };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::Random random (3);
        auto* gain = instance.getParameters()[inputGain];
        while (! stop.load())
        {
            const auto value = random.nextFloat();
            gain->setValue (value);
            lastHostGain = value;
            instance.meterFeedMode = (blocks.load() / 50) % 2 == 0 ? (int) Feed::feedLoudness : (int) Feed::feedRta;
            tone.fill (block);
            play (block);
            ++blocks;
        }
    });

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (1000 * juce::jmin (stressSeconds (2), 20));
    size_t restored = 0;
    for (int round = 0; juce::Time::getMillisecondCounter() < end || blocks.load() < 200; ++round)
    {
        restored = (size_t) round % states.size();
        instance.setStateInformation (states[restored].getData(), (int) states[restored].getSize());
        juce::MemoryBlock saved;
        instance.getStateInformation (saved);
        analyser.pull();
        rta.pull();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    stop = true;
    audio.join();
    EXPECT_GE (blocks.load(), 200);

    // The host's next value, after the last restore, goes through as well.
    auto* gain = dynamic_cast<QfDawParameter*> (instance.getParameters()[inputGain]);
    gain->setValue (lastHostGain.load() < 0.5f ? 0.75f : 0.25f);
    const auto hostGain = gain->getValue();
    playTone (256);
    instance.setPlayHead (nullptr);

    // The last restore holds for every control the host left alone (RELEASE included: the tempo did not
    // change after the first block), and the host's last value for the one it automates.
    Varnel2PluginInstance expected;
    expected.setStateInformation (states[restored].getData(), (int) states[restored].getSize());
    pumpMessages();
    for (int id = 1; id < numAutomatableParams; ++id)
    {
        if (id == inputGain)
            continue;
        EXPECT_EQ (registry.getParamValue (id), expected.varnelParamsManager.getParamValue (id)) << paramName[id];
    }

    EXPECT_FLOAT_EQ (registry.getParamValue (inputGain), (float) gain->getRange().convertFrom0to1 ((double) hostGain));
}
