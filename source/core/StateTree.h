#pragma once

#include "ParameterTools.h"

#include <optional>

class Varnel2ParamsManager;

// The one persistent form of the plug-in's state, kept by the host and in every preset file: the 32 snapshot
// rows of the 40 controls and the 109 settings, as a binary tree with no header of its own.
class Varnel2StateTree
{
public:
    static constexpr const char* rootTypeName = "QF_VARNEL2_0_9_0_BUILD";

    static inline const juce::Identifier rootType { rootTypeName };
    static inline const juce::Identifier snapshotType { "SNAPSHOT" };
    static inline const juce::Identifier paramType { "PARAM" };
    static inline const juce::Identifier settingsType { "SETTINGS" };
    static inline const juce::Identifier settingType { "NA_PARAM" };
    static inline const juce::Identifier snapNo { "SNAP_NO" };
    static inline const juce::Identifier name { "NAME" };
    static inline const juce::Identifier paramId { "PARAM_ID" };
    static inline const juce::Identifier value { "VALUE" };

    // The snapshot rows (not the live values: the selected row is the live state) and the current settings.
    static juce::ValueTree create (const Varnel2ParamsManager& registry);

    // The serialised tree; the block holds exactly the stream.
    static void write (const Varnel2ParamsManager& registry, juce::MemoryBlock& destination);

    // A tree from outside bytes, or an invalid tree when they are damaged. The root type is not checked.
    static juce::ValueTree parse (const void* data, size_t numBytes);

    // The id of a setting by its exact name, or -1.
    static int findSettingId (const juce::String& settingName);

    // Numbers from outside as the reader takes them, whatever kind they were stored as (a text is read as
    // the framework reads it): an int truncated and clamped to the int range, a double. A missing value gives
    // the fallback.
    static int toInt (const juce::var& stored, int fallback);
    static double toDouble (const juce::var& stored, double fallback);

    // A text from outside, such as a name: only a stored string is one. Anything else (a number of any size,
    // a bool, bytes) gives the fallback, as an unknown text would; the framework turns a double into text
    // through an int cast that is undefined for a NaN.
    static juce::String toText (const juce::var& stored, const juce::String& fallback = {});

    // A unit's serial number: an unsigned 32-bit value kept as a 64-bit integer. Only an int, an int64 or a
    // finite double within 0..4294967295 is one; anything else (texts included) gives nothing.
    static std::optional<juce::int64> toSerial (const juce::var& stored);
};
