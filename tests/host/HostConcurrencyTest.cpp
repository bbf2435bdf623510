#include "PluginHost.h"

#include <random>

// A host thread writes parameter values and runs the audio callback, which hands the values to the plug-in,
// while the plug-in's message thread delivers them to its registry.
TEST (HostConcurrency, ParameterTraffic)
{
    PluginHost host;
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);

    const auto seconds = stressSeconds (2);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::uniform_int_distribution<int> which (1, 39);
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        const auto& params = plugin->getParameters();

        while (! stop.load())
        {
            for (int i = 0; i < 4; ++i)
                params[which (random)]->setValue (value (random));
            buffer.clear();
            plugin->processBlock (buffer, midi);
            ++blocks;
        }
    });

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        // The host's own message thread meanwhile reads texts, as a DAW's generic editor would.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        for (int id = 0; id < 40; ++id)
            plugin->getParameters()[id]->getCurrentValueAsText();
    }

    stop = true;
    audio.join();
    plugin->releaseResources();
    EXPECT_GT (blocks.load(), 0);
}
