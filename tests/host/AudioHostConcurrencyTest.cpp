#include "HostSession.h"
#include "support/MessagePump.h"

namespace
{
// A host's audio thread with a running transport: noise blocks, now and then bypassed, with tempo and play
// state changing every few blocks. Every block must leave the plug-in as it came (audition stays off).
class TransportAudioThread
{
public:
    TransportAudioThread (juce::AudioPluginInstance& pluginToRun, HostTransport& transportToRun, int blockSize)
        : plugin (pluginToRun),
          transport (transportToRun),
          thread ([this, blockSize] { run (blockSize); })
    {
    }

    ~TransportAudioThread() { stop(); }

    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 }, changedBlocks { 0 };

private:
    void run (int blockSize)
    {
        static constexpr double tempos[] { 120.0, 90.0, 120.9, 29.0, 0.0, 60.0, 174.0 };
        std::mt19937 random (99);
        juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; ! stopping.load(); ++block)
        {
            if (block % 16 == 0)
            {
                transport.bpm = tempos[(size_t) (block / 16) % std::size (tempos)];
                transport.playing = (block / 48) % 2 == 0;
            }

            fillWithNoise (input, random);
            buffer.makeCopyOf (input, true);
            if (block % 7 == 6)
                plugin.processBlockBypassed (buffer, midi);
            else
                plugin.processBlock (buffer, midi);
            transport.advance (blockSize);

            if (! sameSamples (buffer, input))
                ++changedBlocks;
            ++blocks;
        }
    }

    juce::AudioPluginInstance& plugin;
    HostTransport& transport;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
} // namespace

// The host's message thread restores states that switch the meter feed (each software-fed page, the unit-fed one,
// the window closed), the tempo-synced release and the loudness auto-play, saves states and reads texts, while
// its audio thread runs the transport and the plug-in's own message thread applies the settings and reports
// RELEASE edits back to the host.
TEST (AudioHostConcurrency, TransportMeterFeedsAndTempoWhileTheHostRestoresSettings)
{
    PluginHost host;
    auto plugin = host.create (48000.0, 256);
    ASSERT_NE (plugin, nullptr);

    HostTransport transport;
    plugin->setPlayHead (&transport);
    plugin->prepareToPlay (48000.0, 256);
    EditLog releaseEdits (*plugin->getParameters()[9]);

    const std::vector<SettingValues> feeds {
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 1 }, { "WINDOW METER LUFS AUTO PLAY", true } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 3 }, { "WINDOW METER SOURCE VU", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 6 }, { "WINDOW METER SOURCE HD", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 8 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 7 }, { "WINDOW METER SOURCE HD", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 1 }, { "WINDOW METER LUFS AUTO PLAY", false } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 0 } },
        { { "WINDOW METER OPENED", false } },
    };

    const auto seconds = stressSeconds (2);
    TransportAudioThread audio (*plugin, transport, 256);

    // For the time given, and at least until every feed has been met with both release sources.
    const int restoresWanted = 2 * (int) feeds.size();
    int restores = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end || restores < restoresWanted)
    {
        auto settings = feeds[(size_t) restores % feeds.size()];
        settings.push_back ({ "RELEASE SOURCE", ((size_t) restores / feeds.size()) % 2 == 0 ? 2 : 0 });
        restoreSettings (*plugin, settings);
        ++restores;

        for (int id = 0; id < 40; ++id)
            plugin->getParameters()[id]->getCurrentValueAsText();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    audio.stop();
    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
    pumpMessages();

    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (audio.changedBlocks.load(), 0) << "blocks the plug-in changed with audition off";
    EXPECT_GT (releaseEdits.count ('e'), 0) << "no tempo reached RELEASE";
}
