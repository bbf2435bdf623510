#include "HidParamTools.h"

#include <bit>
#include <cmath>
#include <utility>

namespace HidParamTools
{
namespace
{
    using namespace Varnel2Frame;
    using P = ParamData::AutomatableParamEnum;
    using NA = ParamData::NotAutomatableParamEnum;

    constexpr Field bitsAt (int offset, Byte mask) { return { FieldKind::bits, offset, mask }; }
    constexpr Field int8At (int offset) { return { FieldKind::int8, offset, 0xFF }; }
    constexpr Field int16At (int offset) { return { FieldKind::int16, offset, 0xFF }; }

    constexpr AutomatableMapping noMapping { {}, Conversion::none };

    constexpr std::array<AutomatableMapping, ParamData::numAutomatableParams> automatableMappings { {
        noMapping,                                                  // SBNAPSHOT
        { bitsAt (switchByte1, 0x01), Conversion::switchBit },      // ENGAGE
        { bitsAt (switchByte1, 0x02), Conversion::switchBit },      // MS MATRIX ENGAGE
        { bitsAt (switchByte1, 0x40), Conversion::switchBit },      // COLOR ENGAGE
        { bitsAt (switchByte2, 0x20), Conversion::switchBit },      // CLIPPER ENGAGE
        { int16At (124), Conversion::tenths },                      // INPUT GAIN
        { int16At (126), Conversion::tenths },                      // OUTPUT GAIN
        { int16At (140), Conversion::tenths },                      // ATTACK
        { int8At (147), Conversion::tenths },                       // WIDTH
        { { FieldKind::releasePair, 143, 0xFF }, Conversion::release }, // RELEASE
        { bitsAt (switchByte2, 0x40), Conversion::switchBit },      // IRELEASE
        { bitsAt (switchByte3, 0x04), Conversion::switchBit },      // GR RANGE ENABLE
        { int16At (149), Conversion::tenths },                      // GR RANGE
        { bitsAt (switchByte3, 0x02), Conversion::switchBit },      // HPF ENABLE
        { int8At (148), Conversion::filterStep },                   // HPF FREQ
        { bitsAt (switchByte2, 0x80), Conversion::switchBit },      // MF ENABLE
        { bitsAt (switchByte3, 0x01), Conversion::switchBit },      // MF FREQ
        { int8At (142), Conversion::whole },                        // CLIPPER
        { int16At (151), Conversion::tenths },                      // CLIPPER TRIM
        { bitsAt (switchByte3, 0x10), Conversion::switchBit },      // SOFT CLIP ENABLE
        { bitsAt (switchByte3, 0x20), Conversion::switchBit },      // HARD CLIP ENABLE
        { bitsAt (switchByte1, 0x80), Conversion::switchBit },      // 1ST COLOR ENABLE CH1
        { bitsAt (switchByte2, 0x02), Conversion::switchBit },      // 2ND COLOR ENABLE CH1
        { bitsAt (switchByte2, 0x01), Conversion::switchBit },      // 1ST COLOR ENABLE CH2
        { bitsAt (switchByte2, 0x04), Conversion::switchBit },      // 2ND COLOR ENABLE CH2
        { bitsAt (switchByte2, 0x08), Conversion::switchBit },      // 2ND COLOR MODE CH1
        { bitsAt (switchByte2, 0x10), Conversion::switchBit },      // 2ND COLOR MODE CH2
        { int8At (128), Conversion::colourStep },                   // 1ST COLOR DRIVE CH1
        { int8At (132), Conversion::whole },                        // 1ST COLOR FREQ CH1
        { int8At (136), Conversion::colourStep },                   // 1ST COLOR MIX CH1
        { int8At (129), Conversion::colourStep },                   // 2ND COLOR DRIVE CH1
        { int8At (133), Conversion::whole },                        // 2ND COLOR FREQ CH1
        { int8At (137), Conversion::colourStep },                   // 2ND COLOR MIX CH1
        { int8At (130), Conversion::colourStep },                   // 1ST COLOR DRIVE CH2
        { int8At (134), Conversion::whole },                        // 1ST COLOR FREQ CH2
        { int8At (138), Conversion::colourStep },                   // 1ST COLOR MIX CH2
        { int8At (131), Conversion::colourStep },                   // 2ND COLOR DRIVE CH2
        { int8At (135), Conversion::whole },                        // 2ND COLOR FREQ CH2
        { int8At (139), Conversion::colourStep },                   // 2ND COLOR MIX CH2
        { bitsAt (switchByte1, 0x08), Conversion::switchBit },      // COLOR LINK M/S
    } };

    using SC = SettingConversion;
    constexpr double refMin = -20.0, refMax = 30.0;

    constexpr std::array<SettingMapping, numMirroredSettings> settingMappings { {
        { NA::hiResolutionMeters, bitsAt (172, 0x01), SC::flag, 0, 1 },
        { NA::linkInOutParam, bitsAt (switchByte1, 0x04), SC::flag, 0, 1 },
        { NA::selectedColor, bitsAt (switchByte1, 0x10), SC::equalsOne, 0, 1 },
        { NA::colorFocus, bitsAt (switchByte1, 0x20), SC::flag, 0, 1 },
        { NA::releaseSource, bitsAt (177, 0x04), SC::nonZero, 0, 2 },
        { NA::verticalMeterType, bitsAt (171, 0x08), SC::nonZero, 0, 1 },
        { NA::showThreshold, bitsAt (171, 0x10), SC::flag, 0, 1 },
        { NA::showPeaks, bitsAt (171, 0x20), SC::flag, 0, 1 },
        { NA::peakFallRate, bitsAt (171, 0x06), SC::peakFallRate, 0, 2 },
        { NA::peakFallTime, bitsAt (171, 0xC0), SC::threeState, 0, 2 },
        { NA::rms3dbCorrection, bitsAt (171, 0x01), SC::flag, 0, 1 },
        { NA::ppmWindowMeterReferenceLevel, int16At (165), SC::integer, refMin, refMax },
        { NA::vu1WindowMeterReferenceLevel, int16At (167), SC::integer, refMin, refMax },
        { NA::vu2WindowMeterReferenceLevel, int16At (169), SC::integer, refMin, refMax },
        { NA::dbfsWindowMeterShowHoldPeakNeedle, bitsAt (173, 0x08), SC::flag, 0, 1 },
        { NA::dbfsWindowMeterShowRmsNeedle, bitsAt (173, 0x10), SC::flag, 0, 1 },
        { NA::dbfsWindowMeterShowTextValues, bitsAt (173, 0x20), SC::flag, 0, 1 },
        { NA::windowMeterLufsUnit, bitsAt (172, 0x04), SC::nonZero, 0, 1 },
        { NA::windowMeterLufsEbuScale, bitsAt (172, 0x08), SC::nonZero, 0, 1 },
        { NA::windowMeterLufsShowRelativeValuesLu, bitsAt (172, 0x10), SC::flag, 0, 1 },
        { NA::windowMeterLufsIntegrationTime, bitsAt (172, 0x60), SC::shifted, 0, 3 },
        { NA::windowMeterLufsHoldAllWarnings, bitsAt (172, 0x80), SC::flag, 0, 1 },
        { NA::windowKMeterScale, bitsAt (commandByte, 0x03), SC::kMeterScale, ParamData::k12, ParamData::k20 },
        { NA::windowKMeterShowPeaks, bitsAt (175, 0x40), SC::flag, 0, 1 },
        { NA::windowKMeterPeakHoldTime, { FieldKind::splitCode, 175, 0x80 }, SC::threeState, 0, 2 },
        { NA::windowKMeterAvgType, bitsAt (176, 0x02), SC::equalsOne, 0, 1 },
        { NA::windowKMeterShowOverCounter, bitsAt (176, 0x08), SC::flag, 0, 1 },
        { NA::windowKMeterShow20DbfsMark, bitsAt (176, 0x10), SC::flag, 0, 1 },
        { NA::windowKMeterUseStandardColours, bitsAt (176, 0x20), SC::flag, 0, 1 },
        { NA::windowKMeterAlwaysShowWidget, bitsAt (176, 0x40), SC::flag, 0, 1 },
        { NA::windowVscopeAlwaysShowWidget, bitsAt (176, 0x80), SC::flag, 0, 1 },
        { NA::windowRtaReturnRate, bitsAt (174, 0x18), SC::threeState, 0, 2 },
        { NA::windowRtaUseStandardColours, bitsAt (175, 0x01), SC::flag, 0, 1 },
        { NA::windowRtaShowPeaks, bitsAt (175, 0x02), SC::flag, 0, 1 },
        { NA::windowRtaPeakHoldTime, bitsAt (175, 0x0C), SC::threeState, 0, 2 },
        { NA::windowRtaAlwaysShowWidget, bitsAt (175, 0x20), SC::flag, 0, 1 },
        { NA::windowMeterLufsTarget, int16At (153), SC::tenths, -33, -9 },
        { NA::windowMeterLufsShortMin, int16At (155), SC::tenths, -90, -15 },
        { NA::windowMeterLufsShortMax, int16At (157), SC::tenths, -36, -12 },
        { NA::windowMeterLufsDbtpLimit, int16At (159), SC::tenths, -8, 0 },
        { NA::windowMeterSourceVu, bitsAt (173, 0x04), SC::flag, ParamData::hardwareInput, ParamData::software },
        { NA::windowMeterSourceHd, bitsAt (172, 0x02), SC::flag, ParamData::hardwareInput, ParamData::software },
    } };

    //==================================================================================================================
    float intToFloat (const AutomatableMapping& mapping, int n)
    {
        switch (mapping.conversion)
        {
            case Conversion::switchBit: return n != 0 ? 1.0f : 0.0f;
            case Conversion::tenths: return tenthsToDb (n);
            case Conversion::whole:
            case Conversion::release: return (float) n;
            case Conversion::filterStep: return (float) (n * 10 + 20);
            case Conversion::colourStep: return (float) (n * 5);
            case Conversion::none: break;
        }
        return -1.0f;
    }

    int floatToInt (const AutomatableMapping& mapping, float v)
    {
        switch (mapping.conversion)
        {
            case Conversion::switchBit: return v > 0.5f ? mapping.field.mask : 0;
            case Conversion::tenths: return roundToUnitInt (v * 10.0f);
            case Conversion::whole:
            case Conversion::release: return roundToUnitInt (v);
            case Conversion::filterStep: return roundToUnitInt ((v - 20.0f) / 10.0f);
            case Conversion::colourStep: return roundToUnitInt (v * 0.2f);
            case Conversion::none: break;
        }
        return noUnitValue;
    }

    // The field's two code bits: the lower stands for 1, the higher for 2.
    constexpr int lowCodeBit (const Field& field) noexcept
    {
        return field.kind == FieldKind::splitCode ? 0x80 : (field.mask & -field.mask);
    }

    constexpr int highCodeBit (const Field& field) noexcept
    {
        return field.kind == FieldKind::splitCode ? 0x01 : (field.mask & ~lowCodeBit (field));
    }

    juce::var intToVar (const SettingMapping& mapping, int n)
    {
        switch (mapping.conversion)
        {
            case SC::flag: return n != 0;
            case SC::nonZero:
            case SC::equalsOne: return n != 0 ? 1 : 0;
            case SC::integer:
            case SC::kMeterScale: return n;
            case SC::tenths: return (double) tenthsToDb (n);
            case SC::peakFallRate: return n == 0x00 ? 2 : (n == 0x04 ? 0 : 1);
            case SC::threeState: return n == lowCodeBit (mapping.field) ? 1 : (n == highCodeBit (mapping.field) ? 2 : 0);
            case SC::shifted: return n >> std::countr_zero ((unsigned) mapping.field.mask);
        }
        return {};
    }

    int varToInt (const SettingMapping& mapping, const juce::var& value)
    {
        const auto number = (double) value;
        const auto whole = roundToUnitInt (number);
        const int mask = mapping.field.mask;

        switch (mapping.conversion)
        {
            case SC::flag: return number != 0.0 ? mask : 0;
            case SC::nonZero: return whole != 0 ? mask : 0;
            case SC::equalsOne: return whole == 1 ? mask : 0;
            case SC::integer: return whole;
            case SC::tenths: return roundToUnitInt ((float) number * 10.0f);
            case SC::peakFallRate: return whole == 0 ? 0x04 : (whole == 2 ? 0x00 : 0x02);
            case SC::threeState: return whole == 1 ? lowCodeBit (mapping.field) : (whole == 2 ? highCodeBit (mapping.field) : 0);
            // Only 0..3 fit the two bits; anything else would spill into the neighbouring setting.
            case SC::shifted: return juce::jlimit (0, 3, whole) << std::countr_zero ((unsigned) mask);
            case SC::kMeterScale: return whole == ParamData::k12 || whole == ParamData::k14 ? whole : (int) ParamData::k20;
        }
        return noUnitValue;
    }

    //==================================================================================================================
    // Capture-free functions, one per table row, so that each parameter's functions are plain pointers.
    template <size_t row> float automatableIntToFloat (int n) { return intToFloat (automatableMappings[row], n); }
    template <size_t row> int automatableFloatToInt (float v) { return floatToInt (automatableMappings[row], v); }
    template <size_t row> void automatableWrite (Byte* frame, int n) { writeField (frame, automatableMappings[row].field, n); }

    template <size_t row> juce::var settingIntToVar (int n) { return intToVar (settingMappings[row], n); }
    template <size_t row> int settingVarToInt (const juce::var& v) { return varToInt (settingMappings[row], v); }
    template <size_t row> void settingWrite (Byte* frame, int n) { writeField (frame, settingMappings[row].field, n); }

    template <typename Function, size_t... rows, typename Make>
    constexpr auto functionTable (std::index_sequence<rows...>, Make make)
    {
        return std::array<Function, sizeof...(rows)> { make (std::integral_constant<size_t, rows> {})... };
    }

    using AutomatableRows = std::make_index_sequence<ParamData::numAutomatableParams>;
    using SettingRows = std::make_index_sequence<numMirroredSettings>;

    constexpr auto automatableIntToFloatTable = functionTable<HidIntToFloat> (AutomatableRows {}, [] (auto row) { return &automatableIntToFloat<decltype (row)::value>; });
    constexpr auto automatableFloatToIntTable = functionTable<HidFloatToInt> (AutomatableRows {}, [] (auto row) { return &automatableFloatToInt<decltype (row)::value>; });
    constexpr auto automatableWriteTable = functionTable<HidUpdateFrame> (AutomatableRows {}, [] (auto row) { return &automatableWrite<decltype (row)::value>; });
    constexpr auto settingIntToVarTable = functionTable<HidIntToVar> (SettingRows {}, [] (auto row) { return &settingIntToVar<decltype (row)::value>; });
    constexpr auto settingVarToIntTable = functionTable<HidVarToInt> (SettingRows {}, [] (auto row) { return &settingVarToInt<decltype (row)::value>; });
    constexpr auto settingWriteTable = functionTable<HidUpdateFrame> (SettingRows {}, [] (auto row) { return &settingWrite<decltype (row)::value>; });

    size_t automatableRow (int id) noexcept
    {
        return juce::isPositiveAndBelow (id, ParamData::numAutomatableParams) ? (size_t) id : 0;
    }

    int settingRow (int naId) noexcept
    {
        for (size_t row = 0; row < settingMappings.size(); ++row)
            if (settingMappings[row].id == naId)
                return (int) row;
        return -1;
    }

    juce::var noVar (int) { return {}; }
    int noInt (const juce::var&) { return noUnitValue; }
    void noWrite (Byte*, int) {}
} // namespace

constexpr std::array<int, numMirroredSettings> mirroredSettingIds = []
{
    std::array<int, numMirroredSettings> ids {};
    for (size_t row = 0; row < ids.size(); ++row)
        ids[row] = settingMappings[row].id;
    return ids;
}();

const AutomatableMapping& getAutomatableMapping (int id) noexcept
{
    return automatableMappings[automatableRow (id)];
}

const SettingMapping* findSettingMapping (int naId) noexcept
{
    const auto row = settingRow (naId);
    return row >= 0 ? &settingMappings[(size_t) row] : nullptr;
}

int roundToUnitInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    const auto rounded = std::round (value);
    constexpr auto lowest = (double) noUnitValue + 1.0;
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (lowest, highest, rounded);
}

HidIntToFloat getLambdaHidIntToFloat (int id) { return automatableIntToFloatTable[automatableRow (id)]; }
HidFloatToInt getLambdaHidFloatToInt (int id) { return automatableFloatToIntTable[automatableRow (id)]; }
HidUpdateFrame getLambdaUpdateFrame (int id) { return automatableWriteTable[automatableRow (id)]; }

juce::Range<float> getHidValueRange (int id)
{
    const auto& row = ParamData::automatableRows[automatableRow (id)];
    return { (float) row.start, (float) row.end };
}

int readHidUnitValue (const juce::uint8* frame, int id) noexcept
{
    return readField (frame, getAutomatableMapping (id).field);
}

HidIntToVar getNonAutomatableLambdaHidIntToVar (int naId)
{
    const auto row = settingRow (naId);
    return row >= 0 ? settingIntToVarTable[(size_t) row] : &noVar;
}

HidVarToInt getNonAutomatableLambdaHidVarToInt (int naId)
{
    const auto row = settingRow (naId);
    return row >= 0 ? settingVarToIntTable[(size_t) row] : &noInt;
}

HidUpdateFrame getNonAutomatableLambdaUpdateFrame (int naId)
{
    const auto row = settingRow (naId);
    return row >= 0 ? settingWriteTable[(size_t) row] : &noWrite;
}

juce::Range<double> getNonAutomatableHidValueRange (int naId)
{
    if (const auto* mapping = findSettingMapping (naId))
        return { mapping->minValue, mapping->maxValue };
    return {};
}

int readNonAutomatableHidUnitValue (const juce::uint8* frame, int naId) noexcept
{
    const auto* mapping = findSettingMapping (naId);
    return mapping != nullptr ? readField (frame, mapping->field) : noUnitValue;
}
} // namespace HidParamTools
