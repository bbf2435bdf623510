#include "ParamsManager.h"
#include "CommandIds.h"
#include "PluginInstance.h"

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

void Varnel2ParamsManager::applyWithGesture (int id, float value)
{
    beginParamGesture (nullptr, id);
    setParamValue (nullptr, id, value);
    endParamGesture (nullptr, id);
}

void Varnel2ParamsManager::handleAsyncUpdate()
{
    const WholesaleReplacement replacement (*this, WholesaleReplacement::holdHardwareLink, WholesaleReplacement::suspendColourLink);
    const auto row = snapshots[(size_t) currentSnapshot];

    for (int id = snapshot + 1; id < numAutomatableParams; ++id)
        applyWithGesture (id, row[(size_t) id]);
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
