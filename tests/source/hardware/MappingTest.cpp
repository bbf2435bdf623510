#include <gtest/gtest.h>
#include <core/HidParamTools.h>
#include <core/ParamsManager.h>

#include <random>

using namespace HidParamTools;
using Varnel2Frame::Byte;

namespace
{
using Buffer = std::array<Byte, Varnel2Frame::bufferSize>;

// Where a value lives, as the unit's documentation puts it: 'b' bits of one byte, '1' a signed byte,
// '2' a signed little-endian pair, 'r' the release pair with its reciprocal, 's' the split code of 175/176.
struct Place
{
    char kind;
    int offset;
    int mask;

    // The bits of each byte that writing this field may change.
    std::vector<std::pair<int, Byte>> writable() const
    {
        switch (kind)
        {
            case 'b': return { { offset, (Byte) mask } };
            case '1': return { { offset, 0xFF } };
            case '2': return { { offset, 0xFF }, { offset + 1, 0xFF } };
            case 'r': return { { offset, 0xFF }, { offset + 1, 0xFF }, { offset + 2, 0xFF }, { offset + 3, 0xFF } };
            case 's': return { { 175, 0x80 }, { 176, 0x01 } };
            default: return {};
        }
    }

    // The unit integer as stored, decoded here independently of the codec.
    int decode (const Buffer& frame) const
    {
        switch (kind)
        {
            case 'b': return frame[(size_t) offset] & mask;
            case '1': return (int) (signed char) frame[(size_t) offset];
            case '2':
            case 'r': return (int) (short) (frame[(size_t) offset] | (frame[(size_t) offset + 1] << 8));
            case 's': return (frame[175] & 0x80) | (frame[176] & 0x01);
            default: return Varnel2Frame::noUnitValue;
        }
    }
};

struct ControlRow
{
    int id;
    Place place;
    float value;   // a plug-in value
    int unit;      // its unit integer
    float back;    // what that unit integer gives the plug-in
};

const std::vector<ControlRow>& controlRows()
{
    static const std::vector<ControlRow> rows {
        { 1, { 'b', 161, 0x01 }, 1.0f, 0x01, 1.0f },   // ENGAGE
        { 2, { 'b', 161, 0x02 }, 1.0f, 0x02, 1.0f },   // MS MATRIX ENGAGE
        { 3, { 'b', 161, 0x40 }, 1.0f, 0x40, 1.0f },   // COLOR ENGAGE
        { 4, { 'b', 162, 0x20 }, 1.0f, 0x20, 1.0f },   // CLIPPER ENGAGE
        { 5, { '2', 124, 0 }, 7.3f, 73, 73 * 0.1f },   // INPUT GAIN
        { 6, { '2', 126, 0 }, -10.0f, -100, -100 * 0.1f }, // OUTPUT GAIN
        { 7, { '2', 140, 0 }, 250.0f, 2500, 2500 * 0.1f }, // ATTACK
        { 8, { '1', 147, 0 }, -8.0f, -80, -80 * 0.1f },    // WIDTH
        { 9, { 'r', 143, 0 }, 600.0f, 600, 600.0f },       // RELEASE
        { 10, { 'b', 162, 0x40 }, 1.0f, 0x40, 1.0f },  // IRELEASE
        { 11, { 'b', 163, 0x04 }, 1.0f, 0x04, 1.0f },  // GR RANGE ENABLE
        { 12, { '2', 149, 0 }, 10.0f, 100, 100 * 0.1f }, // GR RANGE
        { 13, { 'b', 163, 0x02 }, 1.0f, 0x02, 1.0f },  // HPF ENABLE
        { 14, { '1', 148, 0 }, 80.0f, 6, 80.0f },      // HPF FREQ
        { 15, { 'b', 162, 0x80 }, 1.0f, 0x80, 1.0f },  // MF ENABLE
        { 16, { 'b', 163, 0x01 }, 1.0f, 0x01, 1.0f },  // MF FREQ ("7kHz")
        { 17, { '1', 142, 0 }, 100.0f, 100, 100.0f },  // CLIPPER
        { 18, { '2', 151, 0 }, -8.0f, -80, -80 * 0.1f }, // CLIPPER TRIM
        { 19, { 'b', 163, 0x10 }, 1.0f, 0x10, 1.0f },  // SOFT CLIP ENABLE
        { 20, { 'b', 163, 0x20 }, 1.0f, 0x20, 1.0f },  // HARD CLIP ENABLE
        { 21, { 'b', 161, 0x80 }, 1.0f, 0x80, 1.0f },  // 1ST COLOR ENABLE CH1
        { 22, { 'b', 162, 0x02 }, 1.0f, 0x02, 1.0f },  // 2ND COLOR ENABLE CH1
        { 23, { 'b', 162, 0x01 }, 1.0f, 0x01, 1.0f },  // 1ST COLOR ENABLE CH2
        { 24, { 'b', 162, 0x04 }, 1.0f, 0x04, 1.0f },  // 2ND COLOR ENABLE CH2
        { 25, { 'b', 162, 0x08 }, 1.0f, 0x08, 1.0f },  // 2ND COLOR MODE CH1 ("ODD")
        { 26, { 'b', 162, 0x10 }, 1.0f, 0x10, 1.0f },  // 2ND COLOR MODE CH2
        { 27, { '1', 128, 0 }, 100.0f, 20, 100.0f },   // 1ST COLOR DRIVE CH1
        { 28, { '1', 132, 0 }, 30.0f, 30, 30.0f },     // 1ST COLOR FREQ CH1
        { 29, { '1', 136, 0 }, 15.0f, 3, 15.0f },      // 1ST COLOR MIX CH1
        { 30, { '1', 129, 0 }, 5.0f, 1, 5.0f },        // 2ND COLOR DRIVE CH1
        { 31, { '1', 133, 0 }, 27.0f, 27, 27.0f },     // 2ND COLOR FREQ CH1
        { 32, { '1', 137, 0 }, 50.0f, 10, 50.0f },     // 2ND COLOR MIX CH1
        { 33, { '1', 130, 0 }, 95.0f, 19, 95.0f },     // 1ST COLOR DRIVE CH2
        { 34, { '1', 134, 0 }, 8.0f, 8, 8.0f },        // 1ST COLOR FREQ CH2
        { 35, { '1', 138, 0 }, 0.0f, 0, 0.0f },        // 1ST COLOR MIX CH2
        { 36, { '1', 131, 0 }, 40.0f, 8, 40.0f },      // 2ND COLOR DRIVE CH2
        { 37, { '1', 135, 0 }, 17.0f, 17, 17.0f },     // 2ND COLOR FREQ CH2 ("1.0 kHz")
        { 38, { '1', 139, 0 }, 60.0f, 12, 60.0f },     // 2ND COLOR MIX CH2
        { 39, { 'b', 161, 0x08 }, 1.0f, 0x08, 1.0f },  // COLOR LINK M/S
    };
    return rows;
}

struct SettingRow
{
    int id;
    Place place;
    juce::var value; // a setting value
    int unit;        // its unit integer
    juce::var back;  // what that unit integer gives the setting (type included)
};

const std::vector<SettingRow>& settingRows()
{
    static const std::vector<SettingRow> rows {
        { 11, { 'b', 172, 0x01 }, true, 0x01, true },  // HI RESOLUTION METERS
        { 8, { 'b', 161, 0x04 }, true, 0x04, true },   // LINK IN -> OUT PARAM
        { 12, { 'b', 161, 0x10 }, 1, 0x10, 1 },        // SELECTED COLOR
        { 13, { 'b', 161, 0x20 }, true, 0x20, true },  // COLOR FOCUS
        { 10, { 'b', 177, 0x04 }, 2, 0x04, 1 },        // RELEASE SOURCE
        { 34, { 'b', 171, 0x08 }, 1, 0x08, 1 },        // VERTICAL METER TYPE
        { 35, { 'b', 171, 0x10 }, true, 0x10, true },  // SHOW THRESHOLD
        { 36, { 'b', 171, 0x20 }, true, 0x20, true },  // SHOW PEAKS
        { 37, { 'b', 171, 0x06 }, 0, 0x04, 0 },        // PEAK FALL RATE (inverted)
        { 38, { 'b', 171, 0xC0 }, 2, 0x80, 2 },        // PEAK FALL TIME
        { 39, { 'b', 171, 0x01 }, true, 0x01, true },  // RMS 3dB CORRECTION
        { 64, { '2', 165, 0 }, -12, -12, -12 },        // PPM WINDOW METER REFERENCE LEVEL
        { 62, { '2', 167, 0 }, 30, 30, 30 },           // VU1 WINDOW METER REFERENCE LEVEL
        { 63, { '2', 169, 0 }, -20, -20, -20 },        // VU2 WINDOW METER REFERENCE LEVEL
        { 65, { 'b', 173, 0x08 }, true, 0x08, true },  // DBFS ... SHOW HOLD PEAK NEEDLE
        { 66, { 'b', 173, 0x10 }, true, 0x10, true },  // DBFS ... SHOW RMS NEEDLE
        { 67, { 'b', 173, 0x20 }, true, 0x20, true },  // DBFS ... SHOW TEXT VALUES
        { 75, { 'b', 172, 0x04 }, 1, 0x04, 1 },        // WINDOW METER LUFS UNIT
        { 76, { 'b', 172, 0x08 }, 1, 0x08, 1 },        // WINDOW METER LUFS EBU SCALE
        { 77, { 'b', 172, 0x10 }, true, 0x10, true },  // ... SHOW RELATIVE VALUES [LU]
        { 78, { 'b', 172, 0x60 }, 3, 0x60, 3 },        // WINDOW METER LUFS INTEGRATION TIME
        { 79, { 'b', 172, 0x80 }, true, 0x80, true },  // WINDOW METER LUFS HOLD ALL WARNINGS
        { 80, { 'b', 164, 0x03 }, 2, 0x02, 2 },        // WINDOW K-METER SCALE
        { 87, { 'b', 175, 0x40 }, true, 0x40, true },  // WINDOW K-METER SHOW PEAKS
        { 88, { 's', 175, 0 }, 2, 0x01, 2 },           // WINDOW K-METER PEAK HOLD TIME
        { 89, { 'b', 176, 0x02 }, 1, 0x02, 1 },        // WINDOW K-METER AVG TYPE
        { 90, { 'b', 176, 0x08 }, true, 0x08, true },  // WINDOW K-METER SHOW OVER COUNTER
        { 91, { 'b', 176, 0x10 }, true, 0x10, true },  // WINDOW K-METER SHOW -20 DBFS MARK
        { 92, { 'b', 176, 0x20 }, true, 0x20, true },  // WINDOW K-METER USE STANDARD COLOURS
        { 93, { 'b', 176, 0x40 }, true, 0x40, true },  // WINDOW K-METER ALWAYS SHOW WIDGET
        { 100, { 'b', 176, 0x80 }, true, 0x80, true }, // WINDOW VSCOPE ALWAYS SHOW WIDGET
        { 94, { 'b', 174, 0x18 }, 2, 0x10, 2 },        // WINDOW RTA RETURN RATE
        { 95, { 'b', 175, 0x01 }, true, 0x01, true },  // WINDOW RTA USE STANDARD COLOURS
        { 96, { 'b', 175, 0x02 }, true, 0x02, true },  // WINDOW RTA SHOW PEAKS
        { 97, { 'b', 175, 0x0C }, 1, 0x04, 1 },        // WINDOW RTA PEAK HOLD TIME
        { 98, { 'b', 175, 0x20 }, true, 0x20, true },  // WINDOW RTA ALWAYS SHOW WIDGET
        { 71, { '2', 153, 0 }, -23.0, -230, (double) (-230 * 0.1f) }, // WINDOW METER LUFS TARGET
        { 72, { '2', 155, 0 }, -30.0, -300, (double) (-300 * 0.1f) }, // WINDOW METER LUFS SHORT MIN
        { 73, { '2', 157, 0 }, -12.0, -120, (double) (-120 * 0.1f) }, // WINDOW METER LUFS SHORT MAX
        { 74, { '2', 159, 0 }, -0.5, -5, (double) (-5 * 0.1f) },      // WINDOW METER LUFS DBTP LIMIT
        { 55, { 'b', 173, 0x04 }, 2, 0x04, true },     // WINDOW METER SOURCE VU
        { 56, { 'b', 172, 0x02 }, 1, 0x02, true },     // WINDOW METER SOURCE HD
    };
    return rows;
}

Buffer randomFrame (std::mt19937& random)
{
    Buffer frame {};
    std::uniform_int_distribution<int> byte (0, 255);
    for (int i = 0; i < Varnel2Frame::frameSize; ++i)
        frame[(size_t) i] = (Byte) byte (random);
    return frame;
}

// Every bit that differs between the frames lies inside the field.
::testing::AssertionResult changedOnlyInside (const Buffer& before, const Buffer& after, const Place& place)
{
    Buffer allowed {};
    for (auto [offset, mask] : place.writable())
        allowed[(size_t) offset] |= mask;

    for (size_t i = 0; i < before.size(); ++i)
        if (((before[i] ^ after[i]) & ~allowed[i]) != 0)
            return ::testing::AssertionFailure() << "byte " << i << " changed from " << (int) before[i] << " to " << (int) after[i];

    return ::testing::AssertionSuccess();
}

void expectSameVar (const juce::var& actual, const juce::var& expected)
{
    EXPECT_TRUE (actual.hasSameTypeAs (expected)) << actual.toString() << " vs " << expected.toString();
    EXPECT_TRUE (actual.equals (expected)) << actual.toString() << " vs " << expected.toString();
}

// Writes the unit integer into a random frame: only the field changes, and both readers find the integer there.
void expectWrittenInPlace (std::mt19937& random, const Place& place, HidUpdateFrame write,
                           int (*read) (const Byte*, int) noexcept, int id, int unit)
{
    const auto before = randomFrame (random);
    auto frame = before;
    write (frame.data(), unit);

    EXPECT_TRUE (changedOnlyInside (before, frame, place));
    EXPECT_EQ (place.decode (frame), unit);
    EXPECT_EQ (read (frame.data(), id), unit);
}
} // namespace

TEST (Mapping, EveryControlFieldReadsWritesAndConvertsBothWays)
{
    ASSERT_EQ (controlRows().size(), 39u);
    std::mt19937 random (7);

    for (const auto& row : controlRows())
    {
        SCOPED_TRACE (ParamData::paramName[row.id]);
        EXPECT_EQ (getLambdaHidFloatToInt (row.id) (row.value), row.unit);
        EXPECT_EQ (getLambdaHidIntToFloat (row.id) (row.unit), row.back);

        expectWrittenInPlace (random, row.place, getLambdaUpdateFrame (row.id), &readHidUnitValue, row.id, row.unit);

        if (row.place.kind == 'b')
        {
            EXPECT_EQ (getLambdaHidFloatToInt (row.id) (0.0f), 0);
            EXPECT_EQ (getLambdaHidIntToFloat (row.id) (0), 0.0f);
            expectWrittenInPlace (random, row.place, getLambdaUpdateFrame (row.id), &readHidUnitValue, row.id, 0);
        }
    }
}

TEST (Mapping, EverySettingFieldReadsWritesAndConvertsBothWays)
{
    ASSERT_EQ (settingRows().size(), 42u);
    std::mt19937 random (11);

    for (size_t index = 0; index < settingRows().size(); ++index)
    {
        const auto& row = settingRows()[index];
        SCOPED_TRACE (ParamData::naParamName[row.id]);
        EXPECT_EQ (mirroredSettingIds[index], row.id);
        EXPECT_TRUE (ParamData::nonAutomatableRows[row.id].mirroredOnUnit);

        EXPECT_EQ (getNonAutomatableLambdaHidVarToInt (row.id) (row.value), row.unit);
        expectSameVar (getNonAutomatableLambdaHidIntToVar (row.id) (row.unit), row.back);

        expectWrittenInPlace (random, row.place, getNonAutomatableLambdaUpdateFrame (row.id), &readNonAutomatableHidUnitValue,
                              row.id, row.unit);
    }
}

TEST (Mapping, NoTwoFieldsShareABit)
{
    Buffer owner {};
    auto claim = [&owner] (const Place& place)
    {
        for (auto [offset, mask] : place.writable())
        {
            EXPECT_EQ (owner[(size_t) offset] & mask, 0) << "byte " << offset;
            owner[(size_t) offset] |= mask;
        }
    };

    for (const auto& row : controlRows())
        claim (row.place);
    for (const auto& row : settingRows())
        claim (row.place);

    // The command bits and the free bits stay with the unit's frame.
    EXPECT_EQ (owner[Varnel2Frame::commandByte] & 0xFC, 0);
}

TEST (Mapping, ExamplesOfTheUnitsDocumentation)
{
    Buffer frame;
    frame.fill (0xFF);

    // ENGAGE at 0.5 is off, at 0.51 on; the other seven bits of byte 161 keep their state.
    EXPECT_EQ (getLambdaHidFloatToInt (1) (0.5f), 0);
    EXPECT_EQ (getLambdaHidFloatToInt (1) (0.51f), 0x01);
    EXPECT_EQ (getLambdaHidFloatToInt (1) (std::numeric_limits<float>::quiet_NaN()), 0);
    getLambdaUpdateFrame (1) (frame.data(), 0);
    EXPECT_EQ (frame[161], 0xFE);
    getLambdaUpdateFrame (1) (frame.data(), 0x01);
    EXPECT_EQ (frame[161], 0xFF);

    // A received 0x60 in byte 162: CLIPPER ENGAGE and IRELEASE are on.
    frame[162] = 0x60;
    EXPECT_EQ (readHidUnitValue (frame.data(), 4), 0x20);
    EXPECT_EQ (readHidUnitValue (frame.data(), 10), 0x40);
    EXPECT_EQ (getLambdaHidIntToFloat (4) (0x20), 1.0f);

    getLambdaUpdateFrame (5) (frame.data(), getLambdaHidFloatToInt (5) (7.3f));
    EXPECT_EQ (frame[124], 0x49);
    EXPECT_EQ (frame[125], 0x00);

    getLambdaUpdateFrame (6) (frame.data(), getLambdaHidFloatToInt (6) (-10.0f));
    EXPECT_EQ (frame[126], 0x9C);
    EXPECT_EQ (frame[127], 0xFF);
    EXPECT_EQ (getLambdaHidIntToFloat (6) (readHidUnitValue (frame.data(), 6)), -10.0f);

    getLambdaUpdateFrame (8) (frame.data(), getLambdaHidFloatToInt (8) (-8.0f));
    EXPECT_EQ (frame[147], 0xB0);
    EXPECT_EQ (getLambdaHidIntToFloat (8) (readHidUnitValue (frame.data(), 8)), -8.0f);

    struct Release
    {
        float value;
        Byte b143, b144, b145, b146;
    };
    for (auto r : { Release { 600, 0x58, 0x02, 0x64, 0x00 }, Release { 7, 0x07, 0x00, 0x7B, 0x21 }, Release { 1, 0x01, 0x00, 0x60, 0xEA } })
    {
        SCOPED_TRACE (r.value);
        getLambdaUpdateFrame (9) (frame.data(), getLambdaHidFloatToInt (9) (r.value));
        EXPECT_EQ ((std::array<Byte, 4> { frame[143], frame[144], frame[145], frame[146] }), (std::array<Byte, 4> { r.b143, r.b144, r.b145, r.b146 }));
        EXPECT_EQ (readHidUnitValue (frame.data(), 9), (int) r.value); // 145..146 is never read
    }

    EXPECT_EQ (getLambdaHidFloatToInt (14) (20.0f), 0);
    EXPECT_EQ (getLambdaHidFloatToInt (14) (200.0f), 18);
    EXPECT_EQ (getLambdaHidIntToFloat (14) (6), 80.0f);

    EXPECT_EQ (getLambdaHidFloatToInt (27) (100.0f), 20);
    EXPECT_EQ (getLambdaHidFloatToInt (27) (6.0f), 1); // the off-step default
    EXPECT_EQ (getLambdaHidFloatToInt (27) (7.9f), 2); // nearest step, not truncated
    EXPECT_EQ (getLambdaHidIntToFloat (27) (1), 5.0f);
    EXPECT_EQ (getLambdaHidIntToFloat (27) (3), 15.0f);
    EXPECT_EQ (getLambdaHidFloatToInt (37) (17.0f), 17);
}

TEST (Mapping, SnapshotSelectorHasNoFieldAndNoValue)
{
    std::mt19937 random (3);
    const auto before = randomFrame (random);

    for (int id : { 0, -1, 40 })
    {
        SCOPED_TRACE (id);
        auto frame = before;
        getLambdaUpdateFrame (id) (frame.data(), 12);
        EXPECT_EQ (frame, before);
        EXPECT_EQ (getLambdaHidFloatToInt (id) (5.0f), Varnel2Frame::noUnitValue);
        EXPECT_EQ (getLambdaHidIntToFloat (id) (5), -1.0f);
        EXPECT_EQ (readHidUnitValue (frame.data(), id), Varnel2Frame::noUnitValue);
    }

    auto frame = before;
    getNonAutomatableLambdaUpdateFrame (ParamData::isConnected) (frame.data(), 12);
    EXPECT_EQ (frame, before);
    EXPECT_EQ (getNonAutomatableLambdaHidVarToInt (ParamData::isConnected) (true), Varnel2Frame::noUnitValue);
    EXPECT_TRUE (getNonAutomatableLambdaHidIntToVar (ParamData::isConnected) (1).isVoid());
}

TEST (Mapping, CodedSettingsMapEveryValue)
{
    struct Case
    {
        int id;
        std::vector<std::pair<juce::var, int>> toUnit;
        std::vector<std::pair<int, juce::var>> fromUnit;
    };

    const std::vector<Case> cases {
        { ParamData::peakFallRate, { { 0, 0x04 }, { 1, 0x02 }, { 2, 0x00 }, { 5, 0x02 }, { -1, 0x02 } },
          { { 0x00, 2 }, { 0x02, 1 }, { 0x04, 0 }, { 0x06, 1 } } },
        { ParamData::peakFallTime, { { 0, 0 }, { 1, 0x40 }, { 2, 0x80 }, { 3, 0 } },
          { { 0x40, 1 }, { 0x80, 2 }, { 0x00, 0 }, { 0xC0, 0 } } },
        { ParamData::windowKMeterPeakHoldTime, { { 1, 0x80 }, { 2, 0x01 }, { 0, 0 }, { 9, 0 } },
          { { 0x80, 1 }, { 0x01, 2 }, { 0x00, 0 }, { 0x81, 0 } } },
        { ParamData::windowRtaReturnRate, { { 1, 0x08 }, { 2, 0x10 }, { 0, 0 } },
          { { 0x08, 1 }, { 0x10, 2 }, { 0x18, 0 } } },
        { ParamData::windowRtaPeakHoldTime, { { 1, 0x04 }, { 2, 0x08 }, { 3, 0 } },
          { { 0x04, 1 }, { 0x08, 2 }, { 0x0C, 0 } } },
        { ParamData::windowKMeterScale, { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 7, 2 }, { -1, 2 } },
          { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        // Only 0..3 fit the two bits: anything else is held to them, never spilling into HOLD ALL WARNINGS.
        { ParamData::windowMeterLufsIntegrationTime, { { 0, 0x00 }, { 1, 0x20 }, { 3, 0x60 }, { 5, 0x60 }, { 4, 0x60 }, { -1, 0x00 } },
          { { 0x00, 0 }, { 0x20, 1 }, { 0x40, 2 }, { 0x60, 3 } } },
        { ParamData::releaseSource, { { 0, 0 }, { 1, 0x04 }, { 2, 0x04 } }, { { 0x04, 1 }, { 0, 0 } } },
        { ParamData::selectedColor, { { 0, 0 }, { 1, 0x10 }, { 2, 0 } }, { { 0x10, 1 }, { 0, 0 } } },
        { ParamData::windowMeterSourceVu, { { 0, 0 }, { 1, 0x04 }, { 2, 0x04 } }, { { 0x04, true }, { 0, false } } },
        { ParamData::windowMeterLufsTarget, { { -23.0, -230 }, { -22.96, -230 } }, { { -230, (double) (-230 * 0.1f) } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ParamData::naParamName[c.id]);
        for (const auto& [value, unit] : c.toUnit)
            EXPECT_EQ (getNonAutomatableLambdaHidVarToInt (c.id) (value), unit) << value.toString();
        for (const auto& [unit, value] : c.fromUnit)
            expectSameVar (getNonAutomatableLambdaHidIntToVar (c.id) (unit), value);
    }

    // A received byte 171 of 0x3E holds PEAK FALL RATE's code 0x06, which reads as 1.
    Buffer frame {};
    frame[171] = 0x3E;
    EXPECT_EQ (readNonAutomatableHidUnitValue (frame.data(), ParamData::peakFallRate), 0x06);

    // LUFS TARGET -23.0 is -230 at 153..154.
    getNonAutomatableLambdaUpdateFrame (ParamData::windowMeterLufsTarget) (frame.data(), -230);
    EXPECT_EQ (frame[153], 0x1A);
    EXPECT_EQ (frame[154], 0xFF);

    // The split code: setting one of its bits clears the other and leaves the neighbours alone.
    frame[175] = 0x01;
    frame[176] = 0x81; // VSCOPE ALWAYS SHOW WIDGET set, hold time code 2
    getNonAutomatableLambdaUpdateFrame (ParamData::windowKMeterPeakHoldTime) (frame.data(), 0x80);
    EXPECT_EQ (frame[175], 0x81);
    EXPECT_EQ (frame[176], 0x80);
    getNonAutomatableLambdaUpdateFrame (ParamData::windowKMeterPeakHoldTime) (frame.data(), 0x01);
    EXPECT_EQ (frame[175], 0x01);
    EXPECT_EQ (frame[176], 0x81);
}

TEST (Mapping, ValuesAHairOffTheirStepGoToTheNearestInteger)
{
    // Float snapping and host round trips leave values just beside their step; truncating would send a step less.
    struct Case
    {
        int id;
        float value;
        int unit;
    };

    for (auto c : { Case { ParamData::outputGain, -6.3999996f, -64 }, Case { ParamData::outputGain, -6.4000006f, -64 },
                    Case { ParamData::inputGain, 7.2999997f, 73 }, Case { ParamData::attack, 0.099999994f, 1 },
                    Case { ParamData::release, 599.99994f, 600 }, Case { ParamData::clipper, 9.999999f, 10 },
                    Case { ParamData::firstColorFreqCh1, 16.999998f, 17 }, Case { ParamData::hpfFreq, 49.999996f, 3 } })
    {
        SCOPED_TRACE (ParamData::paramName[c.id]);
        EXPECT_EQ (getLambdaHidFloatToInt (c.id) (c.value), c.unit);
    }

    EXPECT_EQ (getNonAutomatableLambdaHidVarToInt (ParamData::windowMeterLufsShortMin) (-29.999998), -300);
    EXPECT_EQ (getNonAutomatableLambdaHidVarToInt (ParamData::vu1WindowMeterReferenceLevel) (2.9999998), 3);
}

TEST (Mapping, PropertyWritersChangeOnlyTheirOwnBitsWhateverTheValue)
{
    std::mt19937 random (20240611);
    std::uniform_int_distribution<int> anyInt (std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max());
    std::uniform_real_distribution<float> anyFloat (-1.0e6f, 1.0e6f);
    const std::vector<int> specialInts { -1, 0, 1, -32768, 32767, 65535, 0x7FFFFFFF, -0x7FFFFFFF };
    const std::vector<float> specialFloats { -1.0f, 0.0f, 0.5f, 1.0e30f, -1.0e30f, std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };

    for (int round = 0; round < 300; ++round)
    {
        const auto before = randomFrame (random);
        const int n = round < (int) specialInts.size() ? specialInts[(size_t) round] : anyInt (random);
        const float v = round < (int) specialFloats.size() ? specialFloats[(size_t) round] : anyFloat (random);

        for (const auto& row : controlRows())
        {
            for (int unit : { n, getLambdaHidFloatToInt (row.id) (v) })
            {
                auto frame = before;
                getLambdaUpdateFrame (row.id) (frame.data(), unit);
                ASSERT_TRUE (changedOnlyInside (before, frame, row.place)) << ParamData::paramName[row.id] << " " << unit;
            }

            // Answering with the values a frame holds leaves it as it was (but for the write-only reciprocal).
            auto frame = before;
            getLambdaUpdateFrame (row.id) (frame.data(), readHidUnitValue (before.data(), row.id));
            if (row.place.kind == 'r')
                std::copy_n (before.begin() + 145, 2, frame.begin() + 145);
            ASSERT_EQ (frame, before) << ParamData::paramName[row.id];
        }

        for (const auto& row : settingRows())
        {
            for (int unit : { n, getNonAutomatableLambdaHidVarToInt (row.id) ((double) v) })
            {
                auto frame = before;
                getNonAutomatableLambdaUpdateFrame (row.id) (frame.data(), unit);
                ASSERT_TRUE (changedOnlyInside (before, frame, row.place)) << ParamData::naParamName[row.id] << " " << unit;
            }

            auto frame = before;
            getNonAutomatableLambdaUpdateFrame (row.id) (frame.data(), readNonAutomatableHidUnitValue (before.data(), row.id));
            ASSERT_EQ (frame, before) << ParamData::naParamName[row.id];
        }
    }
}

TEST (Mapping, SweepEveryStepThroughTheHostAndBack)
{
    int checked = 0;

    for (const auto& row : controlRows())
    {
        const auto conversion = getAutomatableMapping (row.id).conversion;
        if (conversion == Conversion::switchBit)
            continue;

        SCOPED_TRACE (ParamData::paramName[row.id]);
        const auto range = Varnel2ParamsManager::getRangeForId (row.id);
        const auto steps = (int) std::lround ((range.end - range.start) / range.interval);
        const auto firstUnit = getLambdaHidFloatToInt (row.id) ((float) range.start);

        for (int k = 0; k <= steps; ++k)
        {
            const auto registryValue = (float) (range.start + k * range.interval);
            const auto normalised = (float) range.convertTo0to1 (range.snapToLegalValue ((double) registryValue));
            const auto fromHost = (float) range.convertFrom0to1 ((double) normalised);
            const auto intended = firstUnit + (conversion == Conversion::whole || conversion == Conversion::release
                                                   ? (int) std::lround (k * range.interval)
                                                   : k);

            ASSERT_EQ (getLambdaHidFloatToInt (row.id) (registryValue), intended) << registryValue;
            ASSERT_EQ (getLambdaHidFloatToInt (row.id) (fromHost), intended) << fromHost;
            // And the unit's integer comes back as a value that converts to the same integer.
            ASSERT_EQ (getLambdaHidFloatToInt (row.id) (getLambdaHidIntToFloat (row.id) (intended)), intended);
            ++checked;
        }
    }

    for (int id : { ParamData::windowMeterLufsTarget, ParamData::windowMeterLufsShortMin, ParamData::windowMeterLufsShortMax,
                    ParamData::windowMeterLufsDbtpLimit, ParamData::ppmWindowMeterReferenceLevel })
    {
        SCOPED_TRACE (ParamData::naParamName[id]);
        const auto range = getNonAutomatableHidValueRange (id);
        const auto step = findSettingMapping (id)->conversion == SettingConversion::tenths ? 0.1 : 1.0;
        const auto toUnit = getNonAutomatableLambdaHidVarToInt (id);
        const auto first = toUnit (range.getStart());

        for (int k = 0; range.getStart() + k * step <= range.getEnd() + 1.0e-9; ++k)
        {
            // Through the single-precision float the mirror passes every setting through.
            const auto value = (double) (float) (range.getStart() + k * step);
            ASSERT_EQ (toUnit (value), first + k) << value;
            ++checked;
        }
    }

    EXPECT_GT (checked, 3000);
}
