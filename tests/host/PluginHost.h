#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>
#include "support/StressTime.h"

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

inline int countProcessThreads()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

