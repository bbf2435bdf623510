#pragma once

#include "ParamsManager.h"

// Presets of the first-generation unit: named, normalised values translated into this unit's controls.
class LegacyPresetImport
{
public:
    static constexpr const char* legacyType = "VARNEL_1_2_0";

    struct Table
    {
        std::array<std::array<float, ParamData::numAutomatableParams>, ParamData::numSnapshots> rows {};
        int selection = 0;
    };

    // The import table read from a legacy file's bytes, or nothing when they are not a legacy preset.
    // outGainOffset is the unit's current output offset (NA 9), which the OUTPUT GAIN prefill subtracts.
    static std::optional<Table> read (const void* data, size_t numBytes, double outGainOffset);

    // Applies the selected row to the controls, each inside its own gesture, with the gain link and the unit
    // held off. Only channel 1 of the colours is written: the colour link carries it over when it is on.
    static void apply (Varnel2ParamsManager& registry, const Table& table);

    // Index into the 31 third-octave labels for a legacy normalised frequency.
    static int remapFrequency (float normalised);
};
