#include <gtest/gtest.h>
#include <core/ParamsManager.h>
#include <core/PresetManager.h>
#include "TemporaryHome.h"
#include "HostileTrees.h"
#include <BinaryData.h>

namespace
{
juce::ValueTree factoryBank()
{
    return qf_value_tree_guard::read (BinaryData::factory_bank_bin, (size_t) BinaryData::factory_bank_binSize);
}

juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
} // namespace

TEST (FactoryBank, SixtyPresetsInNineGroupsWithLegalValues)
{
    const auto bank = factoryBank();
    ASSERT_TRUE (bank.hasType (PresetManager::bankType));
    ASSERT_EQ (bank.getNumChildren(), 60);

    std::vector<std::pair<juce::String, int>> groups;
    for (const auto& preset : bank)
    {
        const auto group = preset.getProperty ("PARENT_PATH").toString();
        if (groups.empty() || groups.back().first != group)
            groups.emplace_back (group, 0);
        ++groups.back().second;
    }
    std::vector<int> sizes;
    for (const auto& g : groups)
        sizes.push_back (g.second);
    EXPECT_EQ (sizes, (std::vector<int> { 10, 1, 6, 9, 6, 10, 5, 8, 5 }));

    for (const auto& preset : bank)
    {
        const auto name = preset.getProperty ("PRESET_NAME").toString();
        SCOPED_TRACE (name);
        EXPECT_TRUE (preset.hasType (PresetManager::stateType));
        EXPECT_TRUE (PresetManager::isSinglePathComponent (name));
        ASSERT_EQ (preset.getNumChildren(), 1);
        const auto snapshot = preset.getChild (0);
        EXPECT_TRUE (snapshot.hasType ("SNAPSHOT"));
        EXPECT_TRUE (snapshot.getProperty ("SNAP_NO").equalsWithSameType (0));
        EXPECT_FALSE (preset.getChildWithName ("SETTINGS").isValid());
        ASSERT_EQ (snapshot.getNumChildren(), 40);

        for (int id = 0; id < 40; ++id)
        {
            const auto param = snapshot.getChild (id);
            SCOPED_TRACE (ParamData::paramName[id]);
            EXPECT_EQ (param.getProperty ("NAME").toString(), ParamData::paramName[id]);
            EXPECT_TRUE (param.getProperty ("PARAM_ID").equalsWithSameType (id));
            const auto value = param.getProperty ("VALUE");
            ASSERT_TRUE (value.isDouble());
            EXPECT_EQ ((double) (float) (double) value, (double) value);

            const auto& row = ParamData::automatableRows[id];
            const auto v = (double) value;
            EXPECT_GE (v, row.start - 1e-6);
            EXPECT_LE (v, row.end + 1e-6);
            const auto steps = (v - row.start) / row.step;
            EXPECT_NEAR (steps, std::round (steps), 1e-3);
        }
        EXPECT_EQ ((double) snapshot.getChild (0).getProperty ("VALUE"), 0.0);
    }
}

TEST (PresetFiles, FactoryInstallationWritesMissingFilesOnly)
{
    TemporaryFolder temp;
    const auto* bank = BinaryData::factory_bank_bin;
    const auto size = (size_t) BinaryData::factory_bank_binSize;

    EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder, bank, size), 60);
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findDirectories, false).size(), 9);
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, true, "*.qfrp").size(), 60);
    EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder, bank, size), 0);

    // An installed file holds the serialised preset node and nothing after it.
    const auto first = factoryBank().getChild (0);
    const auto file = temp.folder.getChildFile (first["PARENT_PATH"].toString()).getChildFile (first["PRESET_NAME"].toString() + ".qfrp");
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (file.loadFileAsData (onDisk));
    EXPECT_EQ (onDisk, serialise (first));

    // A user's file is never overwritten; a deleted one comes back.
    ASSERT_TRUE (file.replaceWithText ("mine"));
    EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder, bank, size), 0);
    EXPECT_EQ (file.loadFileAsString(), "mine");
    ASSERT_TRUE (file.deleteFile());
    EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder, bank, size), 1);
    EXPECT_TRUE (file.existsAsFile());
}

TEST (PresetFiles, BankNamesThatAreNotSinglePathComponentsAreSkipped)
{
    TemporaryFolder temp;
    juce::ValueTree bank (PresetManager::bankType);
    for (auto [group, name] : std::vector<std::pair<const char*, const char*>> {
             { "..", "escape" }, { "Good", "../../escape" }, { "Good", "a/b" }, { "", "empty" }, { "Good", "Fine" } })
    {
        juce::ValueTree preset (PresetManager::stateType);
        preset.setProperty ("PARENT_PATH", group, nullptr);
        preset.setProperty ("PRESET_NAME", name, nullptr);
        bank.appendChild (preset, nullptr);
    }
    const auto bytes = serialise (bank);
    EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder.getChildFile ("inner"), bytes.getData(), bytes.getSize()), 1);
    EXPECT_TRUE (temp.folder.getChildFile ("inner/Good/Fine.qfrp").existsAsFile());
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, true, "*").size(), 1);
}

TEST (PresetFiles, BankNamesThatAreNoTextsAreSkipped)
{
    for (const auto& c : nonTextValues())
    {
        for (const auto* field : { "PRESET_NAME", "PARENT_PATH" })
        {
            SCOPED_TRACE (juce::String (c.what) + " as " + field);
            TemporaryFolder temp;
            juce::ValueTree bank (PresetManager::bankType);
            for (auto name : { "Before", "Hostile", "After" })
            {
                juce::ValueTree preset (PresetManager::stateType);
                preset.setProperty ("PARENT_PATH", "Group", nullptr);
                preset.setProperty ("PRESET_NAME", name, nullptr);
                bank.appendChild (preset, nullptr);
            }
            bank.getChild (1).setProperty (field, c.value, nullptr);

            const auto bytes = serialise (bank);
            EXPECT_EQ (PresetManager::installFactoryPresets (temp.folder, bytes.getData(), bytes.getSize()), 2);
            EXPECT_TRUE (temp.folder.getChildFile ("Group/Before.qfrp").existsAsFile());
            EXPECT_TRUE (temp.folder.getChildFile ("Group/After.qfrp").existsAsFile());
            EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 3);
        }
    }
}

TEST (PresetFiles, ScanListsSubFoldersFirstInCaseInsensitiveOrder)
{
    TemporaryFolder temp;
    for (auto path : { "b/2.qfrp", "b/1.qfrp", "A/x.qfrp", "z.qfrp", "a.qfrp", "x.txt", "A/deeper/d.qfrp" })
        ASSERT_TRUE (temp.folder.getChildFile (path).create());

    juce::Array<juce::File> list;
    PresetManager::addPresetFilesFromDirectory (temp.folder, list);
    juce::StringArray relative;
    for (const auto& f : list)
        relative.add (f.getRelativePathFrom (temp.folder));
    EXPECT_EQ (relative, juce::StringArray ({ "A/deeper/d.qfrp", "A/x.qfrp", "b/1.qfrp", "b/2.qfrp", "a.qfrp", "z.qfrp" }));

    juce::Array<juce::File> none;
    PresetManager::addPresetFilesFromDirectory (temp.folder.getChildFile ("missing"), none);
    EXPECT_TRUE (none.isEmpty());
}

TEST (PresetFiles, ScanSurvivesLinkLoops)
{
    TemporaryFolder temp;
    ASSERT_TRUE (temp.folder.getChildFile ("g/p.qfrp").create());
    ASSERT_TRUE (temp.folder.getChildFile ("g").createSymbolicLink (temp.folder.getChildFile ("g/loop"), true));

    juce::Array<juce::File> list;
    PresetManager::addPresetFilesFromDirectory (temp.folder, list);
    EXPECT_EQ (list.size(), 1);
}
