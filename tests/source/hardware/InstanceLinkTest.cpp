#include "ProductFixture.h"
#include "SimulatedLink.h"
#include "StateFixture.h"
#include "TemporaryHome.h"

#include <hardware/HidBridge.h>
#include <hardware/HidBridgeWrapper.h>
#include <hardware/HidConnection.h>

#include <random>
#include <thread>

namespace
{
namespace NA = ParamData;
using Status = Varnel2HidManager::Status;

constexpr double pageMs = 4.0;
constexpr double frameMs = 3.0 * pageMs;
// The list settles 100 ms after an arrival; then the unit is opened once for its serial number.
constexpr double listingMs = 250.0;
constexpr int firstKnob = 1, lastKnob = 38;

vn2_sim_frame::Field controlField (int id)
{
    using K = Varnel2Frame::FieldKind;
    const auto field = HidParamTools::getAutomatableMapping (id).field;
    const auto size = (field.kind == K::int16 || field.kind == K::releasePair) ? 2 : 1;
    return { field.offset, size, field.kind == K::bits ? field.mask : (juce::uint8) 0xFF };
}

float randomPlainValue (int id, std::mt19937& random)
{
    const auto range = Varnel2ParamsManager::getRangeForId (id);
    return (float) range.convertFrom0to1 (std::uniform_real_distribution<double> (0.0, 1.0) (random));
}

// A hand on the unit: the control shows the unit integer of a plain value.
void turnKnob (Varnel2SimulatedUnit& unit, int id, float plain)
{
    unit.setField (controlField (id), HidParamTools::getLambdaHidFloatToInt (id) (plain));
}

int registryControl (Varnel2ParamsManager& registry, int id)
{
    return HidParamTools::getLambdaHidFloatToInt (id) (registry.getParamValue (id));
}

int registrySetting (Varnel2ParamsManager& registry, int naId)
{
    return HidParamTools::getNonAutomatableLambdaHidVarToInt (naId) (registry.getNonAutomatableParamValue (naId));
}

// Every control and mirrored setting whose unit integer differs between a frame of the unit and the registry.
std::vector<std::string> differences (Varnel2ParamsManager& registry, const std::array<juce::uint8, vn2_sim_frame::frameSize>& frame)
{
    std::vector<std::string> found;
    const auto note = [&found] (const char* kind, int id, int atUnit, int inRegistry)
    {
        if (atUnit != inRegistry)
            found.push_back (kind + std::to_string (id) + ": unit " + std::to_string (atUnit) + ", registry " + std::to_string (inRegistry));
    };

    for (int id = 1; id < NA::numAutomatableParams; ++id)
        note ("P ", id, HidParamTools::readHidUnitValue (frame.data(), id), registryControl (registry, id));
    for (const auto naId : HidParamTools::mirroredSettingIds)
        note ("NA ", naId, HidParamTools::readNonAutomatableHidUnitValue (frame.data(), naId), registrySetting (registry, naId));

    return found;
}

std::vector<std::string> differences (Varnel2ParamsManager& registry, const Varnel2SimulatedUnit& unit)
{
    return differences (registry, unit.getFrame());
}

std::vector<float> controlValues (Varnel2ParamsManager& registry)
{
    std::vector<float> values;
    for (int id = 0; id < NA::numAutomatableParams; ++id)
        values.push_back (registry.getParamValue (id));
    return values;
}

// Every knob the unit would send gets a legal value of its own, written as an editor control would.
void setRandomControls (Varnel2ParamsManager& registry, QfParamsManager::AutomatableParamListener& source, unsigned seed)
{
    std::mt19937 random (seed);
    for (int id = firstKnob; id <= lastKnob; ++id)
        registry.setParamValue (&source, id, randomPlainValue (id, random));
}

void want (Varnel2ParamsManager& registry, juce::int64 serial)
{
    registry.setNonAutomatableParamValue (nullptr, NA::shouldBeConnected, true);
    registry.setNonAutomatableParamValue (nullptr, NA::connectedDevSn, serial);
}

bool isConnected (Varnel2ParamsManager& registry)
{
    return (bool) registry.getNonAutomatableParamValue (NA::isConnected);
}

// The link singleton's manager on a simulated backend the test turns by hand, on a clock it steps. Each instance
// is built with its connection timer stopped: the test calls the check itself, as the timer would.
class InstanceLink : public ::testing::Test
{
protected:
    InstanceLink()
    {
        Varnel2HidConnection::setManagerFactory ([this]
        {
            auto built = std::make_unique<Varnel2HidManager> (simulatedLinkOptions (clock.function(), true, backend));
            manager = built.get();
            return built;
        });
    }

    ~InstanceLink() override
    {
        // The last instance takes the link down with it.
        instances.clear();
        pumpMessages();
        Varnel2HidConnection::setManagerFactory (nullptr);
    }

    void SetUp() override
    {
        first = &addInstance();
        ASSERT_NE (manager, nullptr) << "the link singleton was left alive by an earlier test";
        ASSERT_EQ (Varnel2HidConnection::get()->manager.get(), manager);
    }

    Varnel2PluginInstance& addInstance()
    {
        auto& instance = *instances.emplace_back (std::make_unique<Varnel2PluginInstance>());
        instance.varnelParamsManager.undoManager.setClock ([this] { return undoNow; });
        dialogs.attachTo (instance);
        instance.prepareBridge = [this] (Varnel2HidBridge& bridge)
        {
            bridge.setClock ([this] { return clock.nowMs; });
            bridge.setWallClock ([] { return (juce::int64) 1700000000000; });
        };

        constructionArmedTimer = instance.isTimerRunning();
        instance.stopTimer();
        return instance;
    }

    void destroy (Varnel2PluginInstance& instance)
    {
        instances.erase (std::find_if (instances.begin(), instances.end(), [&] (auto& owned) { return owned.get() == &instance; }));
    }

    ManualPump<Varnel2HidManager> pump() { return { clock, *backend, *manager }; }

    // The link's time, with everything it posted to the message thread delivered.
    void run (double ms)
    {
        pump().advance (ms);
        pumpMessages();
    }

    // One tick of the connection check in place of the timer; whether the check left the timer armed.
    static bool check (Varnel2PluginInstance& instance)
    {
        instance.timerCallback();
        const auto armed = instance.isTimerRunning();
        instance.stopTimer();
        return armed;
    }

    std::shared_ptr<Varnel2SimulatedUnit> plugUnit (juce::uint32 serial, HidBackend::DeviceRef* ref = nullptr)
    {
        auto unit = std::make_shared<Varnel2SimulatedUnit> (serial, 1, 3, pageMs);
        const auto plugged = backend->plug (varnel2UnitSetup (unit));
        if (ref != nullptr)
            *ref = plugged;
        run (listingMs);
        return unit;
    }

    std::vector<Varnel2HidManager::ConnectionStatus> rows() { return *manager->getConnectionList(); }

    static bool holds (const Varnel2PluginInstance& instance, const Varnel2HidManager::ConnectionStatus& row)
    {
        return instance.hidBridgeWrapper != nullptr && row.listener == instance.hidBridgeWrapper.get();
    }

    static Varnel2HidBridge& bridgeOf (Varnel2PluginInstance& instance)
    {
        return dynamic_cast<Varnel2HidBridge&> (instance.hidBridgeWrapper->getFrameLayer());
    }

    // Links the instance to the only unit and lets the whole state reach it.
    bool linkToOnlyUnit (Varnel2PluginInstance& instance)
    {
        want (instance.varnelParamsManager, 0);
        const auto armed = check (instance);
        run (6 * frameMs);
        return ! armed && isConnected (instance.varnelParamsManager);
    }

    // Gestures begun by knobs end, resends fall due and echoes come back.
    void quiesce (Varnel2PluginInstance& instance)
    {
        for (int round = 0; round < 3; ++round)
        {
            run (HidParameterMirror::resendIntervalMs + 4 * frameMs);
            if (instance.hidBridgeWrapper != nullptr)
                for (int id = 0; id < Varnel2HidBridge::numAutomatable; ++id)
                    bridgeOf (instance).getAutomatableMirror (id).timerCallback();
            pumpMessages();
        }
    }

    static int queuedUnitValues (Varnel2PluginInstance& instance)
    {
        int queued = 0;
        for (int id = 0; id < Varnel2HidBridge::numAutomatable; ++id)
            queued += bridgeOf (instance).getAutomatableMirror (id).isUpdatePending() ? 1 : 0;
        return queued;
    }

    int outputReportsSent() const
    {
        const auto sent = backend->getSentReports();
        return (int) std::count_if (sent.begin(), sent.end(), [] (auto& r) { return r.type == HidBackend::ReportType::output; });
    }

    void send (Varnel2PluginInstance& instance, const juce::Identifier& id)
    {
        instance.sendCommand (std::make_unique<QfCommand> (id));
        pumpMessages();
    }

    ManualClock clock;
    SimulatedHidBackend* backend = nullptr;
    Varnel2HidManager* manager = nullptr;
    std::vector<std::unique_ptr<Varnel2PluginInstance>> instances;
    Varnel2PluginInstance* first = nullptr;
    bool constructionArmedTimer = false;
    juce::uint32 undoNow = 1000000;
    EditorControl control;
    DialogRecorder dialogs;
};

TEST_F (InstanceLink, TheOnlyFreeUnitIsLinkedStoredAndPushedThenLeftInPeace)
{
    EXPECT_TRUE (constructionArmedTimer) << "the check runs from construction on";
    auto& registry = first->varnelParamsManager;
    setRandomControls (registry, control, 11);
    registry.setNonAutomatableParamValue (nullptr, NA::linkInOutParam, true);
    pumpMessages();

    const auto unit = plugUnit (4242);
    std::mt19937 random (5);
    for (int id = firstKnob; id <= lastKnob; ++id)
        turnKnob (*unit, id, randomPlainValue (id, random));
    ASSERT_EQ (rows().size(), 1u);
    ASSERT_EQ (rows()[0].serialNumber, 4242);

    want (registry, 0);
    EXPECT_FALSE (check (*first)) << "the timer stays stopped while a unit is linked";
    EXPECT_EQ ((juce::int64) registry.getNonAutomatableParamValue (NA::connectedDevSn), 4242);
    EXPECT_TRUE (holds (*first, rows()[0]));

    const auto before = controlValues (registry);
    run (6 * frameMs);
    EXPECT_TRUE (isConnected (registry));
    EXPECT_TRUE (unit->isOpen());
    EXPECT_EQ (rows()[0].status, Status::statusOpen);
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {}) << "the plug-in's whole state reached the unit";
    EXPECT_EQ (controlValues (registry), before) << "the unit's own values did not come back";

    const auto replies = unit->getRepliesApplied();
    const auto reports = outputReportsSent();
    EXPECT_GE (replies, 1);
    run (40 * frameMs);
    EXPECT_EQ (unit->getRepliesApplied(), replies) << "no reply without a reason";
    EXPECT_EQ (outputReportsSent(), reports);
    EXPECT_EQ (first->parkedCommand, nullptr);
    EXPECT_FALSE (first->isTimerRunning());
}

TEST_F (InstanceLink, UnplugReArmsTheCheckAndReplugLinksAndPushesAgain)
{
    auto& registry = first->varnelParamsManager;
    HidBackend::DeviceRef ref {};
    const auto unit = plugUnit (31, &ref);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    ASSERT_FALSE (first->isTimerRunning());

    backend->unplug (ref);
    run (frameMs);
    EXPECT_FALSE (isConnected (registry));
    EXPECT_TRUE (first->isTimerRunning()) << "the link going down re-arms the check";
    first->stopTimer();
    EXPECT_FALSE (unit->isOpen());

    run (listingMs);
    EXPECT_TRUE (rows().empty());
    EXPECT_TRUE (check (*first)) << "nothing to link while the unit is away";
    EXPECT_EQ (first->parkedCommand, nullptr) << "a serial is stored: no one is asked";

    // Both sides move while apart; the plug-in wins on the way back.
    registry.setParamValue (&control, NA::inputGain, 2.5f);
    turnKnob (*unit, NA::inputGain, -7.0f);
    turnKnob (*unit, NA::hpfFreq, 80.0f);

    ref = backend->plug (varnel2UnitSetup (unit));
    run (listingMs);
    EXPECT_FALSE (check (*first));
    EXPECT_TRUE (holds (*first, rows()[0]));
    run (6 * frameMs);
    EXPECT_TRUE (isConnected (registry));
    EXPECT_FLOAT_EQ (registry.getParamValue (NA::inputGain), 2.5f);
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});
}

TEST_F (InstanceLink, AWholeSetChangeDropsKnobValuesOnTheirWayOnEveryLinkNotOnlyTheFirst)
{
    auto& registry = first->varnelParamsManager;
    HidBackend::DeviceRef ref {};
    const auto unit = plugUnit (32, &ref);

    for (const auto* link : { "first link", "after a replug" })
    {
        SCOPED_TRACE (link);
        ASSERT_TRUE (linkToOnlyUnit (*first));

        turnKnob (*unit, NA::attack, 77.0f);
        pump().advance (2 * frameMs);
        ASSERT_GT (queuedUnitValues (*first), 0);
        first->commandFallback (std::make_unique<QfCommand> (Ids::qfVarnel2::resetPreset));
        quiesce (*first);
        EXPECT_FLOAT_EQ (registry.getParamValue (NA::attack), (float) registry.getDefaultValueForId (NA::attack));
        EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});

        backend->unplug (ref);
        run (listingMs);
        ref = backend->plug (varnel2UnitSetup (unit));
        run (listingMs);
    }
}

TEST_F (InstanceLink, AStoredSerialThatIsAbsentWaitsSilentlyAndLinksOnceItIsPlugged)
{
    auto& registry = first->varnelParamsManager;
    const auto other = plugUnit (555);
    want (registry, 999);

    for (int tick = 0; tick < 3; ++tick)
    {
        EXPECT_TRUE (check (*first));
        run (frameMs);
    }

    EXPECT_EQ (first->hidBridgeWrapper, nullptr) << "each failed attempt drops its report layer";
    EXPECT_EQ (rows()[0].listener, nullptr) << "never falls back to another unit";
    EXPECT_FALSE (other->isOpen());
    EXPECT_EQ (first->parkedCommand, nullptr) << "no device selector while a serial is stored";
    EXPECT_EQ (first->getNumWaitingCommands(), 0);

    const auto wanted = plugUnit (999);
    ASSERT_EQ (rows().size(), 2u);
    EXPECT_FALSE (check (*first));
    EXPECT_TRUE (holds (*first, rows()[1]));
    EXPECT_EQ (rows()[0].listener, nullptr);
    run (6 * frameMs);
    EXPECT_TRUE (isConnected (registry));
    EXPECT_TRUE (wanted->isOpen());
    EXPECT_FALSE (other->isOpen());
    EXPECT_EQ ((juce::int64) registry.getNonAutomatableParamValue (NA::connectedDevSn), 999);
    EXPECT_EQ (differences (registry, *wanted), std::vector<std::string> {});
}

TEST_F (InstanceLink, AReloadedProjectFindsItsUnitAgainWhateverItsSerial)
{
    constexpr juce::int64 serial = 0xF0000001LL; // above the int range
    const auto other = plugUnit (1234);
    const auto unit = plugUnit ((juce::uint32) serial);
    ASSERT_EQ (rows().size(), 2u);
    ASSERT_EQ (rows()[1].serialNumber, serial);

    want (first->varnelParamsManager, serial);
    ASSERT_FALSE (check (*first));
    run (6 * frameMs);
    ASSERT_TRUE (isConnected (first->varnelParamsManager));
    const auto saved = stateOf (*first);

    // The project is closed and opened again: a new instance takes the saved state, the old one goes.
    auto& reloaded = addInstance();
    destroy (*first);
    run (listingMs);
    ASSERT_FALSE (unit->isOpen());

    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages();
    EXPECT_EQ ((juce::int64) reloaded.varnelParamsManager.getNonAutomatableParamValue (NA::connectedDevSn), serial);

    EXPECT_FALSE (check (reloaded)) << "the stored unit is found and linked";
    EXPECT_TRUE (holds (reloaded, rows()[1]));
    run (6 * frameMs);
    EXPECT_TRUE (isConnected (reloaded.varnelParamsManager));
    EXPECT_TRUE (unit->isOpen());
    EXPECT_FALSE (other->isOpen());
}

TEST_F (InstanceLink, TwoFreeUnitsAskTheUserAndOnlyTheNewestRequestIsParked)
{
    want (first->varnelParamsManager, 0);
    EXPECT_TRUE (check (*first));
    pumpMessages();
    EXPECT_EQ (first->parkedCommand, nullptr) << "no unit at all: nothing to choose from";

    const auto a = plugUnit (1001);
    const auto b = plugUnit (1002);
    ASSERT_EQ (rows().size(), 2u);

    EXPECT_TRUE (check (*first));
    EXPECT_EQ (first->hidBridgeWrapper, nullptr);
    pumpMessages();
    ASSERT_NE (first->parkedCommand, nullptr) << "no editor took the request";
    EXPECT_EQ (first->parkedCommand->id, Ids::qfVarnel2::showDeviceSelector);
    const auto* older = first->parkedCommand.get();

    EXPECT_TRUE (check (*first));
    pumpMessages();
    ASSERT_NE (first->parkedCommand, nullptr);
    EXPECT_NE (first->parkedCommand.get(), older) << "the newest request replaces the older";
    EXPECT_EQ (first->parkedCommand->id, Ids::qfVarnel2::showDeviceSelector);
    EXPECT_EQ (first->getNumWaitingCommands(), 0);

    run (4 * frameMs);
    EXPECT_FALSE (a->isOpen());
    EXPECT_FALSE (b->isOpen());
    for (const auto& row : rows())
        EXPECT_EQ (row.listener, nullptr);
    EXPECT_EQ ((juce::int64) first->varnelParamsManager.getNonAutomatableParamValue (NA::connectedDevSn), 0);
}

enum class Release
{
    disconnect,
    destruction
};

class InstanceLinkShared : public InstanceLink,
                           public ::testing::WithParamInterface<Release>
{
};

TEST_P (InstanceLinkShared, TheSecondInstanceWaitsUntilTheFirstReleasesTheUnit)
{
    const auto unit = plugUnit (777);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    auto& second = addInstance();
    auto& registry = second.varnelParamsManager;
    setRandomControls (registry, control, 23);

    want (registry, 0);
    EXPECT_TRUE (check (second)) << "no free unit: waits";
    pumpMessages();
    EXPECT_EQ (second.parkedCommand, nullptr) << "no unit is closed: no one is asked";

    want (registry, 777);
    EXPECT_TRUE (check (second)) << "its unit is held by the first";
    EXPECT_TRUE (holds (*first, rows()[0]));
    run (4 * frameMs);
    EXPECT_FALSE (isConnected (registry));

    if (GetParam() == Release::disconnect)
    {
        first->varnelParamsManager.setNonAutomatableParamValue (nullptr, NA::shouldBeConnected, false);
        first->disconnectHardware();
    }
    else
    {
        destroy (*first);
    }

    EXPECT_TRUE (check (second)) << "the unit is still closing";
    run (2 * HidManager::serviceIntervalMs);
    EXPECT_EQ (rows()[0].status, Status::statusFree);

    EXPECT_FALSE (check (second));
    EXPECT_TRUE (holds (second, rows()[0]));
    run (6 * frameMs);
    EXPECT_TRUE (isConnected (registry));
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});

    if (GetParam() == Release::disconnect)
    {
        EXPECT_FALSE (isConnected (first->varnelParamsManager));
    }
}

INSTANTIATE_TEST_SUITE_P (Release, InstanceLinkShared, ::testing::Values (Release::disconnect, Release::destruction));

TEST_F (InstanceLink, PresetLoadAndSnapshotRecallWhileKnobsTurnLeaveRegistryAndUnitEqual)
{
    auto& registry = first->varnelParamsManager;
    TemporaryFolder folder;
    const auto presetFile = folder.folder.getChildFile ("turning.qfrp");
    setRandomControls (registry, control, 41);
    pumpMessages();
    const auto state = stateOf (*first);
    ASSERT_TRUE (presetFile.replaceWithData (state.getData(), state.getSize()));

    const auto unit = plugUnit (88);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    constexpr int recalled = 7;

    struct Case
    {
        const char* name;
        bool isRecall;
    };
    const Case cases[] { { "preset load", false }, { "snapshot recall", true } };

    std::mt19937 random (47);
    std::uniform_int_distribution<int> pick (firstKnob, lastKnob);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setRandomControls (registry, control, 53);
        fillRowsWithLegalValues (registry, 43, registry.currentSnapshot);
        const auto storedRow = registry.snapshots[recalled];
        quiesce (*first);
        ASSERT_EQ (differences (registry, *unit), std::vector<std::string> {});

        // Knobs turning frame after frame; the last turns are still on their way to the registry.
        for (int turn = 0; turn < 12; ++turn)
        {
            const auto id = pick (random);
            turnKnob (*unit, id, randomPlainValue (id, random));
            pump().advance (frameMs);
            if (turn % 4 == 0)
                pumpMessages (1);
        }
        ASSERT_GT (queuedUnitValues (*first), 0) << "the race needs knob values still on their way";

        if (c.isRecall)
        {
            // The recall runs on a later turn of the message thread.
            registry.setParamValue (&control, NA::snapshot, (float) recalled);
            quiesce (*first);

            for (int id = 1; id < NA::numAutomatableParams; ++id)
                EXPECT_FLOAT_EQ (registry.getParamValue (id), storedRow[(size_t) id]) << "P " << id << " of the recalled snapshot";
        }
        else
        {
            first->loadPresetFromFile (presetFile);
            ASSERT_TRUE (dialogs.alerts.empty());
            const auto loaded = controlValues (registry);
            quiesce (*first);

            EXPECT_EQ (controlValues (registry), loaded) << "nothing the unit sent before the load came in after it";
        }

        EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});
    }
}

TEST_F (InstanceLink, AStateSavedWhileLinkedReadsBack)
{
    auto& registry = first->varnelParamsManager;
    const auto unit = plugUnit (89);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    run (4 * frameMs);

    registry.setParamValue (&control, NA::attack, 12.0f);
    const auto state = stateOf (*first);
    registry.setParamValue (&control, NA::attack, 30.0f);

    EXPECT_TRUE (Varnel2StateTree::parse (state.getData(), state.getSize()).hasType (Varnel2StateTree::rootType));
    first->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages();
    EXPECT_FLOAT_EQ (registry.getParamValue (NA::attack), 12.0f) << "the host's restore of a project saved while the unit was on";
}

// Records the unit's side of the hand-shake flags each time a whole-set change holds the link off.
struct SuspendProbe
{
    struct Seen
    {
        bool suspended, firstFrameDone;
    };

    ~SuspendProbe()
    {
        if (attached != nullptr)
            attached->removeQueuedValueHooks (this);
    }

    void attachTo (HidBridgeFlags& flags)
    {
        attached = &flags;
        flags.addQueuedValueHooks ({ this, [this, &flags] { seen.push_back ({ flags.suspended.load(), flags.firstFrameDone.load() }); }, [] {} });
    }

    HidBridgeFlags* attached = nullptr;

    std::vector<Seen> seen;
};

TEST_F (InstanceLink, ResetPresetWithTheGainLinkOnGivesEveryDefaultAndPushesIt)
{
    auto& registry = first->varnelParamsManager;
    const auto unit = plugUnit (61);
    ASSERT_TRUE (linkToOnlyUnit (*first));

    setRandomControls (registry, control, 61);
    registry.setParamValue (&control, NA::inputGain, 4.0f);
    registry.setParamValue (&control, NA::outputGain, -3.0f);
    registry.setNonAutomatableParamValue (nullptr, NA::linkInOutParam, true);
    pumpMessages();

    send (*first, Ids::qfVarnel2::resetPreset);
    quiesce (*first);

    for (int id = 1; id < NA::numAutomatableParams; ++id)
        EXPECT_FLOAT_EQ (registry.getParamValue (id), (float) registry.getDefaultValueForId (id)) << "P " << id;
    EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (NA::linkInOutParam)) << "the gain link is on again";
    EXPECT_EQ (registry.getNonAutomatableParamValue (NA::selectedPreset).toString(), "Default");
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});
}

TEST_F (InstanceLink, PasteAndPasteToAllApplyTheClipboardAndPushIt)
{
    auto& registry = first->varnelParamsManager;
    const auto unit = plugUnit (62);
    ASSERT_TRUE (linkToOnlyUnit (*first));

    setRandomControls (registry, control, 71);
    send (*first, Ids::qfVarnel2::copy);
    ASSERT_TRUE (registry.isClipboardFilled);
    const auto clipboard = registry.clipboard;

    // paste: the live values only.
    setRandomControls (registry, control, 73);
    fillRowsWithLegalValues (registry, 75, registry.currentSnapshot);
    auto rowsBefore = registry.snapshots;
    send (*first, Ids::qfVarnel2::paste);
    quiesce (*first);

    for (int id = 1; id < NA::numAutomatableParams; ++id)
        EXPECT_FLOAT_EQ (registry.getParamValue (id), clipboard[(size_t) id]) << "P " << id;
    for (int row = 0; row < NA::numSnapshots; ++row)
    {
        if (row != registry.currentSnapshot)
        {
            EXPECT_EQ (registry.snapshots[(size_t) row], rowsBefore[(size_t) row]) << "snapshot " << row;
        }
    }
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});

    // pasteToAll: every snapshot as well, each keeping its snapshot slot.
    setRandomControls (registry, control, 77);
    fillRowsWithLegalValues (registry, 79, registry.currentSnapshot);
    rowsBefore = registry.snapshots;
    send (*first, Ids::qfVarnel2::pasteToAll);
    quiesce (*first);

    for (int row = 0; row < NA::numSnapshots; ++row)
    {
        SCOPED_TRACE (row);
        EXPECT_EQ (registry.snapshots[(size_t) row][NA::snapshot], rowsBefore[(size_t) row][NA::snapshot]);
        for (int id = 1; id < NA::numAutomatableParams; ++id)
            EXPECT_EQ (registry.snapshots[(size_t) row][(size_t) id], clipboard[(size_t) id]) << "P " << id;
    }
    for (int id = 1; id < NA::numAutomatableParams; ++id)
        EXPECT_FLOAT_EQ (registry.getParamValue (id), clipboard[(size_t) id]) << "P " << id;
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});
}

TEST_F (InstanceLink, PasteWithAnEmptyClipboardStillHoldsTheLinkAndPushesTheWholeSet)
{
    auto& registry = first->varnelParamsManager;
    const auto unit = plugUnit (63);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    run (10 * frameMs);
    ASSERT_FALSE (registry.isClipboardFilled);

    SuspendProbe probe;
    probe.attachTo (first->bridgeFlags);
    const auto before = controlValues (registry);

    for (const auto* command : { &Ids::qfVarnel2::paste, &Ids::qfVarnel2::pasteToAll })
    {
        SCOPED_TRACE (command->toString());
        probe.seen.clear();
        send (*first, *command);

        ASSERT_EQ (probe.seen.size(), 1u) << "the link was held off once";
        EXPECT_TRUE (probe.seen[0].suspended) << "suspended before queued unit values are dropped";
        EXPECT_TRUE (probe.seen[0].firstFrameDone) << "the full push is asked for only on the way out";
        EXPECT_FALSE (first->bridgeFlags.suspended.load());
        EXPECT_FALSE (first->bridgeFlags.firstFrameDone.load()) << "the next frame pushes the whole set";
        EXPECT_EQ (controlValues (registry), before);

        run (frameMs + 1.0);
        EXPECT_TRUE (first->bridgeFlags.firstFrameDone.load());
        run (4 * frameMs);
        EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});
    }
}

TEST_F (InstanceLink, RevertHardwareSettingsSendsTheUnitItsOwnFirstFrameOnlyWhileLinked)
{
    auto& registry = first->varnelParamsManager;
    send (*first, Ids::qfVarnel2::revertHardwareSettings);
    EXPECT_EQ (first->hidBridgeWrapper, nullptr) << "no unit: nothing to revert";

    // The unit's own values differ from the plug-in's in controls no linker follows, so that what comes back
    // moves nothing else.
    setRandomControls (registry, control, 85);
    pumpMessages();
    const auto unit = plugUnit (64);
    for (int id = 1; id < NA::numAutomatableParams; ++id)
        turnKnob (*unit, id, registry.getParamValue (id));
    const std::map<int, float> ownValues { { NA::attack, 42.0f }, { NA::release, 900.0f }, { NA::grRange, 7.5f }, { NA::hpfFreq, 60.0f } };
    for (const auto& [id, plain] : ownValues)
        turnKnob (*unit, id, plain);
    const auto ownFrame = unit->getFrame();

    ASSERT_TRUE (linkToOnlyUnit (*first));
    quiesce (*first);
    for (const auto& [id, plain] : ownValues)
        ASSERT_NE (HidParamTools::readHidUnitValue (unit->getFrame().data(), id), HidParamTools::readHidUnitValue (ownFrame.data(), id));

    const auto replies = unit->getRepliesApplied();
    send (*first, Ids::qfVarnel2::revertHardwareSettings);
    quiesce (*first);

    EXPECT_GT (unit->getRepliesApplied(), replies);
    const auto now = unit->getFrame();
    for (int id = 1; id < NA::numAutomatableParams; ++id)
        EXPECT_EQ (HidParamTools::readHidUnitValue (now.data(), id), HidParamTools::readHidUnitValue (ownFrame.data(), id)) << "P " << id;
    for (const auto naId : HidParamTools::mirroredSettingIds)
        EXPECT_EQ (HidParamTools::readNonAutomatableHidUnitValue (now.data(), naId),
                   HidParamTools::readNonAutomatableHidUnitValue (ownFrame.data(), naId))
            << "NA " << naId;
    for (const auto& [id, plain] : ownValues)
        EXPECT_FLOAT_EQ (registry.getParamValue (id), plain) << "the registry follows the unit, P " << id;
}

TEST_F (InstanceLink, ResetKMeterClipsGoesOutWithTheNextReplyOnlyWhileLinked)
{
    send (*first, Ids::qfVarnel2::resetKMeterClips);
    EXPECT_FALSE (first->bridgeFlags.resetKMeterClipsRequest.load()) << "no unit: nothing to ask";

    const auto unit = plugUnit (65);
    ASSERT_TRUE (linkToOnlyUnit (*first));
    run (10 * frameMs);
    const auto replies = unit->getRepliesApplied();

    send (*first, Ids::qfVarnel2::resetKMeterClips);
    run (10 * frameMs);
    EXPECT_EQ (unit->getKMeterClipResets(), 1);
    EXPECT_EQ (unit->getRepliesApplied(), replies + 1) << "one reply carries it";
}

// Remembers the last value each meter setting was given, and outlives the registry it listens to.
struct MeterProbe : QfParamsManager::NonAutomatableParamListener
{
    std::map<int, double> last;
    void nonAutomatableParamValueChanged (int id, juce::var value) override { last[id] = (double) value; }
};

class InstanceLinkDestruction : public InstanceLink,
                                public ::testing::WithParamInterface<bool>
{
};

TEST_P (InstanceLinkDestruction, NothingReachesTheDestroyedInstanceAndItsMetersComeToRest)
{
    const auto anotherKeepsTheLink = GetParam();
    auto* other = anotherKeepsTheLink ? &addInstance() : nullptr;
    auto& registry = first->varnelParamsManager;
    const auto unit = plugUnit (66);
    ASSERT_TRUE (linkToOnlyUnit (*first));

    unit->setField ({ Varnel2Frame::inputPeakCh1Offset, 2 }, -60);
    unit->setField ({ Varnel2Frame::inputRmsCh1Offset, 2 }, -120);
    unit->setField ({ Varnel2Frame::gainReductionCh1Offset, 2 }, 35);
    unit->setField ({ Varnel2Frame::kMeterAvgCh1Offset, 2 }, -200);
    unit->setField ({ Varnel2Frame::clipperCh1Offset, 1 }, 128);
    run (4 * frameMs);
    ASSERT_GT ((double) registry.getNonAutomatableParamValue (NA::gainReductionCh1), 3.0);

    const std::array<std::pair<int, double>, 6> restValues { { { NA::inputPeakLevelCh1, -100.0 }, { NA::inputPeakHoldCh1, -100.0 },
                                                               { NA::inputRmsLevelCh1, -100.0 }, { NA::windowKMeterAvgCh1, -100.0 },
                                                               { NA::gainReductionCh1, 0.0 }, { NA::clipperLevel, 0.0 } } };
    MeterProbe probe;
    for (const auto& [id, rest] : restValues)
        registry.addNonAutomatableParamListener (&probe, id, QfParamsManager::noInitialCallback);

    // Unit values, meters and a link-down notice are still on their way when the instance goes.
    turnKnob (*unit, NA::inputGain, 6.5f);
    pump().advance (3 * frameMs);
    destroy (*first);

    for (const auto& [id, rest] : restValues)
        EXPECT_DOUBLE_EQ (probe.last[id], rest) << "NA " << id;

    if (anotherKeepsTheLink)
    {
        run (10 * frameMs);
        EXPECT_FALSE (unit->isOpen());
        ASSERT_EQ (rows().size(), 1u);
        EXPECT_EQ (rows()[0].listener, nullptr);
        EXPECT_EQ (rows()[0].status, Status::statusFree);
        EXPECT_FALSE (other->isTimerRunning());
    }
    else
    {
        pumpMessages();
        EXPECT_FALSE (unit->isOpen()) << "the last instance took the link down";
    }
}

INSTANTIATE_TEST_SUITE_P (Keeping, InstanceLinkDestruction, ::testing::Bool());

// The link singleton's manager runs its own link thread on the simulated backend, on the real clock.
class InstanceLinkConcurrency : public ::testing::Test
{
protected:
    InstanceLinkConcurrency()
    {
        Varnel2HidConnection::setManagerFactory ([this]
        {
            SimulatedHidBackend* built = nullptr;
            auto owned = std::make_unique<Varnel2HidManager> (
                simulatedLinkOptions ([] { return juce::Time::getMillisecondCounterHiRes(); }, false, built));
            built->plug (varnel2UnitSetup (unit));
            return owned;
        });
    }

    ~InstanceLinkConcurrency() override { Varnel2HidConnection::setManagerFactory (nullptr); }

    std::shared_ptr<Varnel2SimulatedUnit> unit = std::make_shared<Varnel2SimulatedUnit> (9090, 1, 3, 1.0);
};

TEST_F (InstanceLinkConcurrency, KnobsAtTheUnitAndRegistryChangesRaceThroughALinkMadeByTheCheck)
{
    auto instance = std::make_unique<Varnel2PluginInstance>();
    auto& registry = instance->varnelParamsManager;
    EditorControl control;
    auto* connection = Varnel2HidConnection::get();
    ASSERT_NE (connection, nullptr);

    ASSERT_TRUE (pumpUntil ([&] { const auto r = *connection->manager->getConnectionList(); return ! r.empty() && r[0].status == Status::statusFree && r[0].serialNumber == 9090; }, 5000));
    want (registry, 0);
    instance->timerCallback();
    ASSERT_NE (instance->hidBridgeWrapper, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return isConnected (registry) && unit->getRepliesApplied() > 0; }, 5000));

    std::atomic<bool> stop { false };
    std::atomic<int> knobTurns { 0 };
    std::thread hand ([&]
    {
        std::mt19937 random (101);
        std::uniform_int_distribution<int> pick (firstKnob, lastKnob);
        while (! stop)
        {
            const auto id = pick (random);
            turnKnob (*unit, id, randomPlainValue (id, random));
            ++knobTurns;
            std::this_thread::sleep_for (std::chrono::milliseconds (1 + (int) (random() % 4)));
        }
    });

    std::mt19937 random (103);
    std::uniform_int_distribution<int> pick (firstKnob, lastKnob);
    std::vector<int> flagSettings;
    for (const auto naId : HidParamTools::mirroredSettingIds)
        if (const auto* mapping = HidParamTools::findSettingMapping (naId); mapping->conversion == HidParamTools::SettingConversion::flag)
            flagSettings.push_back (naId);

    const auto repliesBefore = unit->getRepliesApplied();
    int replacements = 0;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * stressSecondsCapped (2.0, 30.0);

    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        for (int n = 0; n < 3; ++n)
        {
            const auto id = pick (random);
            registry.setParamValue (&control, id, randomPlainValue (id, random));
        }

        if (! flagSettings.empty() && random() % 8 == 0)
            registry.setNonAutomatableParamValue (nullptr, flagSettings[random() % flagSettings.size()], random() % 2 == 0);

        switch (random() % 40)
        {
            case 0: registry.setParamValue (&control, NA::snapshot, (float) (random() % NA::numSnapshots)); ++replacements; break;
            case 1: instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::resetPreset)); ++replacements; break;
            case 2: instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::copy)); break;
            case 3: instance->sendCommand (std::make_unique<QfCommand> (Ids::qfVarnel2::paste)); ++replacements; break;
            default: break;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    stop = true;
    hand.join();

    EXPECT_GT (knobTurns.load(), 0);
    EXPECT_GT (replacements, 0);
    EXPECT_GT (unit->getRepliesApplied(), repliesBefore);
    EXPECT_TRUE (isConnected (registry)) << "the link held through it all";

    // Quiet now: gestures end, resends go out, echoes come back.
    pumpUntil ([&] { return differences (registry, *unit).empty(); }, 10000);
    EXPECT_EQ (differences (registry, *unit), std::vector<std::string> {});

    instance.reset();
    EXPECT_FALSE (unit->isOpen());
}
} // namespace
