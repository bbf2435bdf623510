/*
 * Tests how Varnel 2 installs its factory preset bank and how it saves, loads and imports presets,
 * driving the instance directly or through its commands and file chooser completions. The fixture
 * records alerts, questions and file choosers instead of showing them, so tests answer questions
 * by setting replaceAnswer and finish choosers by calling complete. Comparisons use stateOf, the
 * serialised state, so a failed load is checked as leaving every byte unchanged. The helpers read
 * the bundled bank and map a bank entry to its installed file.
 */
#include "StateFixture.h"
#include "TemporaryHome.h"
#include <core/CommandIds.h>
#include <core/LegacyPresetImport.h>
#include <core/PresetManager.h>
#include <BinaryData.h>

using namespace ParamData;

namespace
{
// Reads the bank embedded as binary data and returns its first preset tree.
juce::ValueTree firstFactoryPreset()
{
    return qf_value_tree_guard::read (BinaryData::factory_bank_bin, (size_t) BinaryData::factory_bank_binSize).getChild (0);
}

// The installed path is the preset folder, then the entry's PARENT_PATH subfolder, then
// PRESET_NAME with the preset extension.
juce::File installedFileOf (const juce::ValueTree& preset)
{
    return PresetManager::getPresetFolder()
        .getChildFile (preset["PARENT_PATH"].toString())
        .getChildFile (preset["PRESET_NAME"].toString() + PresetManager::fileExtension);
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}
} // namespace

class PresetCommandsTest : public StateFixture
{
protected:
    // Scratch folder that the save and load tests write into.
    TemporaryFolder temp;
};

TEST (PresetInstallation, TheFirstInstanceInstallsTheBankAndLaterOnesRepairIt)
{
    const TemporaryHome home;
    const auto folder = PresetManager::getPresetFolder();
    // The folder lies under the temporary home, so installing touches nothing outside it, and it
    // starts absent.
    ASSERT_TRUE (folder.isAChildOf (home.folder));
    EXPECT_FALSE (folder.exists());

    // Creating and destroying one instance is enough to install the bank.
    std::make_unique<Varnel2PluginInstance>().reset();

    juce::Array<juce::File> listed;
    Varnel2PluginInstance::addPresetFilesFromDirectory (folder, listed);
    EXPECT_EQ (listed.size(), 60);
    EXPECT_EQ (folder.findChildFiles (juce::File::findDirectories, false).size(), 9);
    // 69 entries are the 60 presets plus the 9 folders, so nothing else was left behind.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), 69) << "no temporary files are left";

    // Listed group by group in name order, each group's presets in name order.
    for (int i = 1; i < listed.size(); ++i)
        EXPECT_LT (listed[i - 1].getFullPathName().compareIgnoreCase (listed[i].getFullPathName()), 0);

    const auto deleted = listed[3], overwritten = listed[40];
    ASSERT_TRUE (deleted.deleteFile());
    ASSERT_TRUE (overwritten.replaceWithText ("mine"));

    // A second instance restores the deleted file but keeps the edited one: repair only adds what
    // is missing.
    std::make_unique<Varnel2PluginInstance>().reset();
    EXPECT_TRUE (deleted.existsAsFile());
    EXPECT_EQ (overwritten.loadFileAsString(), "mine");
}

TEST_F (PresetCommandsTest, SaveWritesTheStateUnderThePresetExtension)
{
    registry.setParamValue (nullptr, attack, 33.0f);

    // "Loud.txt" has its extension replaced and "Quiet" gets one added; both become .qfrp files
    // holding the instance state.
    for (const auto* chosen : { "Loud.txt", "Quiet" })
    {
        SCOPED_TRACE (chosen);
        instance.savePresetChosen (temp.folder.getChildFile (chosen));
        const auto written = temp.folder.getChildFile (chosen).withFileExtension (".qfrp");
        EXPECT_EQ (contentOf (written), stateOf (instance));
    }
    EXPECT_FALSE (temp.folder.getChildFile ("Loud.txt").exists());

    // An empty file, as from a cancelled dialog, writes nothing: the folder still holds only the
    // two presets, with no alert or question.
    instance.savePresetChosen ({});
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    EXPECT_TRUE (dialogs.alerts.empty());
    EXPECT_TRUE (dialogs.questions.empty());
}

TEST_F (PresetCommandsTest, SaveAsksBeforeTheExtensionLeadsOntoAnotherFile)
{
    const auto existing = temp.folder.getChildFile ("Loud.qfrp");
    ASSERT_TRUE (existing.replaceWithText ("old"));

    // Choosing Loud.txt lands on the existing Loud.qfrp, a name the dialog never warned about, so
    // the instance asks; refusing keeps the old content.
    dialogs.replaceAnswer = false;
    instance.savePresetChosen (temp.folder.getChildFile ("Loud.txt"));
    EXPECT_EQ (dialogs.questions.size(), 1u);
    EXPECT_EQ (existing.loadFileAsString(), "old");

    dialogs.replaceAnswer = true;
    instance.savePresetChosen (temp.folder.getChildFile ("Loud.txt"));
    EXPECT_EQ (dialogs.questions.size(), 2u);
    EXPECT_EQ (contentOf (existing), stateOf (instance));

    // The dialog itself asked about the name it was given.
    ASSERT_TRUE (existing.replaceWithText ("old"));
    instance.savePresetChosen (existing);
    // Choosing the .qfrp name directly asks nothing more; the question count stays at 2.
    EXPECT_EQ (dialogs.questions.size(), 2u);
    EXPECT_EQ (contentOf (existing), stateOf (instance));
}

TEST_F (PresetCommandsTest, AFailedSaveIsReported)
{
    const auto notAFolder = temp.folder.getChildFile ("plain");
    // A plain file used as the parent folder makes the write fail.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));

    instance.savePresetChosen (notAFolder.getChildFile ("Loud.txt"));
    ASSERT_EQ (dialogs.alerts.size(), 1u);
    EXPECT_EQ (dialogs.alerts[0].first, "The preset could not be saved.");
}

TEST_F (PresetCommandsTest, AFactoryPresetSelectsTheFirstSnapshotAndKeepsTheOtherRows)
{
    // Settings are changed first so the load can be seen resetting them.
    registry.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, true);
    fillRowsWithLegalValues (registry, 21, 5);
    // Snapshot 5 is the selection the load must move back to 0.
    registry.setParamValue (nullptr, snapshot, 5.0f);
    pumpMessages();
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    registry.setNonAutomatableParamValue (nullptr, windowMeterSizeScale, 1.5);
    const auto rowsBefore = registry.snapshots;

    const auto preset = firstFactoryPreset();
    instance.loadPresetFromFile (installedFileOf (preset));
    pumpMessages();

    EXPECT_TRUE (dialogs.alerts.empty());
    EXPECT_EQ (registry.currentSnapshot, 0);
    EXPECT_EQ (registry.getParamValue (snapshot), 0.0f);
    for (int id = 1; id < numAutomatableParams; ++id)
    {
        // Expected values come from the preset's first child, which holds one child per id.
        const auto stored = (float) (double) preset.getChild (0).getChild (id)["VALUE"];
        EXPECT_EQ (registry.snapshots[0][(size_t) id], stored) << paramName[id];
        EXPECT_EQ (registry.getParamValue (id), stored) << paramName[id];
    }
    // Rows 1 onwards keep the values they had before the load.
    for (int r = 1; r < numSnapshots; ++r)
        for (int id = 1; id < numAutomatableParams; ++id)
            EXPECT_EQ (registry.snapshots[(size_t) r][(size_t) id], rowsBefore[(size_t) r][(size_t) id]);

    // A preset without settings applies the fallbacks of the last ones.
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterOpened).equalsWithSameType (false));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterSizeScale).equalsWithSameType (1.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterScreenPositionX).equalsWithSameType (2147483647));
}

TEST_F (PresetCommandsTest, AUserPresetRestoresEveryRowButNotTheInstancesOwnSettings)
{
    // A second instance writes the preset, so its rows and settings differ from the instance that
    // loads it.
    Varnel2PluginInstance source;
    auto& a = source.varnelParamsManager;
    fillRowsWithLegalValues (a, 31, 9);
    for (int id : { (int) connectedDevSn, (int) linkInOutParam, (int) contentView, (int) editorSize, (int) analyserZoom, (int) selectedPreset })
        a.setNonAutomatableParamValue (nullptr, id, changedSettingValue (id));
    const auto file = temp.folder.getChildFile ("User.qfrp");
    source.savePresetChosen (file);

    registry.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, true);
    registry.setNonAutomatableParamValue (nullptr, connectedDevSn, 55);
    // Settings that belong to the loading instance; the file's values must not replace these,
    // while analyserZoom and selectedPreset do come from the file.
    const std::vector<int> own { connectedDevSn, linkInOutParam, contentView, editorSize, recallLevelsFromPreset };
    std::vector<juce::var> ownBefore;
    for (int id : own)
        ownBefore.push_back (registry.getNonAutomatableParamValue (id));

    instance.loadPresetFromFile (file);
    pumpMessages();

    // Every row is copied and the saved selection 9 is restored.
    EXPECT_EQ (registry.snapshots, a.snapshots);
    EXPECT_EQ (registry.currentSnapshot, 9);
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE (registry.getNonAutomatableParamValue (own[i]).equalsWithSameType (ownBefore[i])) << naParamName[own[i]];
    EXPECT_TRUE (registry.getNonAutomatableParamValue (analyserZoom).equalsWithSameType (changedSettingValue (analyserZoom)));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (selectedPreset).equalsWithSameType (changedSettingValue (selectedPreset)));
}

TEST_F (PresetCommandsTest, FilesThatCannotBeTakenAsPresets)
{
    juce::ValueTree otherType ("QF_OTHER_PLUGIN_STATE");
    otherType.appendChild (juce::ValueTree ("SNAPSHOT"), nullptr);
    const auto full = stateOf (instance);

    struct Case
    {
        const char* what;
        std::function<juce::File (const juce::File&)> make; // from a path in the temporary folder
        bool alert;
    };
    // Every case must leave the state unchanged and raise exactly one alert.
    const std::vector<Case> cases {
        { "missing file", [] (const juce::File& f) { return f; }, true },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); return f; }, true },
        { "empty file", [] (const juce::File& f) { f.create(); return f; }, true },
        { "a tree of another type", [&] (const juce::File& f) { f.replaceWithData (serialise (otherType).getData(), serialise (otherType).getSize()); return f; }, true },
        { "a first-generation preset", [] (const juce::File& f) { const auto b = serialise (juce::ValueTree (LegacyPresetImport::legacyType)); f.replaceWithData (b.getData(), b.getSize()); return f; }, true },
        { "a state cut short", [&] (const juce::File& f) { f.replaceWithData (full.getData(), full.getSize() / 2); return f; }, true },
        { "text", [] (const juce::File& f) { f.replaceWithText ("not a preset"); return f; }, true },
        { "5 MB of zeros", [] (const juce::File& f) { const juce::MemoryBlock z (5 * 1024 * 1024, true); f.replaceWithData (z.getData(), z.getSize()); return f; }, true },
    };

    // Attack is moved off its default so that a load falling back to defaults would also show in
    // the comparison.
    registry.setParamValue (nullptr, attack, 77.0f);
    const auto before = stateOf (instance);
    int n = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        dialogs.alerts.clear();
        // Names case0.qfrp, case1.qfrp and so on keep one case's file from feeding the next.
        instance.loadPresetFromFile (c.make (temp.folder.getChildFile ("case" + juce::String (n++) + ".qfrp")));
        pumpMessages (2);

        // Two pumped turns let any deferred work run before the state is compared.
        EXPECT_EQ (stateOf (instance), before);
        ASSERT_EQ (dialogs.alerts.size(), c.alert ? 1u : 0u);
        if (c.alert)
        {
            EXPECT_EQ (dialogs.alerts[0].first, "The preset file could not be opened.");
            EXPECT_EQ (dialogs.alerts[0].second, "It could be corrupt, from another Quillfen plug-in, or it was written by an incompatible version of this plug-in.");
        }
    }
}

TEST_F (PresetCommandsTest, TheThreeCommandsOpenTheirDialogsAndRouteTheirCompletions)
{
    using Browser = juce::FileBrowserComponent;
    struct Case
    {
        juce::Identifier command;
        const char* title;
        juce::File folder;
        int flags;
    };
    // Save opens with overwrite warnings and both loads open without; the legacy import starts on
    // the desktop instead of the preset folder.
    const std::vector<Case> cases {
        { Ids::qfVarnel2::saveHiddenPreset, "Save preset...", PresetManager::getPresetFolder(),
          Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting },
        { Ids::qfVarnel2::loadHiddenPreset, "Load preset...", PresetManager::getPresetFolder(), Browser::openMode | Browser::canSelectFiles },
        { Ids::qfVarnel2::loadVarnel1Preset, "Load Varnel 1.0 preset...", juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
          Browser::openMode | Browser::canSelectFiles },
    };

    const juce::FileChooser* previous = nullptr;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        instance.sendCommand (std::make_unique<QfCommand> (c.command));
        pumpMessages (2);
        ASSERT_FALSE (dialogs.choosers.empty());
        EXPECT_EQ (dialogs.choosers.back().title, c.title);
        EXPECT_EQ (dialogs.choosers.back().folder, c.folder);
        EXPECT_EQ (dialogs.choosers.back().flags, c.flags);
        EXPECT_NE (instance.fileChooser.get(), previous) << "a new dialog replaces the last one";
        previous = instance.fileChooser.get();
        // Completing with an empty file stands for a cancel and must do nothing.
        dialogs.choosers.back().complete ({}); // cancelled
    }
    EXPECT_EQ (dialogs.choosers.size(), 3u);

    // Save, then load what was saved through the completions.
    registry.setParamValue (nullptr, attack, 12.0f);
    // Completions stay callable after later choosers open; chooser 0 saves, swapping .txt for
    // .qfrp.
    dialogs.choosers[0].complete (temp.folder.getChildFile ("Chosen.txt"));
    const auto saved = temp.folder.getChildFile ("Chosen.qfrp");
    ASSERT_TRUE (saved.existsAsFile());

    registry.setParamValue (nullptr, attack, 99.0f);
    dialogs.choosers[1].complete (saved);
    // The load completion applies the file without a pump.
    EXPECT_EQ (registry.getParamValue (attack), 12.0f);

    // The first-generation import refuses a file of this generation.
    const auto before = stateOf (instance);
    // Chooser 2 is the legacy import; given a current preset it changes nothing and raises no
    // alert.
    dialogs.choosers[2].complete (saved);
    pumpMessages (2);
    EXPECT_EQ (stateOf (instance), before);
    EXPECT_TRUE (dialogs.alerts.empty());

    // Other commands are dropped.
    instance.sendCommand (std::make_unique<QfCommand> (juce::Identifier ("Set version to initial")));
    pumpMessages (2);
    EXPECT_EQ (dialogs.choosers.size(), 3u);
}

TEST_F (PresetCommandsTest, ALegacyFileIsImportedThroughTheUnitLinkAndTheColourLink)
{
    // A legacy tree: one SNAPSHOT row numbered 31 with PARAM children carrying old names and
    // VALUEs between 0 and 1.
    juce::ValueTree legacy (LegacyPresetImport::legacyType);
    juce::ValueTree row ("SNAPSHOT");
    row.setProperty ("SNAP_NO", 31, nullptr);
    for (auto [name, value] : std::vector<std::pair<const char*, double>> {
             { "OUTPUT LEVEL", 0.25 }, { "INPUT LEVEL", 0.5 }, { "WIDTH", 0.5 }, { "RELEASE", 0.5 }, { "ODD FREQUENCY", 0.5 },
             { "ODD DRIVE", 0.4 }, { "ODD ENGAGE", 1.0 }, { "EVEN ENGAGE", 0.0 }, { "SNAPSHOTS", 1.0 } })
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("NAME", name, nullptr);
        param.setProperty ("VALUE", value, nullptr);
        row.appendChild (param, nullptr);
    }
    legacy.appendChild (row, nullptr);
    const auto file = temp.folder.getChildFile ("Old.qfrp");
    const auto bytes = serialise (legacy);
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    // The gain link is on and firstFrameDone is set, so the test can see the import hold the link
    // off and clear the frame flag.
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, true);
    instance.bridgeFlags.firstFrameDone = true;
    // The import runs synchronously, so the bridge checks below need no pump.
    instance.importLegacyPreset (file);

    EXPECT_FALSE (instance.bridgeFlags.suspended.load());
    EXPECT_FALSE (instance.bridgeFlags.firstFrameDone.load()) << "the next frame pushes the whole state";
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (linkInOutParam));
    pumpMessages();

    // Traced values: OUTPUT LEVEL 0.25 gives -10, INPUT LEVEL 0.5 gives 10, RELEASE 0.5 gives 650,
    // and WIDTH 0.5 lands on 0.
    EXPECT_EQ (registry.getParamValue (outputGain), -10.0f) << "not moved by the gain link";
    EXPECT_EQ (registry.getParamValue (inputGain), 10.0f);
    EXPECT_NEAR (registry.getParamValue (width), 0.0f, 1e-6f) << "on the step grid of the host parameter";
    EXPECT_EQ (registry.getHostParameter (width)->getCurrentValueAsText(), "0.00");
    EXPECT_EQ (registry.getParamValue (release), 650.0f);
    EXPECT_EQ (registry.getHostParameter (firstColorFreqCh1)->getCurrentValueAsText(), "1.2 kHz");
    EXPECT_EQ (registry.getParamValue (colorEngage), 1.0f);
    // SNAP_NO 31 and SNAPSHOTS 1.0 leave the selector at 0.
    EXPECT_EQ (registry.getParamValue (snapshot), 0.0f) << "the selector is not touched";

    // Channel 2 follows channel 1 through the colour link, which the import leaves on.
    EXPECT_EQ (registry.getParamValue (firstColorDriveCh1), 40.0f);
    EXPECT_EQ (registry.getParamValue (firstColorDriveCh2), 40.0f);

    // A cancelled dialog or a missing file changes nothing.
    const auto before = stateOf (instance);
    // An empty file stands for a cancelled dialog.
    instance.importLegacyPreset ({});
    instance.importLegacyPreset (temp.folder.getChildFile ("missing.qfrp"));
    pumpMessages (2);
    EXPECT_EQ (stateOf (instance), before);
}
