/*
 * Exercises the Varnel 2 parameter registry as the plugin instance exposes it to hosts, mostly by
 * writing through the registry or a host parameter and then reading back values, listener calls
 * and gestures. Snapshot tests rely on a selector write being applied at once, while the recall of
 * the chosen row is queued and only runs when messages are pumped. The last two tests build whole
 * instances against a temporary home folder, so the settings file one instance writes is the one
 * the next instance reads.
 */
#include <gtest/gtest.h>
#include "ProductFixture.h"
#include "TemporaryHome.h"

// A fresh instance per test; registry and outputGain are references into it, bound in declaration
// order after instance is built, so they are valid only for the test's lifetime.
class ProductRegistryTest : public ::testing::Test
{
protected:
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
    // The registry hands out the host parameter object itself, so text conversion and normalised
    // values below go through the same object the host sees.
    juce::AudioProcessorParameter& outputGain = *registry.getHostParameter (ParamData::outputGain);
};

TEST_F (ProductRegistryTest, HostParametersAreRegisteredInIdOrder)
{
    const auto& params = instance.getParameters();
    // Forty host parameters, each at the list index equal to its registry id, so a host index can
    // be used as a registry id directly.
    ASSERT_EQ (params.size(), 40);
    for (int id = 0; id < 40; ++id)
    {
        EXPECT_EQ (params[id], registry.getHostParameter (id));
        EXPECT_EQ (params[id]->getParameterIndex(), id);
    }
}

TEST_F (ProductRegistryTest, ShellFlags)
{
    EXPECT_EQ (instance.getName(), "QF Varnel 2");
    EXPECT_TRUE (instance.producesMidi());
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_EQ (instance.getNumPrograms(), 1);
    EXPECT_EQ (instance.getProgramName (0), "Default") << "hosts reject an unnamed program";
    // A zero tail tells the host no output follows once input stops.
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (instance.getBus (false, 0)->getName(), "Output");
}

TEST_F (ProductRegistryTest, DriveDefaultsSnapOnlyInTheDefaultTheHostIsTold)
{
    // 6 is off the step of 5: the host is told the snapped 5 as the default, but the host parameter starts at the
    // registry's own 6, so that a host write of 5 is a change that reaches the registry.
    auto& drive = *registry.getHostParameter (ParamData::firstColorDriveCh1);
    EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (ParamData::firstColorDriveCh1), 6.0);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::firstColorDriveCh1), 6.0f);
    EXPECT_FLOAT_EQ (drive.getDefaultValue(), 0.05f);
    EXPECT_FLOAT_EQ (drive.getValue(), 0.06f);

    // The host write is queued; drainNow applies it so the registry read sees 5 instead of the
    // starting 6.
    drive.setValue (0.05f);
    instance.realtimeDrain.drainNow();
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::firstColorDriveCh1), 5.0f);
}

TEST_F (ProductRegistryTest, OutputGainTextShowsTheUnitOffsetAndParsesBack)
{
    // With an offset of 1.5, the registry default for output gain becomes minus the offset, -1.5.
    registry.setNonAutomatableParamValue (nullptr, ParamData::outGainOffset, 1.5);
    EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (ParamData::outputGain), -1.5);

    // Shown text adds the offset back: "0.00" parses to a stored -1.5, which on the -10 to 12
    // range checked at the end of this test (span 22) normalises to 8.5 / 22, about 0.386.
    const auto atMinusOneAndHalf = outputGain.getValueForText ("0.00");
    EXPECT_NEAR (atMinusOneAndHalf, (float) ((-1.5 + 10.0) / 22.0), 1e-6);
    EXPECT_EQ (outputGain.getText (atMinusOneAndHalf, 100), "0.00");

    // Typing the shown text gives back the same value, at every step.
    for (int step = 0; step <= 220; ++step)
    {
        const auto normalised = (float) step / 220.0f;
        const auto text = outputGain.getText (normalised, 100);
        SCOPED_TRACE (text);
        EXPECT_EQ (outputGain.getText (outputGain.getValueForText (text), 100), text);
    }

    // With the offset back at 0, the range ends show raw as -10 and 12.
    registry.setNonAutomatableParamValue (nullptr, ParamData::outGainOffset, 0.0);
    EXPECT_EQ (outputGain.getText (0.0f, 100), "-10.00");
    EXPECT_EQ (outputGain.getText (1.0f, 100), "12.00");
}

namespace
{
class SnapshotsTest : public ProductFixture
{
protected:
    // Gives row r values of its own, so a recall of it is visible: every float id at its range's end.
    void fillRow (int r)
    {
        // Id 0 is skipped because column 0 of every row holds the snapshot selector, as the next
        // test checks.
        for (int id = 1; id < ParamData::numAutomatableParams; ++id)
            registry.snapshots[(size_t) r][(size_t) id] = (float) Varnel2ParamsManager::getRangeForId (id).end;
    }
};
} // namespace

TEST_F (SnapshotsTest, SelectorValuesAreClampedToASnapshotAndNonFiniteOnesIgnored)
{
    // The value written to the selector and the snapshot expected after it.
    struct Case
    {
        float written;
        int selected;
    };

    // Cases run in order and depend on each other: finite values clamp to 0..31 and fractions
    // truncate (3.7 gives 3), while NaN and either infinity leave the previous selection, 31 from
    // the case before them; 1e30 is finite and clamps to 31.
    const std::vector<Case> cases {
        { 3.0f, 3 },
        { 40.0f, 31 },
        { -2.0f, 0 },
        { 3.7f, 3 },
        { 31.0f, 31 },
        { std::numeric_limits<float>::quiet_NaN(), 31 },
        { std::numeric_limits<float>::infinity(), 31 },
        { -std::numeric_limits<float>::infinity(), 31 },
        { 1.0e30f, 31 },
        { 0.0f, 0 },
    };

    // Each write must agree in currentSnapshot, the selector's own value and column 0 of every
    // row.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        registry.setParamValue (&control, ParamData::snapshot, c.written);
        EXPECT_EQ (registry.currentSnapshot, c.selected);
        EXPECT_EQ (registry.getParamValue (ParamData::snapshot), (float) c.selected);
        for (const auto& row : registry.snapshots)
            ASSERT_EQ (row[0], (float) c.selected);
    }
}

TEST_F (SnapshotsTest, SelectingASnapshotRecallsItOnTheNextTurnWithGestures)
{
    fillRow (3);
    // Set beforehand so the test can see the recall clear it again.
    instance.bridgeFlags.firstFrameDone = true;

    // watcher records every automatable id; link records each change of the link setting.
    RecordingListener watcher, link;
    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        registry.addParamListener (&watcher, id, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (&link, ParamData::linkInOutParam, QfParamsManager::noInitialCallback);

    // The link to the unit is held off while the values change.
    struct SuspensionProbe : QfParamsManager::AutomatableParamListener
    {
        HidBridgeFlags& flags;
        std::vector<bool> seen;
        explicit SuspensionProbe (HidBridgeFlags& f) : flags (f) {}
        using AutomatableParamListener::paramValueChanged;
        // Records, at the moment attack changes, whether the bridge was suspended.
        void paramValueChanged (int, float) override { seen.push_back (flags.suspended.load()); }
    } probe (instance.bridgeFlags);
    registry.addParamListener (&probe, ParamData::attack, QfParamsManager::noInitialCallback);

    registry.setParamValue (&control, ParamData::snapshot, 3.0f);
    EXPECT_EQ (watcher.values.size(), 1u) << "only the selector, the recall comes later";

    pumpMessages();

    // 40 callbacks: one for the selector write plus one for each of the 39 recalled ids 1..39, in
    // id order.
    ASSERT_EQ (watcher.values.size(), 40u);
    for (int id = 1; id < ParamData::numAutomatableParams; ++id)
    {
        SCOPED_TRACE (ParamData::paramName[id]);
        EXPECT_EQ (watcher.values[(size_t) id].id, id);
        EXPECT_EQ (registry.getParamValue (id), registry.snapshots[3][(size_t) id]);
    }
    // 78 gestures are one begin and one end for each of the 39 recalled parameters.
    EXPECT_EQ (watcher.gestures.size(), 78u);
    // Attack changed once, and only while the bridge was suspended; after the recall the
    // suspension is lifted.
    EXPECT_EQ (probe.seen, std::vector<bool> { true });
    EXPECT_FALSE (instance.bridgeFlags.suspended.load());
    EXPECT_FALSE (instance.bridgeFlags.firstFrameDone.load()) << "the next frame pushes the whole state";

    // The gain link was off during the recall and is back on: OUTPUT GAIN holds the row's value.
    ASSERT_EQ (link.settings.size(), 2u);
    // The first link change switched it off; the second, seen through the stored value, turned it
    // back on.
    EXPECT_FALSE ((bool) link.settings[0].second);
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (ParamData::linkInOutParam));
    // 12 is output gain's range end, the value fillRow put in row 3, so restoring the link did not
    // move it.
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), 12.0f);

    for (int id = 0; id < ParamData::numAutomatableParams; ++id)
        registry.removeParamListener (&watcher, id);
    registry.removeParamListener (&probe, ParamData::attack);
    registry.removeNonAutomatableParamListener (&link, ParamData::linkInOutParam);
}

TEST_F (SnapshotsTest, TwoSelectionsInOneTurnGiveOneRecallOfTheLast)
{
    fillRow (5);
    // The engage host parameter's recorded gestures serve as a count of recalls.
    auto& host = hostOf (ParamData::engage);
    registry.setParamValue (&control, ParamData::snapshot, 3.0f);
    registry.setParamValue (&control, ParamData::snapshot, 5.0f);
    pumpMessages();

    // One begin/end pair: the recall queued for 3 was replaced by the one for 5 before messages
    // were pumped.
    EXPECT_EQ (host.gestures.size(), 2u);
    EXPECT_EQ (registry.currentSnapshot, 5);
    // 250 is attack's range end, the value fillRow gave row 5.
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::attack), 250.0f);

    // While a state is being restored a selection recalls nothing.
    registry.isRestoringState = true;
    registry.setParamValue (nullptr, ParamData::snapshot, 0.0f);
    registry.isRestoringState = false;
    pumpMessages();
    // No new gestures, so nothing was recalled, yet the selection itself still took effect.
    EXPECT_EQ (host.gestures.size(), 2u);
    EXPECT_EQ (registry.currentSnapshot, 0);
}

TEST_F (SnapshotsTest, OnlyTheSelectedRowFollowsTheControls)
{
    // Selecting 2 and pumping makes row 2 the row that control edits write into.
    registry.setParamValue (nullptr, ParamData::snapshot, 2.0f);
    pumpMessages();
    const auto before = registry.snapshots;

    drag (ParamData::inputGain, { 4.0f });
    for (size_t r = 0; r < registry.snapshots.size(); ++r)
        for (size_t id = 0; id < 40; ++id)
        {
            // Only the cell for row 2, input gain may differ from its earlier value.
            const auto expected = (r == 2 && id == ParamData::inputGain) ? 4.0f : before[r][id];
            ASSERT_EQ (registry.snapshots[r][id], expected) << "row " << r << " id " << id;
        }

    // Selecting 0 and back to 2 brings the edit back. The gain link's move, still waiting when snapshot 0 was
    // selected, belonged to snapshot 2 and lands nowhere.
    registry.setParamValue (nullptr, ParamData::snapshot, 0.0f);
    pumpMessages();
    // Row 0 keeps its zero gains; its zero output gain shows the queued link move did not land in
    // it.
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::inputGain), 0.0f);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), 0.0f);
    EXPECT_FLOAT_EQ (registry.snapshots[0][ParamData::outputGain], 0.0f);
    registry.setParamValue (nullptr, ParamData::snapshot, 2.0f);
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::inputGain), 4.0f);
}

TEST_F (SnapshotsTest, CopyFillsTheClipboardThroughTheCommandQueue)
{
    // canPaste reflects whether the clipboard holds values, and starts false.
    EXPECT_FALSE ((bool) registry.getNonAutomatableParamValue (ParamData::canPaste));
    // The copy runs only once messages are pumped; both the unique_ptr form here and the raw
    // pointer form below reach the registry.
    instance.sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::copy));
    pumpMessages();

    EXPECT_TRUE (registry.isClipboardFilled);
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (ParamData::canPaste));
    EXPECT_FLOAT_EQ (registry.clipboard[ParamData::attack], registry.getParamValue (ParamData::attack));

    drag (ParamData::attack, { 77.0f });
    instance.sendCommand (new QfCommand (Ids::qfVarnel2::copy));
    pumpMessages();
    // A second copy overwrites the clipboard with the newer value.
    EXPECT_FLOAT_EQ (registry.clipboard[ParamData::attack], 77.0f);

    // Commands the registry does not know are left to the others.
    EXPECT_FALSE (registry.commandListenerCallback (std::make_unique<QfCommand> (Ids::qfVarnel2::paste).get()));
    // The registry is the only command listener on the instance.
    EXPECT_EQ (instance.CommandManager::listeners, std::vector<CommandListener*> { &registry });
}

TEST_F (SnapshotsTest, EveryNonAutomatableParameterHasItsSetter)
{
    // One barrier per non-automatable id, stored at the index equal to its id.
    ASSERT_EQ (registry.naParamBarriers.size(), (size_t) ParamData::numNonAutomatableParams);
    for (int id = 0; id < ParamData::numNonAutomatableParams; ++id)
        ASSERT_EQ (registry.naParamBarriers[(size_t) id]->getParamId(), id);

    registry.naParamBarriers[ParamData::analyserZoom]->setParamValue (-60.0);
    // The barrier's write reaches the registry only after message turns are pumped.
    pumpMessages (2);
    EXPECT_EQ ((double) registry.getNonAutomatableParamValue (ParamData::analyserZoom), -60.0);
}

TEST (ProductSettings, ThreeSettingsPersistToTheNextRegistry)
{
    // For this scope the settings file and preset folder sit in a scratch folder.
    const TemporaryHome home;
    {
        Varnel2PluginInstance first;
        auto& registry = first.varnelParamsManager;
        // Building the instance alone creates the settings file.
        ASSERT_TRUE (home.settingsFile().existsAsFile());

        registry.setNonAutomatableParamValue (nullptr, ParamData::outGainOffset, 2.0);
        registry.setNonAutomatableParamValue (nullptr, ParamData::hintsVisible, true);
        registry.setNonAutomatableParamValue (nullptr, ParamData::releaseSource, 2);
        // Leaving the scope destroys the first instance before the file is read.
        pumpMessages (2);
    }

    juce::MemoryBlock bytes;
    home.settingsFile().loadFileAsData (bytes);
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (tree.getType().toString(), "Varnel_2_0");
    // releaseSource was set but is not one of the two stored properties.
    EXPECT_EQ (tree.getNumProperties(), 2) << "only the settings the file keeps";
    EXPECT_TRUE (tree.getProperty ("OUT_GAIN_OFFSET").equalsWithSameType (2.0));
    EXPECT_TRUE (tree.getProperty ("HINTS_VISIBLE").equalsWithSameType (true));

    Varnel2PluginInstance second;
    auto& registry = second.varnelParamsManager;
    EXPECT_TRUE (registry.getNonAutomatableParamValue (ParamData::outGainOffset).equalsWithSameType (2.0));
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (ParamData::hintsVisible));
    EXPECT_FALSE ((bool) registry.getNonAutomatableParamValue (ParamData::recallLevelsFromPreset));
    // releaseSource is not stored, so the second instance starts it at 0.
    EXPECT_EQ ((int) registry.getNonAutomatableParamValue (ParamData::releaseSource), 0);

    // OUTPUT GAIN starts at minus the offset everywhere: host default, every row, the first undo state.
    auto* outputGain = registry.getHostParameter (ParamData::outputGain);
    // 8 / 22 is (-2 + 10) / 22: minus the offset of 2, normalised over the span of 22 from -10.
    EXPECT_NEAR (outputGain->getDefaultValue(), 8.0f / 22.0f, 1e-6f);
    EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), -2.0f);
    for (const auto& row : registry.snapshots)
        EXPECT_EQ (row[ParamData::outputGain], -2.0f);
    EXPECT_EQ (registry.undoManager.getState (0)[ParamData::outputGain], -2.0f);
    // Shown text adds the offset back, so a stored -2 displays as 0.00.
    EXPECT_EQ (outputGain->getText (outputGain->getValue(), 100), "0.00");
}

TEST (ProductSettings, StoredValuesOfTheWrongKindFallBackSafely)
{
    const TemporaryHome home;
    juce::ValueTree stored ("Varnel_2_0");
    // Each stored property has the wrong type: a string where a number is read, an int where a
    // bool is, and an infinity.
    stored.setProperty ("OUT_GAIN_OFFSET", "not a number", nullptr);
    stored.setProperty ("HINTS_VISIBLE", 1, nullptr);
    stored.setProperty ("RECALL_LEVELS_FROM_PRESET", std::numeric_limits<double>::infinity(), nullptr);
    home.settingsFile().getParentDirectory().createDirectory();
    juce::FileOutputStream out (home.settingsFile());
    stored.writeToStream (out);
    out.flush();

    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    // The unreadable number falls back to 0.0, the int 1 is taken as bool true, the infinity still
    // yields a bool, and output gain, derived from the offset, stays finite.
    EXPECT_TRUE (registry.getNonAutomatableParamValue (ParamData::outGainOffset).equalsWithSameType (0.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (ParamData::hintsVisible).equalsWithSameType (true));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (ParamData::recallLevelsFromPreset).isBool());
    EXPECT_TRUE (std::isfinite (registry.getParamValue (ParamData::outputGain)));
}
