#include "StateTree.h"
#include "ParamsManager.h"

#include <unordered_map>

using namespace ParamData;

juce::ValueTree Varnel2StateTree::create (const Varnel2ParamsManager& registry)
{
    // The names are the same in every save: made once, shared by every tree.
    static const auto paramNames = []
    {
        std::array<juce::var, numAutomatableParams> names;
        for (int id = 0; id < numAutomatableParams; ++id)
            names[(size_t) id] = juce::String (paramName[id]);
        return names;
    }();

    static const auto settingNames = []
    {
        std::array<juce::var, numNonAutomatableParams> names;
        for (int id = 0; id < numNonAutomatableParams; ++id)
            names[(size_t) id] = juce::String (naParamName[id]);
        return names;
    }();

    juce::ValueTree root (rootType);

    for (int row = 0; row < numSnapshots; ++row)
    {
        juce::ValueTree snapshot (snapshotType);
        snapshot.setProperty (snapNo, row, nullptr);

        for (int id = 0; id < numAutomatableParams; ++id)
        {
            juce::ValueTree param (paramType);
            param.setProperty (name, paramNames[(size_t) id], nullptr);
            param.setProperty (paramId, id, nullptr);
            param.setProperty (value, (double) registry.snapshots[(size_t) row][(size_t) id], nullptr);
            snapshot.appendChild (param, nullptr);
        }

        root.appendChild (snapshot, nullptr);
    }

    juce::ValueTree settings (settingsType);

    for (int id = 0; id < numNonAutomatableParams; ++id)
    {
        juce::ValueTree setting (settingType);
        setting.setProperty (name, settingNames[(size_t) id], nullptr);
        setting.setProperty (paramId, id, nullptr);
        // A measurement the unit sent as a block of bytes is no setting: the file keeps the value it starts from.
        const auto current = registry.getNonAutomatableParamValue (id);
        setting.setProperty (value, current.isBinaryData() ? Varnel2ParamsManager::getInitValueForNonAutomatableParam (id) : current, nullptr);
        settings.appendChild (setting, nullptr);
    }

    root.appendChild (settings, nullptr);
    return root;
}

void Varnel2StateTree::write (const Varnel2ParamsManager& registry, juce::MemoryBlock& destination)
{
    destination.reset();
    juce::MemoryOutputStream stream (destination, false);
    create (registry).writeToStream (stream);
    stream.flush();
    destination.setSize (stream.getDataSize());
}

juce::ValueTree Varnel2StateTree::parse (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    return qf_value_tree_guard::read (data, numBytes);
}

int Varnel2StateTree::findSettingId (const juce::String& settingName)
{
    static const auto ids = []
    {
        std::unordered_map<std::string, int> byName;
        for (int id = 0; id < numNonAutomatableParams; ++id)
            byName.emplace (naParamName[id], id);
        return byName;
    }();

    const auto found = ids.find (settingName.toStdString());
    return found != ids.end() ? found->second : -1;
}

double Varnel2StateTree::toDouble (const juce::var& stored, double fallback)
{
    if (stored.isInt() || stored.isInt64() || stored.isBool() || stored.isDouble() || stored.isString())
        return (double) stored;

    return fallback;
}

int Varnel2StateTree::toInt (const juce::var& stored, int fallback)
{
    if (stored.isInt() || stored.isBool())
        return (int) stored;

    if (stored.isInt64())
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), (juce::int64) stored);

    // Doubles and texts may hold anything: a conversion out of the int range would be undefined.
    const auto number = toDouble (stored, (double) fallback);

    if (std::isnan (number))
        return fallback;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), std::trunc (number));
}

juce::String Varnel2StateTree::toText (const juce::var& stored, const juce::String& fallback)
{
    return stored.isString() ? stored.toString() : fallback;
}

std::optional<juce::int64> Varnel2StateTree::toSerial (const juce::var& stored)
{
    constexpr auto largest = (juce::int64) 0xffffffffLL;

    if (stored.isInt() || stored.isInt64())
    {
        const auto serial = (juce::int64) stored;
        return serial >= 0 && serial <= largest ? std::optional (serial) : std::nullopt;
    }

    if (stored.isDouble())
    {
        const auto number = (double) stored;
        if (std::isfinite (number) && number >= 0.0 && number <= (double) largest)
            return (juce::int64) number;
    }

    return std::nullopt;
}
