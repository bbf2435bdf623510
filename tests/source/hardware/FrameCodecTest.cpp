#include <gtest/gtest.h>
#include <hardware/Varnel2Frame.h>

using namespace Varnel2Frame;

namespace
{
using Buffer = std::array<Byte, bufferSize>;

juce::int64 localMs (int year, int month, int day, int hour, int minute)
{
    return juce::Time (year, month - 1, day, hour, minute, 30, 500, true).toMilliseconds();
}
} // namespace

TEST (FrameCodec, PagesCarry62FrameBytesEachBehindATag)
{
    EXPECT_EQ (numPages * pagePayloadSize, frameSize);
    EXPECT_EQ (pagePayloadOffset + pagePayloadSize, reportSize);
    EXPECT_EQ (pageIndexForTag ('p'), 0);
    EXPECT_EQ (pageIndexForTag ('q'), 1);
    EXPECT_EQ (pageIndexForTag ('r'), 2);
    EXPECT_EQ (pageIndexForTag ('s'), -1);
    EXPECT_EQ (pageIndexForTag (0x00), -1);
}

TEST (FrameCodec, LittleEndianFieldsAtOddOffsetsWithSignExtension)
{
    Buffer frame {};
    frame[61] = 0x00;
    frame[62] = 0x80; // K-meter peak ch1 = -32768
    frame[103] = 0xFF;
    frame[104] = 0xFF; // gain reduction ch1, unsigned
    frame[5] = 0xD4;
    frame[6] = 0xC3;
    frame[7] = 0xB2;
    frame[8] = 0xA1;
    frame[147] = 0xB0;

    EXPECT_EQ (readInt16 (frame.data(), kMeterPeakCh1Offset), -32768);
    EXPECT_FLOAT_EQ (tenthsToDb (readInt16 (frame.data(), kMeterPeakCh1Offset)), -3276.8f);
    EXPECT_EQ (readUInt16 (frame.data(), gainReductionCh1Offset), 65535);
    EXPECT_FLOAT_EQ (tenthsToDb (readUInt16 (frame.data(), gainReductionCh1Offset)), 6553.5f);
    EXPECT_EQ (readUInt32 (frame.data(), serialNumberOffset), 0xA1B2C3D4u);
    EXPECT_EQ (readInt8 (frame.data(), 147), -80);

    writeInt16 (frame.data(), 127, -100);
    EXPECT_EQ (frame[127], 0x9C);
    EXPECT_EQ (frame[128], 0xFF);
    EXPECT_EQ (readInt16 (frame.data(), 127), -100);
}

TEST (FrameCodec, TenthsMultiplyInSinglePrecision)
{
    // A multiplication by 0.1f, not a division by ten.
    EXPECT_EQ (tenthsToDb (13), 13.0f * 0.1f);
    EXPECT_NE (tenthsToDb (13), 1.3f);
    EXPECT_FLOAT_EQ (tenthsToDb (-230), -23.0f);
}

TEST (FrameCodec, FieldWritersTouchOnlyTheirOwnBits)
{
    struct Case
    {
        const char* name;
        Field field;
        int value;
        std::vector<std::pair<int, Byte>> expected; // offset, byte; every other byte stays 0x5A
        int readBack;
    };

    const std::vector<Case> cases {
        { "bit set", { FieldKind::bits, 161, 0x04 }, 0x04, { { 161, 0x5E } }, 0x04 },
        { "bit cleared", { FieldKind::bits, 161, 0x02 }, 0, { { 161, 0x58 } }, 0 },
        { "foreign bits of the value are masked off", { FieldKind::bits, 164, 0x03 }, 0xFF, { { 164, 0x5B } }, 0x03 },
        { "code group", { FieldKind::bits, 171, 0x06 }, 0x04, { { 171, 0x5C } }, 0x04 },
        { "int8 negative", { FieldKind::int8, 147, 0xFF }, -80, { { 147, 0xB0 } }, -80 },
        { "int8 keeps the low byte", { FieldKind::int8, 147, 0xFF }, 0x1FF, { { 147, 0xFF } }, -1 },
        { "int16", { FieldKind::int16, 124, 0xFF }, 73, { { 124, 0x49 }, { 125, 0x00 } }, 73 },
        { "int16 keeps the low 16 bits", { FieldKind::int16, 124, 0xFF }, 0x12345, { { 124, 0x45 }, { 125, 0x23 } }, 0x2345 },
        { "release pair", { FieldKind::releasePair, 143, 0xFF }, 600, { { 143, 0x58 }, { 144, 0x02 }, { 145, 0x64 }, { 146, 0x00 } }, 600 },
        { "release of 1", { FieldKind::releasePair, 143, 0xFF }, 1, { { 143, 0x01 }, { 144, 0x00 }, { 145, 0x60 }, { 146, 0xEA } }, 1 },
        { "release of 0 writes the shortest release's reciprocal", { FieldKind::releasePair, 143, 0xFF }, 0, { { 143, 0x00 }, { 144, 0x00 }, { 145, 0x60 }, { 146, 0xEA } }, 0 },
        { "split code low", { FieldKind::splitCode, 175, 0x80 }, 0x80, { { 175, 0xDA }, { 176, 0x5A } }, 0x80 },
        { "split code high", { FieldKind::splitCode, 175, 0x80 }, 0x01, { { 175, 0x5A }, { 176, 0x5B } }, 0x01 },
        { "no field", {}, 1234, {}, noUnitValue },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Buffer frame;
        frame.fill (0x5A);
        auto expected = frame;
        for (auto [offset, byte] : c.expected)
            expected[(size_t) offset] = byte;

        writeField (frame.data(), c.field, c.value);
        EXPECT_EQ (frame, expected);
        EXPECT_EQ (readField (frame.data(), c.field), c.readBack);
    }
}

TEST (FrameCodec, ReleaseReciprocalOfSevenAndOfNegativeValues)
{
    Buffer frame {};
    writeField (frame.data(), { FieldKind::releasePair, 143, 0xFF }, 7);
    EXPECT_EQ (readUInt16 (frame.data(), releaseReciprocalOffset), 8571);
    writeField (frame.data(), { FieldKind::releasePair, 143, 0xFF }, -7);
    EXPECT_EQ (readInt16 (frame.data(), releaseReciprocalOffset), -8571);
}

TEST (FrameCodec, SplitCodeReadsBothBitsTogether)
{
    Buffer frame {};
    frame[175] = 0xFF;
    frame[176] = 0xFF;
    EXPECT_EQ (readField (frame.data(), { FieldKind::splitCode, 175, 0x80 }), 0x81);
    frame[175] = 0x7F;
    frame[176] = 0xFE;
    EXPECT_EQ (readField (frame.data(), { FieldKind::splitCode, 175, 0x80 }), 0x00);
}

TEST (FrameCodec, FirmwareVersionIsMajorPlusTenths)
{
    Buffer frame {};
    frame[firmwareMajorOffset] = 2;
    frame[firmwareMinorOffset] = 3;
    EXPECT_EQ (firmwareVersion (frame.data()), 2.0f + 3.0f * 0.1f);
}

TEST (FrameCodec, DateStampIsLocalTimeWithTheYearModulo256)
{
    struct Case
    {
        int year, month, day, hour, minute;
        Byte yearByte;
    };

    for (const auto& c : { Case { 2024, 3, 9, 17, 45, 24 }, Case { 2255, 12, 31, 23, 59, 255 },
                           Case { 2256, 1, 1, 0, 0, 0 }, Case { 2000, 6, 15, 8, 5, 0 } })
    {
        SCOPED_TRACE (c.year);
        const auto stamp = dateStampFor (localMs (c.year, c.month, c.day, c.hour, c.minute));
        EXPECT_EQ (stamp, (std::array<Byte, dateStampSize> { (Byte) c.day, (Byte) c.month, c.yearByte, (Byte) c.hour, (Byte) c.minute }));
    }
}

TEST (FrameCodec, DateStampFallsBackWithoutALocalTime)
{
    EXPECT_EQ (dateStampFromLocalTime (nullptr), (std::array<Byte, dateStampSize> { 0, 1, 156, 0, 0 }));
}

TEST (FrameCodec, DateStampFromAnInjectedWallClockLeavesTheRestOfTheFrame)
{
    WallClock clock = [] { return localMs (2031, 7, 4, 9, 41); };
    Buffer frame;
    frame.fill (0xEE);

    writeDateStamp (frame.data(), clock());

    EXPECT_EQ (frame[dayOffset], 4);
    EXPECT_EQ (frame[monthOffset], 7);
    EXPECT_EQ (frame[yearOffset], 31);
    EXPECT_EQ (frame[hourOffset], 9);
    EXPECT_EQ (frame[minuteOffset], 41);
    EXPECT_TRUE (std::all_of (frame.begin() + dateStampSize, frame.end(), [] (Byte b) { return b == 0xEE; }));
    EXPECT_NE (systemWallClock()(), 0);
}
