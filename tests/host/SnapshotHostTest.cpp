#include "PluginHost.h"
#include "support/MessagePump.h"

#include <mutex>

namespace
{
// The plug-in reports its edits on whatever thread runs its message loop: record them under a lock.
struct EditRecorder : juce::AudioProcessorParameter::Listener
{
    struct Edit
    {
        int index;
        char kind; // 'b' begin, 'p' perform, 'e' end
    };

    void parameterValueChanged (int index, float) override { add (index, 'p'); }
    void parameterGestureChanged (int index, bool starting) override { add (index, starting ? 'b' : 'e'); }

    void add (int index, char kind)
    {
        const std::scoped_lock lock (mutex);
        edits.push_back ({ index, kind });
    }

    std::vector<Edit> take()
    {
        const std::scoped_lock lock (mutex);
        return std::exchange (edits, {});
    }

    // The kinds seen for one parameter, in order.
    static std::string kindsFor (const std::vector<Edit>& edits, int index)
    {
        std::string kinds;
        for (const auto& e : edits)
            if (e.index == index)
                kinds += e.kind;
        return kinds;
    }

    std::mutex mutex;
    std::vector<Edit> edits;
};

juce::File settingsFileUnderHome()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Quillfen/QF_Varnel_2_0.qfs");
}
} // namespace

TEST (VST3HostSettings, TheSettingsFileExistsAtTheUsersConfigFolder)
{
    PluginHost host;
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);

    const auto file = settingsFileUnderHome();
    ASSERT_TRUE (file.getFullPathName().startsWith (juce::SystemStats::getEnvironmentVariable ("HOME", {})));
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (tree.getType().toString(), "Varnel_2_0");
}

TEST (VST3HostSnapshots, SelectingASnapshotRecallsItWithEditsForTheHost)
{
    PluginHost host;
    auto plugin = host.create();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    const auto& params = plugin->getParameters();
    EditRecorder recorder;
    for (auto* p : params)
        p->addListener (&recorder);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Host values reach the plug-in's processor with the next block. The framework's host also hands each one
    // to the plug-in's controller, but on its own 60 Hz timer: a value set before a recall would then arrive
    // after it and, being a host edit like any other, overwrite the recalled one. A save flushes that queue, so
    // here every edit reaches the controller at once, as a DAW's does.
    const auto hostSets = [&] (int index, float normalised)
    {
        params[index]->setValue (normalised);
        juce::MemoryBlock flushed;
        plugin->getStateInformation (flushed);
        buffer.clear();
        plugin->processBlock (buffer, midi);
    };

    constexpr int snapshotParam = 0, inputGain = 5, attack = 7, hpfEnable = 13, lastRecalled = 39;

    // A recall writes ids 1 to 39 in order, each inside a gesture: the end of the last one closes it.
    const auto selectSnapshot = [&] (int label, std::vector<EditRecorder::Edit>& edits)
    {
        recorder.take();
        hostSets (snapshotParam, (float) (label - 1) / 31.0f);
        const auto recalled = pumpUntil ([&]
                                         {
                                             for (auto& e : recorder.take())
                                                 edits.push_back (e);
                                             return EditRecorder::kindsFor (edits, lastRecalled).find ('e') != std::string::npos;
                                         },
                                         hangGuardMs);

        // The recalled values the plug-in reported reach the host's copy on its side of the queue as well.
        juce::MemoryBlock flushed;
        plugin->getStateInformation (flushed);
        return recalled;
    };

    // Snapshot 4 gets values of its own through the host.
    std::vector<EditRecorder::Edit> toFour, toOne, backToFour, backToOne;
    ASSERT_TRUE (selectSnapshot (4, toFour)) << "no recall of snapshot 4";
    const float defaultInput = params[inputGain]->getValue(), defaultAttack = params[attack]->getValue();
    hostSets (inputGain, params[inputGain]->getValueForText ("7.3"));
    hostSets (attack, params[attack]->getValueForText ("120"));
    hostSets (hpfEnable, 1.0f);

    // Each recalled parameter that changes reaches the host as begin, perform, end.
    const auto expectEditsFor = [&] (const std::vector<EditRecorder::Edit>& edits)
    {
        for (int index : { inputGain, attack, hpfEnable })
        {
            SCOPED_TRACE (params[index]->getName (100));
            const auto kinds = EditRecorder::kindsFor (edits, index);
            ASSERT_GE (kinds.size(), 3u) << kinds;
            EXPECT_EQ (kinds.front(), 'b');
            EXPECT_NE (kinds.find ('p'), std::string::npos);
            EXPECT_EQ (kinds.back(), 'e');
        }
    };

    ASSERT_TRUE (selectSnapshot (1, toOne)) << "no recall of snapshot 1";
    expectEditsFor (toOne);
    EXPECT_EQ (params[inputGain]->getValue(), defaultInput);
    EXPECT_EQ (params[attack]->getValue(), defaultAttack);
    EXPECT_EQ (params[hpfEnable]->getCurrentValueAsText(), "OFF");

    ASSERT_TRUE (selectSnapshot (4, backToFour)) << "no recall of snapshot 4";
    expectEditsFor (backToFour);
    EXPECT_EQ (params[inputGain]->getCurrentValueAsText(), "7.30");
    EXPECT_EQ (params[attack]->getCurrentValueAsText(), "120.00");
    EXPECT_EQ (params[hpfEnable]->getCurrentValueAsText(), "ON");

    ASSERT_TRUE (selectSnapshot (1, backToOne)) << "no recall of snapshot 1";
    EXPECT_EQ (params[inputGain]->getValue(), defaultInput);
    EXPECT_EQ (params[attack]->getValue(), defaultAttack);
    EXPECT_EQ (params[hpfEnable]->getCurrentValueAsText(), "OFF");

    for (auto* p : params)
        p->removeListener (&recorder);
    plugin->releaseResources();
}
