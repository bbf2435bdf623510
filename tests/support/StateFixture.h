#pragma once

#include <gtest/gtest.h>
#include <core/PluginInstance.h>
#include <core/StateTree.h>
#include "MessagePump.h"
#include "RegistryFixture.h"

#include <random>

inline juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

inline juce::MemoryBlock stateOf (Varnel2PluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

inline juce::ValueTree treeOf (const juce::MemoryBlock& block)
{
    return juce::ValueTree::readFromData (block.getData(), block.getSize());
}

// Stands in for the user: records what the instance would show and answers its questions.
struct DialogRecorder
{
    struct Chooser
    {
        juce::String title;
        juce::File folder;
        int flags;
        std::function<void (const juce::File&)> complete;
    };

    std::vector<std::pair<juce::String, juce::String>> alerts;
    std::vector<juce::String> questions;
    std::vector<Chooser> choosers;
    bool replaceAnswer = false;

    void attachTo (Varnel2PluginInstance& instance)
    {
        instance.dialogs.showAlert = [this] (const juce::String& title, const juce::String& message) { alerts.emplace_back (title, message); };
        instance.dialogs.askToReplace = [this] (const juce::String& title, const juce::String&, std::function<void (bool)> answer)
        {
            questions.push_back (title);
            answer (replaceAnswer);
        };
        instance.dialogs.launchChooser = [this] (juce::FileChooser&, const Varnel2PluginInstance::Dialogs::ChooserRequest& request,
                                                 std::function<void (const juce::File&)> complete)
        { choosers.push_back ({ request.title, request.folder, request.flags, std::move (complete) }); };
    }
};

// The value a setting takes in these tests to show that it travelled: never its initial value.
inline juce::var changedSettingValue (int id)
{
    const auto initial = Varnel2ParamsManager::getInitValueForNonAutomatableParam (id);

    if (initial.isBool())
        return ! (bool) initial;

    if (initial.isInt())
        return (int) initial == 2147483647 ? 640 : (int) initial + 3;

    if (initial.isDouble())
        return (double) initial + 1.5;

    return initial.toString() + " changed";
}

// Every snapshot row filled with legal values that differ from the defaults; snapshot `selected` current.
inline void fillRowsWithLegalValues (Varnel2ParamsManager& registry, unsigned seed, int selected)
{
    std::mt19937 random (seed);

    for (auto& row : registry.snapshots)
    {
        row[ParamData::snapshot] = (float) selected;

        for (int id = 1; id < ParamData::numAutomatableParams; ++id)
        {
            const auto& table = ParamData::automatableRows[id];
            std::uniform_real_distribution<double> within (table.start, table.end);
            row[(size_t) id] = (float) ParamData::sanitisePlainValue (id, within (random), table.defaultValue, true);
        }
    }
}

// A product instance whose dialogs are recorded, under the test program's temporary HOME. Its undo clock stands
// still: on a slow machine a restore could otherwise open an undo step and change CAN UNDO, which the state holds.
class StateFixture : public ::testing::Test
{
protected:
    StateFixture()
    {
        registry.undoManager.setClock ([] { return juce::uint32 { 1000 }; });
        dialogs.attachTo (instance);
    }

    // The settings file is shared by every instance of the program: its values go back for the next test.
    ~StateFixture() override
    {
        for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
            if (ParamData::nonAutomatableRows[id].inSettingsFile)
                registry.setNonAutomatableParamValue (nullptr, id, Varnel2ParamsManager::getInitValueForNonAutomatableParam (id));
    }

    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    DialogRecorder dialogs;
};
