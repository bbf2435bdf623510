#include "StateFixture.h"
#include "HostileTrees.h"

using namespace ParamData;
using Tree = Varnel2StateTree;

namespace
{
using RC = RestoreClass;

// A state tree made by hand: the given snapshot nodes and, when wanted, a settings node.
struct HandMadeState
{
    juce::ValueTree root { Tree::rootType };

    HandMadeState& param (int row, int id, const juce::var& value)
    {
        auto snapshot = root.getChildWithProperty (Tree::snapNo, row);
        if (! snapshot.isValid())
        {
            snapshot = juce::ValueTree (Tree::snapshotType);
            snapshot.setProperty (Tree::snapNo, row, nullptr);
            root.appendChild (snapshot, nullptr);
        }
        juce::ValueTree node (Tree::paramType);
        node.setProperty (Tree::name, paramName[juce::jlimit (0, 39, id)], nullptr);
        node.setProperty (Tree::paramId, id, nullptr);
        if (! value.isVoid())
            node.setProperty (Tree::value, value, nullptr);
        snapshot.appendChild (node, nullptr);
        return *this;
    }

    // The name is stored as given: it need not be a text.
    HandMadeState& setting (const juce::var& name, const juce::var& value)
    {
        auto settings = root.getOrCreateChildWithName (Tree::settingsType, nullptr);
        juce::ValueTree node (Tree::settingType);
        node.setProperty (Tree::name, name, nullptr);
        node.setProperty (Tree::paramId, 0, nullptr);
        if (! value.isVoid())
            node.setProperty (Tree::value, value, nullptr);
        settings.appendChild (node, nullptr);
        return *this;
    }

    HandMadeState& setting (int id, const juce::var& value) { return setting (naParamName[id], value); }

    juce::MemoryBlock bytes() const { return serialise (root); }
};

void restore (Varnel2PluginInstance& instance, const juce::MemoryBlock& bytes)
{
    instance.setStateInformation (bytes.getData(), (int) bytes.getSize());
}

void loadAsPreset (Varnel2ParamsManager& registry, const juce::MemoryBlock& bytes)
{
    registry.setStateInformation (bytes.getData(), bytes.getSize(), true);
}
} // namespace

class StateTreeTest : public StateFixture
{
};

TEST_F (StateTreeTest, WriterProducesTheTreeInItsOrderAndTypes)
{
    registry.setNonAutomatableParamValue (nullptr, selectedPreset, "Loud");
    registry.snapshots[4][inputGain] = 3.3f;

    juce::MemoryBlock block (500000, true); // a larger block is cut to the stream
    instance.getStateInformation (block);
    const auto root = treeOf (block);
    EXPECT_EQ (block, serialise (root));

    ASSERT_TRUE (root.hasType ("QF_VARNEL2_0_9_0_BUILD"));
    EXPECT_EQ (root.getNumProperties(), 0);
    ASSERT_EQ (root.getNumChildren(), 33);

    // Every entry: its node type, then NAME, PARAM_ID and VALUE in that order and with these kinds.
    const auto expectEntry = [] (const juce::ValueTree& node, const char* type, const char* name, int id, const juce::var& value)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (node.hasType (type));
        ASSERT_EQ (node.getNumProperties(), 3);
        EXPECT_EQ (node.getPropertyName (0).toString(), "NAME");
        EXPECT_EQ (node.getPropertyName (1).toString(), "PARAM_ID");
        EXPECT_EQ (node.getPropertyName (2).toString(), "VALUE");
        EXPECT_TRUE (node["NAME"].equalsWithSameType (juce::String (name)));
        EXPECT_TRUE (node["PARAM_ID"].equalsWithSameType (id));
        EXPECT_TRUE (node["VALUE"].equalsWithSameType (value));
    };

    for (int r = 0; r < 32; ++r)
    {
        const auto snapshot = root.getChild (r);
        ASSERT_TRUE (snapshot.hasType ("SNAPSHOT"));
        EXPECT_TRUE (snapshot["SNAP_NO"].equalsWithSameType (r));
        ASSERT_EQ (snapshot.getNumChildren(), 40);

        for (int id = 0; id < 40; ++id)
            expectEntry (snapshot.getChild (id), "PARAM", paramName[id], id, (double) registry.snapshots[(size_t) r][(size_t) id]);
    }
    EXPECT_EQ ((double) root.getChild (4).getChild (inputGain)["VALUE"], (double) 3.3f);

    const auto settings = root.getChild (32);
    ASSERT_TRUE (settings.hasType ("SETTINGS"));
    EXPECT_EQ (settings.getNumProperties(), 0);
    ASSERT_EQ (settings.getNumChildren(), 109);

    for (int id = 0; id < 109; ++id)
        expectEntry (settings.getChild (id), "NA_PARAM", naParamName[id], id, registry.getNonAutomatableParamValue (id));
    EXPECT_EQ (settings.getChild (selectedPreset)["VALUE"].toString(), "Loud");
}

TEST_F (StateTreeTest, RoundTripByRestoreClass)
{
    Varnel2PluginInstance source;
    auto& a = source.varnelParamsManager;
    fillRowsWithLegalValues (a, 7, 3);
    a.snapshots[0][colorLinkMS] = 1.0f; // the target's current row, which the restore passes through 0
    for (int id = 0; id < numNonAutomatableParams; ++id)
        a.setNonAutomatableParamValue (nullptr, id, changedSettingValue (id));
    const auto saved = stateOf (source);

    // A stand-in for an open meters window: the real one would lay its page out and take the unit's absence and
    // its size limits into the settings it shows.
    instance.metersWindow = new juce::Component();

    // The target's settings of the reset class are away from their initial values first.
    for (int id = 0; id < numNonAutomatableParams; ++id)
        if (nonAutomatableRows[id].restore == RC::reset)
            registry.setNonAutomatableParamValue (nullptr, id, changedSettingValue (id));

    restore (instance, saved);
    pumpMessages();

    EXPECT_EQ (registry.snapshots, a.snapshots);
    EXPECT_EQ (registry.currentSnapshot, 3);
    for (int id = 0; id < numAutomatableParams; ++id)
        EXPECT_EQ (registry.getParamValue (id), a.snapshots[3][(size_t) id]) << paramName[id];

    for (int id = 0; id < numNonAutomatableParams; ++id)
    {
        SCOPED_TRACE (naParamName[id]);
        const auto restoreClass = nonAutomatableRows[id].restore;
        auto expected = restoreClass == RC::kept || restoreClass == RC::reset
                            ? Varnel2ParamsManager::getInitValueForNonAutomatableParam (id)
                            : changedSettingValue (id);
        if (id == connectedDevSn)
            expected = (juce::int64) expected; // a unit's serial is always taken back as a 64-bit integer
        EXPECT_TRUE (registry.getNonAutomatableParamValue (id).equalsWithSameType (expected))
            << registry.getNonAutomatableParamValue (id).toString() << " / " << expected.toString();
    }

    // Written again, the restored instance's tree equals the source's in every row and restored setting.
    const auto again = treeOf (stateOf (instance));
    const auto original = treeOf (saved);
    for (int r = 0; r < 32; ++r)
        EXPECT_TRUE (again.getChild (r).isEquivalentTo (original.getChild (r))) << r;
    for (int id = 0; id < numNonAutomatableParams; ++id)
        if (nonAutomatableRows[id].restore != RC::kept && nonAutomatableRows[id].restore != RC::reset)
            EXPECT_TRUE (again.getChild (32).getChild (id).isEquivalentTo (original.getChild (32).getChild (id))) << naParamName[id];
}

TEST_F (StateTreeTest, EntriesOutsideTheTablesAndForeignTreesChangeNothing)
{
    fillRowsWithLegalValues (registry, 11, 0);
    registry.setParamValue (nullptr, snapshot, 0.0f);
    pumpMessages();
    // Every restore of a state copies RELEASE into it.
    registry.setNonAutomatableParamValue (nullptr, releaseMsBpmTempSaver, (double) registry.getParamValue (release));
    const auto before = stateOf (instance);

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    auto otherRoot = HandMadeState().param (0, inputGain, 9.0);
    otherRoot.root = otherRoot.root.createCopy();
    juce::ValueTree foreign ("VARNEL_1_2_0");
    foreign.appendChild (otherRoot.root.getChild (0).createCopy(), nullptr);

    const std::vector<Case> cases {
        { "another root type", serialise (foreign) },
        { "snapshot 40", HandMadeState().param (40, inputGain, 9.0).bytes() },
        { "snapshot -1", HandMadeState().param (-1, inputGain, 9.0).bytes() },
        { "parameter 45", HandMadeState().param (0, 45, 9.0).bytes() },
        { "parameter -2", HandMadeState().param (0, -2, 9.0).bytes() },
        { "unknown setting name", HandMadeState().setting ("hints visible", true).setting ("NO SUCH SETTING", 3).bytes() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        restore (instance, c.bytes);
        pumpMessages();
        EXPECT_EQ (stateOf (instance), before);
    }
}

// A setting named by anything but a text names no setting, and a text setting given anything but a text takes
// its initial value; the rest of the state is read as before.
TEST_F (StateTreeTest, NamesAndTextsThatAreNoTextsAreUnknown)
{
    registry.setNonAutomatableParamValue (nullptr, selectedPreset, "/elsewhere/Mine.qfrp");
    pumpMessages();
    const auto before = stateOf (instance);
    const auto hints = changedSettingValue (hintsVisible);

    restore (instance, HandMadeState().param (0, inputGain, 4.0).setting (selectedPreset, "Default").setting (hintsVisible, hints).bytes());
    pumpMessages();
    const auto expected = stateOf (instance);
    ASSERT_NE (expected, before);

    for (const auto& c : nonTextValues())
    {
        SCOPED_TRACE (c.what);
        restore (instance, before);
        pumpMessages();
        ASSERT_EQ (stateOf (instance), before);

        restore (instance, HandMadeState()
                               .param (0, inputGain, 4.0)
                               .setting (c.value, changedSettingValue (analyserZoom))
                               .setting (selectedPreset, c.value)
                               .setting (hintsVisible, hints)
                               .bytes());
        pumpMessages();

        EXPECT_EQ (stateOf (instance), expected);
        EXPECT_TRUE (registry.getNonAutomatableParamValue (selectedPreset).equalsWithSameType ("Default"));
        EXPECT_TRUE (registry.getNonAutomatableParamValue (hintsVisible).equalsWithSameType (hints));
    }
}

TEST_F (StateTreeTest, ATreeWithoutSettingsAppliesTheFallbacksOfTheLastSettings)
{
    auto* window = new juce::Component();
    instance.metersWindow = window;
    registry.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    registry.setNonAutomatableParamValue (nullptr, windowMeterSizeScale, 1.5);
    registry.setNonAutomatableParamValue (nullptr, windowMeterScreenPositionX, 100);
    registry.setNonAutomatableParamValue (nullptr, windowMeterScreenPositionY, 200);

    restore (instance, HandMadeState().param (0, inputGain, 4.0).bytes());
    pumpMessages();

    EXPECT_EQ (registry.getParamValue (inputGain), 4.0f);
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterOpened).equalsWithSameType (false));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterSizeScale).equalsWithSameType (1.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterScreenPositionX).equalsWithSameType (2147483647));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterScreenPositionY).equalsWithSameType (2147483647));
    EXPECT_EQ (instance.metersWindow.getComponent(), nullptr) << "the meters window closes with its setting";
}

TEST_F (StateTreeTest, LastSettingsArriveAfterTheOthersWithTheWindowLast)
{
    RecordingListener recorder;
    std::vector<std::string> order;
    for (int id : { (int) windowMeterOpened, (int) windowMeterSizeScale, (int) windowMeterScreenPositionX,
                    (int) windowMeterScreenPositionY, (int) analyserZoom })
        registry.addNonAutomatableParamListener (&recorder, id, QfParamsManager::noInitialCallback);

    restore (instance, HandMadeState()
                           .setting (windowMeterOpened, true)
                           .setting (windowMeterScreenPositionX, 10)
                           .setting (windowMeterSizeScale, 2.0)
                           .setting (windowMeterScreenPositionY, 20)
                           .setting (analyserZoom, -50.0)
                           .bytes());
    pumpMessages();

    std::vector<int> ids;
    for (const auto& [id, value] : recorder.settings)
        ids.push_back (id);
    EXPECT_EQ (ids, (std::vector<int> { analyserZoom, windowMeterScreenPositionX, windowMeterScreenPositionY, windowMeterSizeScale, windowMeterOpened }));

    for (int id : { (int) windowMeterOpened, (int) windowMeterSizeScale, (int) windowMeterScreenPositionX,
                    (int) windowMeterScreenPositionY, (int) analyserZoom })
        registry.removeNonAutomatableParamListener (&recorder, id);
}

TEST_F (StateTreeTest, ASaveRightAfterARestoreHoldsTheRestoredSettings)
{
    Varnel2PluginInstance source;
    auto& a = source.varnelParamsManager;
    a.setParamValue (nullptr, release, 900.0f);
    a.setNonAutomatableParamValue (nullptr, releaseMsBpmTempSaver, 120.0);
    a.setNonAutomatableParamValue (nullptr, analyserZoom, -60.0);
    a.setNonAutomatableParamValue (nullptr, windowMeterOpened, true);
    const auto saved = stateOf (source);

    RecordingListener recorder;
    registry.addNonAutomatableParamListener (&recorder, windowMeterOpened, QfParamsManager::noInitialCallback);
    registry.addNonAutomatableParamListener (&recorder, windowMeterSizeScale, QfParamsManager::noInitialCallback);

    // No turn of the message thread between the two calls.
    restore (instance, saved);
    const auto again = treeOf (stateOf (instance)).getChild (32);

    EXPECT_TRUE (again.getChild (analyserZoom)["VALUE"].equalsWithSameType (-60.0));
    EXPECT_TRUE (again.getChild (releaseMsBpmTempSaver)["VALUE"].equalsWithSameType (120.0)) << "the stored value wins over RELEASE";
    EXPECT_TRUE (again.getChild (windowMeterOpened)["VALUE"].equalsWithSameType (true));
    ASSERT_EQ (recorder.settings.size(), 1u) << "the scale did not change, the window opened";
    EXPECT_EQ (recorder.settings[0].first, (int) windowMeterOpened);

    pumpMessages();
    EXPECT_EQ (recorder.settings.size(), 1u) << "nothing is delivered twice";
    registry.removeNonAutomatableParamListener (&recorder, windowMeterOpened);
    registry.removeNonAutomatableParamListener (&recorder, windowMeterSizeScale);
}

TEST_F (StateTreeTest, TheConnectedSerialIsTakenOnlyByAnInstanceWithoutOne)
{
    struct Case
    {
        int current, stored, expected;
    };
    for (const auto& c : std::vector<Case> { { 99, 1234, 99 }, { 0, 1234, 1234 }, { 0, 0, 0 } })
    {
        SCOPED_TRACE (c.current);
        Varnel2PluginInstance target;
        target.varnelParamsManager.setNonAutomatableParamValue (nullptr, connectedDevSn, c.current);
        restore (target, HandMadeState().setting (connectedDevSn, c.stored).bytes());
        pumpMessages();
        EXPECT_EQ ((int) target.varnelParamsManager.getNonAutomatableParamValue (connectedDevSn), c.expected);
    }
}

// A unit's serial is an unsigned 32-bit number: the upper half of the range must come back whole, and what is no
// serial must leave the instance's own choice (here: none yet) alone.
TEST_F (StateTreeTest, TheConnectedSerialTravelsAsA64BitInteger)
{
    struct Case
    {
        const char* what;
        juce::var stored;
        juce::int64 expected;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases {
        { "zero", 0, 0 },
        { "small", 1234, 1234 },
        { "largest int", 2147483647, 2147483647 },
        { "just above int", (juce::int64) 2147483648LL, 2147483648LL },
        { "largest serial", (juce::int64) 4294967295LL, 4294967295LL },
        { "as an int64 that fits an int", (juce::int64) 77, 77 },
        { "a double", 3000000000.0, 3000000000LL },
        { "above 32 bits", (juce::int64) 4294967296LL, 0 },
        { "negative", -5, 0 },
        { "negative int64", (juce::int64) -2147483649LL, 0 },
        { "negative double", -1.0, 0 },
        { "a text", "4242", 0 },
        { "not a number", nan, 0 },
        { "an infinity", std::numeric_limits<double>::infinity(), 0 },
        { "a bool", true, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Saved by one instance, as a host keeps it, and restored into a fresh one that has chosen no unit. The
        // source's connection check is no part of this: on a slow machine its timer would come round mid-test.
        Varnel2PluginInstance source;
        source.stopTimer();
        source.varnelParamsManager.setNonAutomatableParamValue (nullptr, connectedDevSn, c.stored);
        const auto saved = stateOf (source);

        Varnel2PluginInstance target;
        restore (target, saved);
        pumpMessages();

        const auto restored = target.varnelParamsManager.getNonAutomatableParamValue (connectedDevSn);
        EXPECT_TRUE (restored.isInt() || restored.isInt64());
        EXPECT_EQ ((juce::int64) restored, c.expected);
    }

    // An instance that holds a serial above the int range has chosen its unit: a stored one does not replace it.
    Varnel2PluginInstance chosen;
    chosen.varnelParamsManager.setNonAutomatableParamValue (nullptr, connectedDevSn, (juce::int64) 0xF0000001LL);
    restore (chosen, HandMadeState().setting (connectedDevSn, 1234).bytes());
    pumpMessages();
    EXPECT_EQ ((juce::int64) chosen.varnelParamsManager.getNonAutomatableParamValue (connectedDevSn), 0xF0000001LL);
}

TEST_F (StateTreeTest, APresetNeverChangesTheSettingsOfTheRunningInstance)
{
    registry.setNonAutomatableParamValue (nullptr, connectedDevSn, 0);
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, true);
    const auto preset = HandMadeState()
                            .param (0, inputGain, 5.0)
                            .setting (connectedDevSn, 777)
                            .setting (linkInOutParam, false)
                            .setting (contentView, 2)
                            .setting (editorSize, 1.7)
                            .setting (recallLevelsFromPreset, true)
                            .setting (hintsVisible, true)
                            .bytes();

    const std::vector<int> instanceSettings { connectedDevSn, linkInOutParam, contentView, editorSize, recallLevelsFromPreset };
    std::vector<juce::var> before;
    for (int id : instanceSettings)
        before.push_back (registry.getNonAutomatableParamValue (id));

    loadAsPreset (registry, preset);
    pumpMessages();

    for (size_t i = 0; i < instanceSettings.size(); ++i)
        EXPECT_TRUE (registry.getNonAutomatableParamValue (instanceSettings[i]).equalsWithSameType (before[i])) << naParamName[instanceSettings[i]];
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (hintsVisible)) << "a restored setting still comes";
}

TEST_F (StateTreeTest, APresetKeepsTheLiveLevelsUnlessTheyAreRecalled)
{
    for (bool recall : { false, true })
    {
        SCOPED_TRACE (recall);
        Varnel2PluginInstance target;
        auto& r = target.varnelParamsManager;
        r.setNonAutomatableParamValue (nullptr, recallLevelsFromPreset, recall);
        r.setNonAutomatableParamValue (nullptr, linkInOutParam, false);
        r.setParamValue (nullptr, inputGain, 2.0f);
        r.setParamValue (nullptr, outputGain, -3.0f);

        loadAsPreset (r, HandMadeState().param (0, snapshot, 0.0).param (0, inputGain, 8.0).param (0, outputGain, 1.0).param (0, attack, 20.0).bytes());
        pumpMessages();

        EXPECT_EQ (r.getParamValue (attack), 20.0f);
        EXPECT_EQ (r.getParamValue (inputGain), recall ? 8.0f : 2.0f);
        EXPECT_EQ (r.getParamValue (outputGain), recall ? 1.0f : -3.0f);

        // The current row is what the user hears, so a save right after stores it.
        EXPECT_EQ (r.snapshots[0][inputGain], r.getParamValue (inputGain));
        EXPECT_EQ (r.snapshots[0][outputGain], r.getParamValue (outputGain));
    }

    // A host restore always recalls them.
    registry.setParamValue (nullptr, inputGain, 2.0f);
    restore (instance, HandMadeState().param (0, inputGain, 8.0).bytes());
    EXPECT_EQ (registry.getParamValue (inputGain), 8.0f);
}

TEST_F (StateTreeTest, ValuesFromOutsideAreMadeLegal)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    restore (instance, HandMadeState()
                           .param (0, snapshot, 0.0)
                           .param (0, inputGain, nan)               // default
                           .param (0, outputGain, 1e9)              // clamped
                           .param (0, release, 0.0)                 // never 0
                           .param (0, firstColorFreqCh1, 12.6)      // an index
                           .param (0, engage, inf)                  // default
                           .param (0, attack, "17.5")               // read as the framework reads text
                           .param (0, width, juce::var())           // no value: the default of its position
                           .param (1, 45, 3.0)                      // ignored
                           .setting (analyserZoom, nan)             // initial value
                           .setting (analyserResolution, 1e300)     // clamped to the int range
                           .setting (analyserSpeed, "0.5")          // the parameter's own kind
                           .setting (hintsVisible, 1)
                           .setting (windowMeterSizeScale, 1e300)   // not a float: the fallback
                           .setting (windowMeterScreenPositionX, -1e300)
                           .bytes());
    pumpMessages();

    EXPECT_EQ (registry.getParamValue (inputGain), 0.0f);
    EXPECT_EQ (registry.getParamValue (outputGain), 12.0f);
    EXPECT_EQ (registry.getParamValue (release), 1.0f);
    EXPECT_EQ (registry.getParamValue (firstColorFreqCh1), 13.0f);
    EXPECT_EQ (registry.getParamValue (engage), 1.0f);
    EXPECT_EQ (registry.getParamValue (attack), 17.5f);
    EXPECT_EQ (registry.snapshots[0][width], (float) registry.getDefaultValueForId (7)) << "position 7 among its siblings";

    EXPECT_TRUE (registry.getNonAutomatableParamValue (analyserZoom).equalsWithSameType (-90.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (analyserResolution).equalsWithSameType (2147483647));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (analyserSpeed).equalsWithSameType (0.5));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (hintsVisible).equalsWithSameType (true));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterSizeScale).equalsWithSameType (1.0));
    EXPECT_TRUE (registry.getNonAutomatableParamValue (windowMeterScreenPositionX).equalsWithSameType (std::numeric_limits<int>::min()));

    for (const auto& row : registry.snapshots)
        for (int id = 0; id < numAutomatableParams; ++id)
            EXPECT_EQ (row[(size_t) id], (float) sanitisePlainValue (id, row[(size_t) id], 0.0, false));
}

// The unit's third-octave levels arrive as a block of bytes: a state saved while a unit is linked must still
// read back, and a file that holds such bytes (as files written elsewhere may) must still be taken.
TEST_F (StateTreeTest, UnitMeasurementBytesNeitherBreakNorEnterTheState)
{
    const float bands[] { -12.0f, -24.0f, -36.0f };
    registry.setNonAutomatableParamValue (nullptr, windowRtaHwMeasure, juce::var (juce::MemoryBlock (bands, sizeof (bands))));
    registry.setParamValue (nullptr, attack, 12.0f);

    const auto saved = stateOf (instance);
    ASSERT_TRUE (treeOf (saved).isValid());

    Varnel2PluginInstance other;
    restore (other, saved);
    pumpMessages();
    EXPECT_EQ (other.varnelParamsManager.getParamValue (attack), 12.0f);
    EXPECT_TRUE (other.varnelParamsManager.getNonAutomatableParamValue (windowRtaHwMeasure).equalsWithSameType (-1));

    restore (other, HandMadeState()
                        .param (0, snapshot, 0.0)
                        .param (0, attack, 20.0)
                        .setting (windowRtaHwMeasure, juce::var (juce::MemoryBlock (bands, sizeof (bands))))
                        .bytes());
    pumpMessages();
    EXPECT_EQ (other.varnelParamsManager.getParamValue (attack), 20.0f);
    EXPECT_TRUE (other.varnelParamsManager.getNonAutomatableParamValue (windowRtaHwMeasure).equalsWithSameType (-1));
}

TEST_F (StateTreeTest, ColourLinkPassesThroughZeroAndNothingIsCopiedBetweenTheChannels)
{
    RecordingListener recorder;
    registry.addParamListener (&recorder, colorLinkMS, QfParamsManager::noInitialCallback);

    restore (instance, HandMadeState()
                           .param (0, colorLinkMS, 1.0)
                           .param (0, firstColorDriveCh1, 40.0)
                           .param (0, firstColorDriveCh2, 70.0)
                           .bytes());
    pumpMessages();

    ASSERT_EQ (recorder.values.size(), 2u);
    EXPECT_EQ (recorder.values[0].value, 0.0f);
    EXPECT_EQ (recorder.values[1].value, 1.0f);
    EXPECT_EQ (registry.getParamValue (firstColorDriveCh1), 40.0f);
    EXPECT_EQ (registry.getParamValue (firstColorDriveCh2), 70.0f);
    registry.removeParamListener (&recorder, colorLinkMS);
}

TEST_F (StateTreeTest, TheUnitLinkIsHeldOffAndPushedAfterAValidRestoreOnly)
{
    struct Probe : QfParamsManager::AutomatableParamListener
    {
        HidBridgeFlags& flags;
        bool alwaysSuspended = true;
        explicit Probe (HidBridgeFlags& f) : flags (f) {}
        void paramValueChanged (int, float) override { alwaysSuspended = alwaysSuspended && flags.suspended.load(); }
    } probe (instance.bridgeFlags);
    registry.addParamListener (&probe, inputGain, QfParamsManager::noInitialCallback);

    instance.bridgeFlags.firstFrameDone = true;
    restore (instance, juce::MemoryBlock ("garbage", 7));
    EXPECT_TRUE (instance.bridgeFlags.firstFrameDone.load()) << "data that is not a state touches nothing";

    restore (instance, HandMadeState().param (0, inputGain, 3.0).bytes());
    EXPECT_TRUE (probe.alwaysSuspended);
    EXPECT_FALSE (instance.bridgeFlags.suspended.load());
    EXPECT_FALSE (instance.bridgeFlags.firstFrameDone.load()) << "the next frame pushes the whole state";
    registry.removeParamListener (&probe, inputGain);
}

TEST_F (StateTreeTest, TheProgramStatePairIsTheSameState)
{
    registry.setParamValue (nullptr, attack, 42.0f);
    juce::MemoryBlock program;
    instance.getCurrentProgramStateInformation (program);
    EXPECT_EQ (program, stateOf (instance));

    Varnel2PluginInstance target;
    target.setCurrentProgramStateInformation (program.getData(), (int) program.getSize());
    EXPECT_EQ (target.varnelParamsManager.getParamValue (attack), 42.0f);
}
