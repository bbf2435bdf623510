#include "ParamsManager.h"
#include "CommandIds.h"
#include "PluginInstance.h"
#include "RaisedFlag.h"
#include "StateTree.h"

using namespace ParamData;

Varnel2ParamsManager::Varnel2ParamsManager (Varnel2PluginInstance& owner)
    : pluginInstance (owner),
      settingsFile (QfSettingsFile::getInstance()),
      undoManager (*this)
{
    if (settingsFile != nullptr)
        settingsFile->init (settingsTreeType);

    // OUTPUT GAIN's default, and so every snapshot row and the first undo state, sit at minus the stored offset.
    outGainOffsetCopy.store ((double) loadInitialValue (ParamData::outGainOffset));

    for (int id = 0; id < numAutomatableParams; ++id)
    {
        // The processor base takes ownership when the instance adds it.
        addHostParameter (createHostParameter (id).release());

        const auto plainDefault = (float) getDefaultValueForId (id);

        for (auto& row : snapshots)
            row[(size_t) id] = plainDefault;

        undoManager.setInitialValue (id, plainDefault);
        addParamListener (&undoManager, id, noInitialCallback);
    }

    for (int id = 0; id < numNonAutomatableParams; ++id)
    {
        addNonAutomatableParam (loadInitialValue (id));
        naParamBarriers.push_back (std::make_unique<ThreadBarierNonAutomatableParameter> (*this, id));
    }

    gainLinker = std::make_unique<GainParameterLinker> (*this);
    colorLinker = std::make_unique<ColorParamsLinker> (*this);
    scPanelLinker = std::make_unique<SCPanelActivityParamLinker> (*this);
}

Varnel2ParamsManager::~Varnel2ParamsManager()
{
    cancelPendingUpdate();

    for (int id = 0; id < getNumAutomatableParams(); ++id)
        removeParamListener (&undoManager, id);

    scPanelLinker.reset();
    colorLinker.reset();
    gainLinker.reset();

    while (! naParamBarriers.empty())
        naParamBarriers.pop_back();
}

juce::Identifier Varnel2ParamsManager::getSettingsKey (int naId)
{
    return settingsKeyForName (naParamName[naId]);
}

juce::var Varnel2ParamsManager::loadInitialValue (int naId) const
{
    const auto initial = getInitValueForNonAutomatableParam (naId);

    if (settingsFile == nullptr || ! nonAutomatableRows[naId].inSettingsFile)
        return initial;

    // The file comes from outside: keep the type the parameter is known by, and a finite number.
    const auto stored = settingsFile->getValue (getSettingsKey (naId), initial);

    if (initial.isBool())
        return (bool) stored;

    const auto number = (double) stored;
    return std::isfinite (number) ? juce::var (number) : initial;
}

void Varnel2ParamsManager::setParamValue (AutomatableParamListener* source, int id, float value)
{
    if (! isAutomatableId (id))
        return;

    if (id != snapshot)
    {
        QfParamsManager::setParamValue (source, id, value);
        // The row of the selected snapshot is the live state.
        snapshots[(size_t) currentSnapshot][(size_t) id] = getParamValue (id);
        return;
    }

    if (! std::isfinite (value))
        return;

    // From here to the recall the unit's frames are held off, and what it reported before lands in the row that
    // was live when it was reported: a knob turn can neither be lost into nor leak into the snapshot selected.
    if (! isRestoringState && ! recallHoldsLink)
    {
        recallHoldsLink = true;
        if (hardwareHoldDepth++ == 0)
            pluginInstance.bridgeFlags.suspendDelivering();
    }

    // Any writer may send anything: only a snapshot number is stored, so every row names a real snapshot.
    currentSnapshot = (int) juce::jlimit (0.0f, (float) (numSnapshots - 1), value);
    const auto selected = (float) currentSnapshot;

    for (auto& row : snapshots)
        row[snapshot] = selected;

    // A derived value still waiting was meant for the row that was selected until now.
    discardPendingLinkerValues();

    QfParamsManager::setParamValue (source, id, selected);

    if (! isRestoringState)
        triggerAsyncUpdate();
}

void Varnel2ParamsManager::discardPendingLinkerValues()
{
    if (gainLinker != nullptr)
        gainLinker->discardPendingValues();

    if (colorLinker != nullptr)
        colorLinker->discardPendingValues();
}

void Varnel2ParamsManager::settleDerivedEdits()
{
    // The recall first: it discards the linked values that were meant for the row it replaces.
    handleUpdateNowIfNeeded();

    // A linked write can set off the other linker's: both are asked again until neither has anything left.
    while (gainLinker->deliverPendingWrites() || colorLinker->deliverPendingWrites())
    {
    }
}

void Varnel2ParamsManager::applyWithGesture (int id, float value)
{
    beginParamGesture (nullptr, id);
    setParamValue (nullptr, id, value);
    endParamGesture (nullptr, id);
}

void Varnel2ParamsManager::handleAsyncUpdate()
{
    {
        const WholesaleReplacement replacement (*this, WholesaleReplacement::holdHardwareLink, WholesaleReplacement::suspendColourLink);
        const auto row = snapshots[(size_t) currentSnapshot];

        for (int id = snapshot + 1; id < numAutomatableParams; ++id)
            applyWithGesture (id, row[(size_t) id]);
    }

    if (std::exchange (recallHoldsLink, false) && --hardwareHoldDepth == 0)
        pluginInstance.bridgeFlags.resumeWithFullPush();
}

void Varnel2ParamsManager::setStateInformation (const void* data, size_t sizeInBytes, bool isPreset)
{
    restoreState (Varnel2StateTree::parse (data, sizeInBytes), isPreset);
}

void Varnel2ParamsManager::restoreState (const juce::ValueTree& tree, bool isPreset)
{
    using Tree = Varnel2StateTree;

    if (! tree.hasType (Tree::rootType))
        return;

    // Both are read before anything changes.
    RestoredSettings restored;
    restored.savedLink = getNonAutomatableParamValue (linkInOutParam);
    const auto recallLevels = Tree::toDouble (getNonAutomatableParamValue (recallLevelsFromPreset), 0.0) != 0.0;

    // Applied after the controls in this order, so the meters window opens where and as large as it was.
    restored.last = { { { windowMeterScreenPositionX, 2147483647 },
                        { windowMeterScreenPositionY, 2147483647 },
                        { windowMeterSizeScale, 1.0 },
                        { windowMeterOpened, false } } };

    for (const auto& child : tree)
    {
        if (child.hasType (Tree::snapshotType))
            readSnapshotNode (child);
        else if (child.hasType (Tree::settingsType))
            readSettingsNode (child, isPreset, restored);
    }

    const RaisedFlag restoring (isRestoringState);

    {
        WholesaleReplacement replacement (*this, WholesaleReplacement::holdHardwareLink, WholesaleReplacement::suspendColourLink);
        replacement.linkAfterwards = restored.savedLink;

        // Passing through 0 writes into the current row, which may be the one just read: it keeps its value.
        const auto storedLink = snapshots[(size_t) currentSnapshot][colorLinkMS];
        applyWithGesture (colorLinkMS, 0.0f);
        snapshots[(size_t) currentSnapshot][colorLinkMS] = storedLink;

        auto k = (int) snapshots[0][snapshot];
        if (! juce::isPositiveAndBelow (k, numSnapshots))
            k = currentSnapshot;

        // Selects snapshot k without a recall: its row is applied here.
        applyWithGesture (snapshot, snapshots[(size_t) k][snapshot]);
        const auto row = snapshots[(size_t) currentSnapshot];
        const auto keepLevels = isPreset && ! recallLevels;

        for (int id = snapshot + 1; id < numAutomatableParams; ++id)
            if (! (keepLevels && (id == inputGain || id == outputGain)))
                applyWithGesture (id, row[(size_t) id]);

        // The row of the selected snapshot is the live state: a save right after must hold the levels heard.
        if (keepLevels)
            for (int id : { (int) inputGain, (int) outputGain })
                snapshots[(size_t) currentSnapshot][(size_t) id] = getParamValue (id);

        setNonAutomatableParamValue (nullptr, releaseMsBpmTempSaver, (double) getParamValue (release));
    }

    for (const auto& [id, value] : restored.last)
        handOver (id, value);
}

void Varnel2ParamsManager::readSnapshotNode (const juce::ValueTree& node)
{
    using Tree = Varnel2StateTree;
    const auto row = Tree::toInt (node[Tree::snapNo], 0);
    int position = 0;

    for (const auto& param : node)
    {
        const auto fallbackId = position++;
        const auto id = Tree::toInt (param[Tree::paramId], 0);

        if (! param.hasType (Tree::paramType) || ! juce::isPositiveAndBelow (row, numSnapshots)
            || ! isAutomatableId (id))
            continue;

        const auto* stored = param.getPropertyPointer (Tree::value);
        const auto fallback = getDefaultValueForId (fallbackId);
        const auto v = stored != nullptr ? Tree::toDouble (*stored, fallback) : fallback;

        snapshots[(size_t) row][(size_t) id] = (float) sanitisePlainValue (id, v, getDefaultValueForId (id), false);
    }
}

void Varnel2ParamsManager::readSettingsNode (const juce::ValueTree& node, bool isPreset, RestoredSettings& restored)
{
    using Tree = Varnel2StateTree;

    for (const auto& setting : node)
    {
        const auto id = Tree::findSettingId (Tree::toText (setting[Tree::name]));
        if (id < 0)
            continue;

        const auto* stored = setting.getPropertyPointer (Tree::value);
        const auto current = getNonAutomatableParamValue (id);
        const auto v = stored != nullptr ? sanitiseSetting (id, *stored, current) : current;

        switch (nonAutomatableRows[id].restore)
        {
            case RestoreClass::kept:
                break;

            case RestoreClass::reset:
                handOver (id, getInitValueForNonAutomatableParam (id));
                break;

            case RestoreClass::restored:
                handOver (id, v);
                break;

            case RestoreClass::hostOnly:
                if (isPreset)
                    break;

                if (id == linkInOutParam)
                    restored.savedLink = v;
                else if (id != connectedDevSn || Tree::toSerial (current).value_or (0) == 0)
                    handOver (id, v);
                break;

            case RestoreClass::last:
                for (auto& [lastId, lastValue] : restored.last)
                    if (lastId == id)
                        lastValue = id == windowMeterSizeScale ? juce::var ((double) (float) (double) v) : v;
                break;
        }
    }
}

juce::var Varnel2ParamsManager::sanitiseSetting (int naId, const juce::var& stored, const juce::var& current)
{
    using Tree = Varnel2StateTree;
    const auto initial = getInitValueForNonAutomatableParam (naId);

    // Serials reach 4294967295: the int the table starts it with would clamp them onto another unit.
    if (naId == connectedDevSn)
    {
        const auto serial = Tree::toSerial (stored);
        return serial.has_value() ? juce::var (*serial) : current;
    }

    if (initial.isBool())
    {
        const auto number = Tree::toDouble (stored, (bool) initial ? 1.0 : 0.0);
        return std::isnan (number) ? initial : juce::var (number != 0.0);
    }

    if (initial.isInt())
        return Tree::toInt (stored, (int) initial);

    if (initial.isDouble())
    {
        // Narrowed the way its readers take it, so a huge number cannot become an infinity later.
        const auto number = Tree::toDouble (stored, (double) initial);
        return std::isfinite ((float) number) ? juce::var (number) : initial;
    }

    // A text setting stored as anything else takes its initial value, as an unreadable number does.
    return Tree::toText (stored, initial.toString());
}

void Varnel2ParamsManager::handOver (int naId, const juce::var& value)
{
    naParamBarriers[(size_t) naId]->setParamValue (value);

    if (! handedOver[(size_t) naId])
    {
        handedOver.set ((size_t) naId);
        handOverOrder.push_back (naId);
    }
}

void Varnel2ParamsManager::deliverPendingSettings()
{
    const auto isLast = [] (int id) { return nonAutomatableRows[id].restore == RestoreClass::last; };

    for (auto id : handOverOrder)
        if (! isLast (id))
            naParamBarriers[(size_t) id]->deliverNow();

    // The meters window opens last, once its size and place are in.
    for (int id : { (int) windowMeterScreenPositionX, (int) windowMeterScreenPositionY, (int) windowMeterSizeScale, (int) windowMeterOpened })
        naParamBarriers[(size_t) id]->deliverNow();

    handOverOrder.clear();
    handedOver.reset();
}

bool Varnel2ParamsManager::commandListenerCallback (QfCommand* command)
{
    if (command == nullptr)
        return false;

    if (command->id == Ids::qfVarnel2::copy)
    {
        for (int id = 0; id < numAutomatableParams; ++id)
            clipboard[(size_t) id] = getParamValue (id);

        isClipboardFilled = true;
        setNonAutomatableParamValue (nullptr, canPaste, true);
        return true;
    }

    if (command->id == Ids::qfVarnel2::undo)
    {
        undoManager.undo();
        return true;
    }

    if (command->id == Ids::qfVarnel2::redo)
    {
        undoManager.redo();
        return true;
    }

    return false;
}

Varnel2ParamsManager::WholesaleReplacement::WholesaleReplacement (Varnel2ParamsManager& r, HardwareLink hardware, ColourLink colour)
    : registry (r),
      hardwareLink (hardware),
      colourLink (colour)
{
    if (hardwareLink == holdHardwareLink && registry.hardwareHoldDepth++ == 0)
        registry.pluginInstance.bridgeFlags.suspend();

    registry.discardPendingLinkerValues();

    if (colourLink == suspendColourLink && registry.colorLinker != nullptr)
    {
        colourWasSuspended = registry.colorLinker->isSuspended();
        registry.colorLinker->setSuspended (true);
    }

    linkAfterwards = registry.getNonAutomatableParamValue (linkInOutParam);
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, false);
}

Varnel2ParamsManager::WholesaleReplacement::~WholesaleReplacement()
{
    registry.setNonAutomatableParamValue (nullptr, linkInOutParam, linkAfterwards);

    if (colourLink == suspendColourLink && registry.colorLinker != nullptr)
        registry.colorLinker->setSuspended (colourWasSuspended);

    if (hardwareLink == holdHardwareLink && --registry.hardwareHoldDepth == 0)
        registry.pluginInstance.bridgeFlags.resumeWithFullPush();
}

std::unique_ptr<QfDawParameter> Varnel2ParamsManager::createHostParameter (int id)
{
    const auto& row = automatableRows[id];
    const juce::String name (paramName[id]);
    const auto category = juce::AudioProcessorParameter::genericParameter;
    const auto plainDefault = (float) getDefaultValueForId (id);

    switch (row.kind)
    {
        case ParamKind::boolean:
            return std::make_unique<QfDawParameterBool> (*this, id, name, plainDefault, juce::String(), category);

        case ParamKind::choice:
            return std::make_unique<QfDawParameterChoice> (*this, id, name, getChoicesForId (id), (int) plainDefault, juce::String(), category);

        case ParamKind::continuous:
            break;
    }

    auto parameter = std::make_unique<QfDawParameter> (*this, id, name, getRangeForId (id), plainDefault, juce::String(), category);

    if (id == outputGain)
        installOutputGainText (*parameter);

    return parameter;
}

void Varnel2ParamsManager::installOutputGainText (QfDawParameter& parameter)
{
    const auto range = parameter.getRange();
    const auto offset = [this] { return (double) (float) outGainOffsetCopy.load(); };

    parameter.valueToText = [range, offset] (float normalised)
    {
        const auto v = juce::jlimit (0.0, 1.0, (double) normalised);
        const auto step = range.interval;
        auto x = range.start + v * (range.end - range.start);
        x = std::floor ((x - range.start) / step + 0.5) * step + range.start;
        x = juce::jlimit (range.start, range.end, x);
        return juce::String (x + offset(), 2);
    };

    // Typing the shown text must give back the same value, so the offset comes off again.
    parameter.textToValue = [offset] (const juce::String& text)
    {
        return (float) (QfDawParameter::parsePlainText (text, {}) - offset());
    };
}

void Varnel2ParamsManager::setNonAutomatableParamValue (NonAutomatableParamListener* source, int id, juce::var value)
{
    if (id == ParamData::outGainOffset)
        outGainOffsetCopy.store ((double) value);

    QfParamsManager::setNonAutomatableParamValue (source, id, std::move (value));

    if (settingsFile != nullptr && isNonAutomatableId (id) && nonAutomatableRows[id].inSettingsFile)
        settingsFile->setValue (getSettingsKey (id), getNonAutomatableParamValue (id));
}

juce::NormalisableRange<double> Varnel2ParamsManager::getRangeForId (int id)
{
    if (! juce::isPositiveAndBelow (id, numAutomatableParams))
        return { 0.0, 1.0, 0.0 };

    const auto& row = automatableRows[id];

    if (row.kind == ParamKind::continuous || id == firstColorFreqCh1 || id == secondColorFreqCh1
        || id == firstColorFreqCh2 || id == secondColorFreqCh2)
        return { row.start, row.end, row.step };

    return { 0.0, 1.0, 0.0 };
}

double Varnel2ParamsManager::getDefaultValueForId (int id) const
{
    if (! juce::isPositiveAndBelow (id, numAutomatableParams))
        return 0.0;

    if (id == outputGain)
    {
        // Before NA 9 exists (while the registry is built) it is about to receive the value loaded for it.
        const auto offset = isNonAutomatableId (ParamData::outGainOffset)
                                ? (double) getNonAutomatableParamValue (ParamData::outGainOffset)
                                : outGainOffsetCopy.load();
        return (double) -(float) offset;
    }

    return automatableRows[id].defaultValue;
}

juce::StringArray Varnel2ParamsManager::getChoicesForId (int id)
{
    const auto labels = [] (int first, int count)
    {
        juce::StringArray result;
        for (int i = 0; i < count; ++i)
            result.add (naParamName[first + i]);
        return result;
    };

    switch (id)
    {
        case snapshot: return labels (snapshotLabelsStart, numSnapshots);
        case mfFreq: return { "2kHz", "7kHz" };
        case secondColorModeCh1:
        case secondColorModeCh2: return { "EVEN", "ODD" };
        case firstColorFreqCh1:
        case secondColorFreqCh1:
        case firstColorFreqCh2:
        case secondColorFreqCh2: return labels (thirdOctaveLabelsStart, numThirdOctaveBands);
        default: return { "CHOICE 1", "CHOICE 2" };
    }
}

juce::var Varnel2ParamsManager::getInitValueForNonAutomatableParam (int id)
{
    if (! juce::isPositiveAndBelow (id, numNonAutomatableParams))
        return juce::var (-1);

    return nonAutomatableRows[id].initial.toVar();
}
