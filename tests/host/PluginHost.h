#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include "support/StressTime.h"

#include <random>
#include <thread>

// Loads the freshly built bundle through the framework's own VST3 hosting, as a DAW would.
class PluginHost
{
public:
    static juce::String bundlePath() { return QF_TEST_VST3_BUNDLE; }

    PluginHost()
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, juce::File (bundlePath()).getFullPathName());
        for (auto* d : found)
            types.push_back (*d);
    }

    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 48000.0, int blockSize = 512)
    {
        if (types.empty())
            return {};

        juce::String error;
        auto instance = format.createInstanceFromDescription (types.front(), sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::VST3PluginFormat format;
    std::vector<juce::PluginDescription> types;
};

// A host's audio thread: a few random parameter values, then a block, over and over until stopped.
class HostAudioThread
{
public:
    // The values go to random ids among `automated` (by default every control but the snapshot selector).
    HostAudioThread (juce::AudioPluginInstance& pluginToRun, int valuesPerBlock, unsigned seed, int blockSize,
                     std::vector<int> automatedIds = defaultIds())
        : plugin (pluginToRun),
          automated (std::move (automatedIds)),
          thread ([this, valuesPerBlock, seed, blockSize] { run (valuesPerBlock, seed, blockSize); })
    {
    }

    static std::vector<int> defaultIds()
    {
        std::vector<int> ids;
        for (int id = 1; id < 40; ++id)
            ids.push_back (id);
        return ids;
    }

    // After stop(): the last normalised value the thread wrote to each id, or -1 for none.
    float lastValueOf (int id) const { return lastValues[(size_t) id]; }

    ~HostAudioThread() { stop(); }

    // Joins the thread; the number of blocks it ran.
    int stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        return blocks.load();
    }

    int blocksSoFar() const { return blocks.load(); }

private:
    void run (int valuesPerBlock, unsigned seed, int blockSize)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (0.0f, 1.0f);
        std::uniform_int_distribution<size_t> which (0, automated.size() - 1);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto& params = plugin.getParameters();

        while (! stopping.load())
        {
            for (int i = 0; i < valuesPerBlock; ++i)
            {
                const auto id = automated[which (random)];
                lastValues[(size_t) id] = value (random);
                params[id]->setValue (lastValues[(size_t) id]);
            }
            buffer.clear();
            plugin.processBlock (buffer, midi);
            ++blocks;
        }
    }

    juce::AudioPluginInstance& plugin;
    const std::vector<int> automated;
    std::array<float, 40> lastValues = [] { std::array<float, 40> a; a.fill (-1.0f); return a; }();
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

inline int countProcessThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}


// What the plug-in itself holds, read through its saved state rather than the hosting side's cached copies.
// The host keeps the plug-in's own bytes inside an envelope of its own, under "IComponent".
inline juce::MemoryBlock pluginStateIn (const juce::MemoryBlock& hostBlob)
{
    juce::MemoryBlock state;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            state.fromBase64Encoding (component->getAllSubText());
    return state;
}

inline juce::MemoryBlock saveOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock blob;
    plugin.getStateInformation (blob);
    return blob;
}

inline juce::ValueTree treeIn (const juce::MemoryBlock& hostBlob)
{
    const auto state = pluginStateIn (hostBlob);
    return juce::ValueTree::readFromData (state.getData(), state.getSize());
}

// A control's plain value in the selected snapshot's row of a saved tree, which is the plug-in's live value.
inline double liveValueIn (const juce::ValueTree& saved, int id)
{
    const auto row = (int) saved.getChild (0).getChild (0)["VALUE"];
    return (double) saved.getChild (row).getChild (id)["VALUE"];
}

// The plug-in's own value of a control, as it would save it now.
inline double pluginValueOf (juce::AudioPluginInstance& plugin, int id)
{
    return liveValueIn (treeIn (saveOf (plugin)), id);
}
