#include "HostSession.h"
#include "support/MessagePump.h"

namespace
{
constexpr int releaseIndex = 9;

// Noise blocks through the hosted plug-in, each of which must come back as it went in (audition is off).
void processNoise (juce::AudioPluginInstance& plugin, std::mt19937& random, int blockSize, bool bypassed,
                   int numBlocks = 1, HostTransport* transport = nullptr)
{
    juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < numBlocks; ++block)
    {
        fillWithNoise (input, random);
        buffer.makeCopyOf (input, true);

        if (bypassed)
            plugin.processBlockBypassed (buffer, midi);
        else
            plugin.processBlock (buffer, midi);

        if (transport != nullptr)
            transport->advance (blockSize);

        ASSERT_TRUE (sameSamples (buffer, input)) << (bypassed ? "bypassed " : "") << "block " << block << " of " << blockSize;
    }
}
} // namespace

// Audition is off: whatever the engines are fed, the host's signal leaves the plug-in untouched, at every rate a
// studio uses and at every block size up to the largest, with the plug-in prepared for that block size.
TEST (AudioHost, NoisePassesBitExactAtEveryRateAndBlockSize)
{
    PluginHost host;
    const std::vector<int> blockSizes { 1, 2, 3, 4, 5, 7, 8, 16, 31, 32, 33, 63, 64, 65, 100, 127, 128, 256,
                                        441, 480, 511, 512, 513, 1000, 1024, 2047, 2048, 3000, 4095, 4096 };
    std::mt19937 random (20261212);

    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto plugin = host.create (rate, blockSizes.front());
        ASSERT_NE (plugin, nullptr);

        // Twice: with the meters window closed, then on the loudness page, whose path up-samples and K-weights
        // copies of the block (the page takes effect on the plug-in's message thread during the second pass).
        for (bool loudnessPage : { false, true })
        {
            if (loudnessPage)
                restoreSettings (*plugin, { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 1 } });

            for (int size : blockSizes)
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, block " + juce::String (size) + (loudnessPage ? ", loudness page" : ""));
                plugin->prepareToPlay (rate, size);

                // At least two blocks and 4096 samples, so the engines' own block boundaries are crossed.
                ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, size, false, std::max (2, (4096 + size - 1) / size)));

                plugin->releaseResources();
            }
        }
    }
}

// The framework's bypass: through the host's own bypass parameter and through the hosted processBlockBypassed.
TEST (AudioHost, FrameworkBypassPassesBitExact)
{
    PluginHost host;
    auto plugin = host.create (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    std::mt19937 random (7);

    for (int size : { 1, 64, 511, 512 })
    {
        SCOPED_TRACE (size);
        plugin->prepareToPlay (48000.0, size);

        bypass->setValue (1.0f);
        ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, size, false, 8));
        bypass->setValue (0.0f);

        ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, size, true, 8));
        ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, size, false, 8));

        plugin->releaseResources();
    }
}

// With the release source set to the host's tempo, the host's transport sets RELEASE, which the host sees as an
// edit of its own parameter: once per new whole tempo, never while bypassed.
TEST (AudioHost, ReleaseFollowsTheHostsTempoAsAnEditTheHostSees)
{
    PluginHost host;
    auto plugin = host.create (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    auto& release = *plugin->getParameters()[releaseIndex];
    ASSERT_EQ (release.getName (100), "RELEASE");
    ASSERT_EQ (release.getCurrentValueAsText(), "600.00");

    HostTransport transport;
    transport.bpm = 120.0;
    transport.playing = true;
    plugin->setPlayHead (&transport);
    plugin->prepareToPlay (48000.0, 256);

    EditLog edits (release);
    restoreSettings (*plugin, { { "RELEASE SOURCE", 2 } });

    std::mt19937 random (3);
    const auto runUntilEdits = [&] (int ends, bool bypassed)
    {
        return pumpUntil ([&]
                          {
                              processNoise (*plugin, random, 256, bypassed, 1, &transport);
                              return edits.count ('e') >= ends;
                          },
                          hangGuardMs);
    };

    // The restore reaches the plug-in's message thread some blocks later; the first block after it writes.
    ASSERT_TRUE (runUntilEdits (1, false)) << "no edit of RELEASE at 120 bpm; edits seen: " << edits.kinds();
    EXPECT_EQ (edits.kinds(), "bpe");
    EXPECT_EQ (edits.performedTexts(), std::vector<juce::String> { "500.00" });
    EXPECT_EQ (release.getCurrentValueAsText(), "500.00");

    // A tempo met while bypassed is not used, and the same whole tempo writes nothing. The plug-in delivers its
    // writes in order, so a wrong write would show up ahead of the next tempo's, checked below: no pause needed.
    transport.bpm = 60.0;
    ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, 256, true, 20, &transport));
    transport.bpm = 120.9;
    ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, 256, false, 20, &transport));

    transport.bpm = 90.0;
    ASSERT_TRUE (runUntilEdits (2, false)) << "no edit of RELEASE at 90 bpm; edits seen: " << edits.kinds();
    EXPECT_EQ (edits.kinds(), "bpebpe") << "a write for a bypassed block or for the same whole tempo";
    EXPECT_EQ (edits.performedTexts(), (std::vector<juce::String> { "500.00", "667.00" }));
    EXPECT_EQ (release.getCurrentValueAsText(), "667.00");

    plugin->releaseResources();
    plugin->setPlayHead (nullptr);
}

// A DAW opening and closing projects: instances made, run with every meter feed the settings can select and the
// release following the tempo, then destroyed while their hand-offs may still be in flight.
TEST (AudioHost, FiftyLifeCyclesThenTwoInstancesSideBySide)
{
    PluginHost host;
    std::mt19937 random (50);

    // A window type and the source that makes it fed by software (the meter page is chosen by the settings).
    const std::vector<SettingValues> meterSettings {
        { { "WINDOW METER OPENED", false } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 1 }, { "WINDOW METER LUFS AUTO PLAY", true } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 2 }, { "WINDOW METER SOURCE VU", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 6 }, { "WINDOW METER SOURCE HD", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 7 }, { "WINDOW METER SOURCE HD", 2 } },
        { { "WINDOW METER OPENED", true }, { "WINDOW METER TYPE", 8 } },
    };
    const std::vector<std::pair<double, int>> setups { { 44100.0, 1 }, { 48000.0, 64 }, { 96000.0, 511 },
                                                       { 192000.0, 4096 }, { 48000.0, 512 } };

    for (int cycle = 0; cycle < 50; ++cycle)
    {
        SCOPED_TRACE (cycle);
        const auto [rate, size] = setups[(size_t) cycle % setups.size()];
        HostTransport transport;
        transport.bpm = 100.0 + cycle;
        transport.playing = cycle % 2 == 0;

        auto plugin = host.create (rate, size);
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&transport);
        auto settings = meterSettings[(size_t) cycle % meterSettings.size()];
        settings.push_back ({ "RELEASE SOURCE", 2 });
        restoreSettings (*plugin, settings);
        plugin->prepareToPlay (rate, size);

        for (int i = 0; i < 16; ++i)
        {
            ASSERT_NO_FATAL_FAILURE (processNoise (*plugin, random, size, false, 1, &transport));
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }

        plugin->releaseResources();
        plugin->setPlayHead (nullptr);
    }

    // Two instances at once, each on its own audio thread; the first goes while the second still plays.
    auto first = host.create (48000.0, 128);
    auto second = host.create (48000.0, 128);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    restoreSettings (*first, meterSettings[1]);
    restoreSettings (*second, meterSettings[3]);
    first->prepareToPlay (48000.0, 128);
    second->prepareToPlay (48000.0, 128);
    {
        HostAudioThread firstAudio (*first, 1, 1, 128), secondAudio (*second, 1, 2, 128);
        const auto bothPlayed = [&] { return firstAudio.blocksSoFar() > 100 && secondAudio.blocksSoFar() > 100; };
        ASSERT_TRUE (pumpUntil (bothPlayed, hangGuardMs))
            << "blocks played: " << firstAudio.blocksSoFar() << " and " << secondAudio.blocksSoFar();
        firstAudio.stop();
        first->releaseResources();
        first.reset();
        const auto played = secondAudio.blocksSoFar();
        ASSERT_TRUE (pumpUntil ([&] { return secondAudio.blocksSoFar() > played + 100; }, hangGuardMs))
            << "the second instance stopped playing after the first went";
        secondAudio.stop();
    }

    ASSERT_NO_FATAL_FAILURE (processNoise (*second, random, 128, false, 16));
    second->releaseResources();
    second.reset();
    pumpMessages();
}
