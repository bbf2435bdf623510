#include "LegacyPresetImport.h"
#include "StateTree.h"

using namespace ParamData;

namespace
{
std::array<float, numAutomatableParams> prefilledRow (double outGainOffset)
{
    std::array<float, numAutomatableParams> row {};
    for (int id : { 1, 20, 21, 22, 23, 24, 26, 39 })
        row[(size_t) id] = 1.0f;
    row[attack] = row[grRange] = 5.0f;
    row[release] = 600.0f;
    row[hpfFreq] = 50.0f;
    for (int id : { 17, 29, 32, 35, 38 })
        row[(size_t) id] = 10.0f;
    for (int id : { 27, 30, 33, 36 })
        row[(size_t) id] = 6.0f;
    row[firstColorFreqCh1] = row[firstColorFreqCh2] = 8.0f;
    row[secondColorFreqCh1] = row[secondColorFreqCh2] = 27.0f;
    row[outputGain] = -(float) outGainOffset;
    return row;
}

struct Mapping
{
    const char* legacyName;
    int id;
    float scale, offset; // value = v * scale + offset; a scale of 0 marks the frequency remap
};

const Mapping mappings[] = {
    { "ENGAGE", engage, 1, 0 },
    { "MS PROCESSING", msMatrixEngage, 1, 0 },
    { "CLIPPING ENGAGE", clipperEngage, 1, 0 },
    { "INPUT LEVEL", inputGain, 20, 0 },
    { "OUTPUT LEVEL", outputGain, 20, -15 },
    { "ATTACK", attack, 250, 0 },
    { "WIDTH", width, 16, -8 },
    { "RELEASE", release, 1300, 0 },
    { "I-RELEASE", iRelease, 1, 0 },
    { "CLIPPITER", clipper, 100, 0 },
    { "ODD ENGAGE", firstColorEnableCh1, 1, 0 },
    { "EVEN ENGAGE", secondColorEnableCh1, 1, 0 },
    { "ODD DRIVE", firstColorDriveCh1, 100, 0 },
    { "ODD FREQUENCY", firstColorFreqCh1, 0, 0 },
    { "ODD AMOUNT", firstColorMixCh1, 100, 0 },
    { "EVEN DRIVE", secondColorDriveCh1, 100, 0 },
    { "EVEN FREQUENCY", secondColorFreqCh1, 0, 0 },
    { "EVEN AMOUNT", secondColorMixCh1, 100, 0 },
};

// Legacy values may be anything: out of range, non-finite, between steps.
float legalValue (int id, float value, float fallback)
{
    return (float) sanitisePlainValue (id, (double) value, (double) fallback, true);
}
} // namespace

int LegacyPresetImport::remapFrequency (float normalised)
{
    static constexpr int remap[32] = { 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18,
                                       19, 20, 22, 23, 24, 25, 25, 26, 27, 28, 28, 29, 29, 30, 30, 30 };
    const auto scaled = std::isfinite (normalised) ? juce::jlimit (0.0f, 31.0f, normalised * 31.0f) : 0.0f;
    return remap[(int) scaled];
}

std::optional<LegacyPresetImport::Table> LegacyPresetImport::read (const void* data, size_t numBytes, double outGainOffset)
{
    const auto tree = qf_value_tree_guard::read (data, numBytes);
    if (! tree.hasType (legacyType))
        return {};

    Table table;
    const auto prefill = prefilledRow (outGainOffset);
    table.rows.fill (prefill);

    for (const auto& snapshot : tree)
        if (snapshot.hasType ("SNAPSHOT"))
            for (const auto& param : snapshot)
                if (param.hasType ("PARAM") && Varnel2StateTree::toText (param["NAME"]) == "SNAPSHOTS")
                {
                    const auto v = (float) (double) param["VALUE"];
                    table.selection = std::isfinite (v) ? (int) juce::jlimit (0.0f, 31.0f, v * 31.0f) : 0;
                }

    for (const auto& snapshot : tree)
    {
        if (! snapshot.hasType ("SNAPSHOT"))
            continue;

        const auto n = Varnel2StateTree::toInt (snapshot["SNAP_NO"], 0);
        if (! juce::isPositiveAndBelow (n, numSnapshots))
            continue;

        for (const auto& param : snapshot)
        {
            if (! param.hasType ("PARAM"))
                continue;

            const auto name = Varnel2StateTree::toText (param["NAME"]);
            const auto v = (float) (double) param["VALUE"];

            for (const auto& m : mappings)
                if (name == m.legacyName)
                {
                    const auto value = m.scale == 0.0f ? (float) remapFrequency (v) : v * m.scale + m.offset;
                    table.rows[(size_t) n][(size_t) m.id] = legalValue (m.id, value, prefill[(size_t) m.id]);
                }
        }
    }

    return table;
}

void LegacyPresetImport::apply (Varnel2ParamsManager& registry, const Table& table)
{
    const auto& row = table.rows[(size_t) juce::jlimit (0, numSnapshots - 1, table.selection)];
    const Varnel2ParamsManager::WholesaleReplacement replacement (registry,
                                                                  Varnel2ParamsManager::WholesaleReplacement::holdHardwareLink,
                                                                  Varnel2ParamsManager::WholesaleReplacement::followColourLink);

    // The first-generation unit had one colour channel: channel 2 is left to the colour link.
    static constexpr int untouched[] = { snapshot, secondColorEnableCh2, firstColorEnableCh2, secondColorModeCh2,
                                         firstColorDriveCh2, firstColorFreqCh2, firstColorMixCh2,
                                         secondColorDriveCh2, secondColorFreqCh2, secondColorMixCh2 };
    for (int id = 0; id < numAutomatableParams; ++id)
    {
        if (std::find (std::begin (untouched), std::end (untouched), id) != std::end (untouched))
            continue;

        if (id == colorEngage)
            registry.applyWithGesture (id, row[firstColorEnableCh1] > 0.5f || row[secondColorEnableCh1] > 0.5f ? 1.0f : 0.0f);
        else
            registry.applyWithGesture (id, row[(size_t) id]);
    }
}
