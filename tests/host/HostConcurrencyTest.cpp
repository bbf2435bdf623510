#include "PluginHost.h"

// A host thread writes parameter values and runs the audio callback, which hands the values to the plug-in,
// while the plug-in's message thread delivers them to its registry.
TEST (HostConcurrency, ParameterTraffic)
{
    PluginHost host;
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);

    const auto seconds = stressSeconds (2);
    HostAudioThread audio (*plugin, 4, 7, 128);

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        // The host's own message thread meanwhile reads texts, as a DAW's generic editor would.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        for (int id = 0; id < 40; ++id)
            plugin->getParameters()[id]->getCurrentValueAsText();
    }

    const auto blocks = audio.stop();
    plugin->releaseResources();
    EXPECT_GT (blocks, 0);
}
