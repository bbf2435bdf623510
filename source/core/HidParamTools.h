#pragma once

#include "ParameterTools.h"
#include <hardware/Varnel2Frame.h>

// Where each control and each mirrored setting lives in the unit's frame, and how its value becomes the unit's
// integer and back. The returned functions hold no state and may be called from any thread.
namespace HidParamTools
{
using HidIntToFloat = float (*) (int);
using HidFloatToInt = int (*) (float);
using HidUpdateFrame = void (*) (juce::uint8* frame, int unitValue);
using HidIntToVar = juce::var (*) (int);
using HidVarToInt = int (*) (const juce::var&);

enum class Conversion
{
    none,       // SBNAPSHOT: the plug-in's own
    switchBit,  // the mask above 0.5; 1.0 when set
    tenths,     // x 10
    whole,      // the value itself
    filterStep, // 20 + 10 n
    colourStep, // 5 n
    release     // milliseconds, with the reciprocal written beside
};

struct AutomatableMapping
{
    Varnel2Frame::Field field;
    Conversion conversion;
};

enum class SettingConversion
{
    flag,            // true <-> the mask
    nonZero,         // an integer that is not 0 <-> the mask; a set bit reads as 1
    equalsOne,       // the integer 1 <-> the mask; a set bit reads as 1
    integer,         // the integer itself
    tenths,          // x 10
    peakFallRate,    // stored inverted: 0 <-> 0x04, 1 <-> 0x02, 2 <-> 0x00
    threeState,      // 1 <-> the field's low bit, 2 <-> its high bit, anything else 0
    shifted,         // the integer shifted up to the field's lowest bit
    kMeterScale      // 0, 1, and 2 for anything else; the code read back as it is
};

struct SettingMapping
{
    int id; // ParamData::NotAutomatableParamEnum
    Varnel2Frame::Field field;
    SettingConversion conversion;
    double minValue, maxValue; // what the setting may hold; values from the unit are kept inside
};

constexpr int numMirroredSettings = 42;

// The mirrored settings in the order the link builds them.
extern const std::array<int, numMirroredSettings> mirroredSettingIds;

// Ids outside 1..39 have no field.
const AutomatableMapping& getAutomatableMapping (int id) noexcept;
// Null for a setting the unit does not keep.
const SettingMapping* findSettingMapping (int naId) noexcept;

// Nearest integer, halves away from zero; NaN gives 0 and the result never reaches noUnitValue. Registry values
// may sit a hair off their step, so the unit's integer is always rounded rather than truncated.
int roundToUnitInt (double value) noexcept;

// Automatable id 0..39; anything else behaves as SBNAPSHOT (no field, no value).
HidIntToFloat getLambdaHidIntToFloat (int id);
HidFloatToInt getLambdaHidFloatToInt (int id);
HidUpdateFrame getLambdaUpdateFrame (int id);
// The plain range a value from the unit is clamped to before it reaches the registry.
juce::Range<float> getHidValueRange (int id);
// The unit integer of the parameter in a received frame; noUnitValue when it has no field.
int readHidUnitValue (const juce::uint8* frame, int id) noexcept;

// Non-automatable id of a mirrored setting; any other id gets functions that read nothing and write nothing.
HidIntToVar getNonAutomatableLambdaHidIntToVar (int naId);
HidVarToInt getNonAutomatableLambdaHidVarToInt (int naId);
HidUpdateFrame getNonAutomatableLambdaUpdateFrame (int naId);
juce::Range<double> getNonAutomatableHidValueRange (int naId);
int readNonAutomatableHidUnitValue (const juce::uint8* frame, int naId) noexcept;
} // namespace HidParamTools
