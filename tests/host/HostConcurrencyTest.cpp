#include "PluginHost.h"

// A host thread writes parameter values and runs the audio callback, which hands the values to the plug-in,
// while the plug-in's message thread delivers them to its registry.
TEST (HostConcurrency, ParameterTraffic)
{
    PluginHost host;
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);

    // Continuous controls that no linker moves: each must end at the host's last value.
    const std::vector<int> automated { 5, 6, 7, 8, 9, 12, 14, 17, 18 };
    const auto seconds = stressSeconds (2);
    HostAudioThread audio (*plugin, 4, 7, 128, automated);

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        // The host's own message thread meanwhile reads texts, as a DAW's generic editor would.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        for (int id = 0; id < 40; ++id)
            plugin->getParameters()[id]->getCurrentValueAsText();
    }

    const auto blocks = audio.stop();
    EXPECT_GT (blocks, 0);

    // Stopped and drained (a save delivers what waits): the plug-in holds the host's last write of each.
    const auto saved = treeIn (saveOf (*plugin));
    for (const auto id : automated)
    {
        auto* parameter = plugin->getParameters()[id];
        SCOPED_TRACE (parameter->getName (100));
        ASSERT_GE (audio.lastValueOf (id), 0.0f);
        EXPECT_NEAR (parameter->getValueForText (juce::String (liveValueIn (saved, id), 6)), audio.lastValueOf (id), 1e-4);
    }
    plugin->releaseResources();
}
