#pragma once

#include "PluginHost.h"

#include <mutex>

// What a DAW gives a hosted plug-in besides audio: its transport, its settings through a saved state, and what
// it hears back as edits.

// The host's transport, read by the hosted plug-in on the audio thread; a tempo of 0 is a transport without one.
class HostTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setTimeInSamples (samples.load());
        position.setIsPlaying (playing.load());
        if (const auto tempo = bpm.load(); tempo > 0.0)
            position.setBpm (tempo);
        return position;
    }

    void advance (int numSamples) { samples += numSamples; }

    std::atomic<double> bpm { 0.0 };
    std::atomic<bool> playing { false };
    std::atomic<juce::int64> samples { 0 };
};

using SettingValues = std::vector<std::pair<juce::String, juce::var>>;

// The host's saved blob with some of the plug-in's settings replaced. The settings are not host parameters: a
// host reaches them only by restoring a state, so that is how the tests set them. The framework's envelope
// and the bytes it keeps behind the plug-in's tree stay as they were.
inline juce::MemoryBlock withSettings (const juce::MemoryBlock& hostBlob, const SettingValues& settings)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
    auto* component = xml != nullptr ? xml->getChildByName ("IComponent") : nullptr;
    if (component == nullptr)
    {
        ADD_FAILURE() << "the host's blob holds no plug-in state";
        return hostBlob;
    }

    juce::MemoryBlock pluginBytes;
    pluginBytes.fromBase64Encoding (component->getAllSubText());
    juce::MemoryInputStream in (pluginBytes, false);
    auto tree = juce::ValueTree::readFromStream (in);
    const auto treeSize = (size_t) in.getPosition();

    auto rows = tree.getChildWithName ("SETTINGS");
    for (const auto& [name, value] : settings)
    {
        auto row = rows.getChildWithProperty ("NAME", name);
        EXPECT_TRUE (row.isValid()) << name;
        row.setProperty ("VALUE", value, nullptr);
    }

    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    out.write (pluginBytes.begin() + treeSize, pluginBytes.getSize() - treeSize);

    component->deleteAllTextElements();
    component->addTextElement (out.getMemoryBlock().toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}

// Saves the plug-in's state and restores it with the settings replaced; they take effect on the plug-in's own
// message thread some time later.
inline void restoreSettings (juce::AudioPluginInstance& plugin, const SettingValues& settings)
{
    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    const auto blob = withSettings (saved, settings);
    plugin.setStateInformation (blob.getData(), (int) blob.getSize());
}

// The edits of one host parameter as the host sees them: its gestures and the values performed inside them. A value outside a gesture is the framework refreshing its copy (after a restore, for
// one), not an edit, and is left out. The plug-in reports edits on whatever thread runs its message loop, hence
// the lock.
class EditLog : public juce::AudioProcessorParameter::Listener
{
public:
    explicit EditLog (juce::AudioProcessorParameter& parameterToWatch) : parameter (parameterToWatch)
    {
        parameter.addListener (this);
    }

    ~EditLog() override { parameter.removeListener (this); }

    // 'b' begin, 'p' perform, 'e' end, in order.
    std::string kinds() const
    {
        const std::scoped_lock lock (mutex);
        return kindLog;
    }

    // Call on the host's message thread: the host's text conversion locks it.
    std::vector<juce::String> performedTexts() const
    {
        std::vector<juce::String> texts;
        for (auto value : performedValues())
            texts.push_back (parameter.getText (value, 100));
        return texts;
    }

    std::vector<float> performedValues() const
    {
        const std::scoped_lock lock (mutex);
        return values;
    }

    int count (char kind) const
    {
        const auto all = kinds();
        return (int) std::count (all.begin(), all.end(), kind);
    }

private:
    // No text here: this runs on the plug-in's message thread, which must not wait for the host's.
    void parameterValueChanged (int, float value) override
    {
        const std::scoped_lock lock (mutex);
        if (! inGesture)
            return;
        kindLog += 'p';
        values.push_back (value);
    }

    void parameterGestureChanged (int, bool starting) override
    {
        const std::scoped_lock lock (mutex);
        inGesture = starting;
        kindLog += starting ? 'b' : 'e';
    }

    juce::AudioProcessorParameter& parameter;
    mutable std::mutex mutex;
    bool inGesture = false;
    std::string kindLog;
    std::vector<float> values;
};

inline void fillWithNoise (juce::AudioBuffer<float>& buffer, std::mt19937& random)
{
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, sample (random));
}

// Every sample the same bits, or where the first one differs.
inline ::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure() << "the block changed its shape";

    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (std::memcmp (actual.getReadPointer (ch, i), expected.getReadPointer (ch, i), sizeof (float)) != 0)
                return ::testing::AssertionFailure() << "channel " << ch << " sample " << i << ": "
                                                     << actual.getSample (ch, i) << " instead of " << expected.getSample (ch, i);
    return ::testing::AssertionSuccess();
}
