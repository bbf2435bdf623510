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
    HostAudioThread (juce::AudioPluginInstance& pluginToRun, int valuesPerBlock, unsigned seed, int blockSize)
        : plugin (pluginToRun),
          thread ([this, valuesPerBlock, seed, blockSize] { run (valuesPerBlock, seed, blockSize); })
    {
    }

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
        std::uniform_int_distribution<int> which (1, 39);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto& params = plugin.getParameters();

        while (! stopping.load())
        {
            for (int i = 0; i < valuesPerBlock; ++i)
                params[which (random)]->setValue (value (random));
            buffer.clear();
            plugin.processBlock (buffer, midi);
            ++blocks;
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stopping { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

inline int countProcessThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

