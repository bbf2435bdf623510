#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <ctime>
#include <functional>
#include <limits>

// The unit's 186-byte frame, which travels both ways as three 64-byte pages: where every value lives and how
// it is coded. Header only: pure data and small functions, so every layer of the link (and the simulated unit) can share it.
namespace Varnel2Frame
{
using Byte = juce::uint8;

// Carriage.
constexpr int frameSize = 186;
constexpr int bufferSize = 256; // a frame is held in a buffer of this size whose tail is zero
constexpr int reportSize = 64;
constexpr int pageTagOffset = 0;
constexpr int pagePayloadOffset = 2;
constexpr int pagePayloadSize = 62;
constexpr int numPages = 3;
constexpr std::array<Byte, numPages> pageTags { 0x70, 0x71, 0x72 }; // 'p', 'q', 'r'

// The page index of a report's tag, -1 for anything else.
constexpr int pageIndexForTag (Byte tag) noexcept
{
    for (int i = 0; i < numPages; ++i)
        if (pageTags[(size_t) i] == tag)
            return i;
    return -1;
}

// Identity and date. The date is written into every answer; the unit's own bytes 0..4 are not read.
constexpr int dayOffset = 0;
constexpr int monthOffset = 1;
constexpr int yearOffset = 2;
constexpr int hourOffset = 3;
constexpr int minuteOffset = 4;
constexpr int dateStampSize = 5;
constexpr int serialNumberOffset = 5; // uint32
constexpr int firmwareMajorOffset = 13;
constexpr int firmwareMinorOffset = 14; // tenths

// Meter values reported by the unit (levels in tenths of dB).
constexpr int thirdOctaveOffset = 21;
constexpr int numThirdOctaveBands = 30; // one unsigned byte each
constexpr int kMeterPeakCh1Offset = 61;
constexpr int kMeterPeakCh2Offset = 63;
constexpr int kMeterAvgCh1Offset = 65;
constexpr int kMeterAvgCh2Offset = 67;
constexpr int kMeterOverCounterCh1Offset = 69; // uint16
constexpr int kMeterOverCounterCh2Offset = 71; // uint16
constexpr int inputPeakCh1Offset = 83;
constexpr int outputPeakCh1Offset = 85;
constexpr int inputPeakCh2Offset = 87;
constexpr int outputPeakCh2Offset = 89;
constexpr int inputRmsCh1Offset = 91;
constexpr int outputRmsCh1Offset = 93;
constexpr int inputRmsCh2Offset = 95;
constexpr int outputRmsCh2Offset = 97;
constexpr int gainReductionCh1Offset = 103; // uint16
constexpr int gainReductionCh2Offset = 105; // uint16
constexpr int clipperCh1Offset = 109; // uint8
constexpr int clipperCh2Offset = 110; // uint8
constexpr int outGainOffsetOffset = 178; // int16, tenths of dB; read only

// Controls and mirrored settings: bytes 124..177, laid out field by field in the mapping tables.
constexpr int controlsBegin = 124;
constexpr int controlsEnd = 178;
constexpr int switchByte1 = 161;
constexpr int switchByte2 = 162;
constexpr int switchByte3 = 163;
constexpr int releaseReciprocalOffset = 145; // written with RELEASE, never read
constexpr int releaseReciprocalDividend = 60000;

// Requests to the unit, set in an answer and never cleared by the plug-in.
constexpr int commandByte = 164;
constexpr Byte resetKMeterClipsBit = 0x04;
constexpr Byte resetPeakHoldBit = 0x08;

// A value's place in the frame.
enum class FieldKind
{
    none,        // no field: reads nothing, writes nothing
    bits,        // bits of one byte under a mask; the unit integer is the masked byte, not shifted down
    int8,        // one signed byte
    int16,       // two bytes, little-endian, signed
    releasePair, // int16 at offset, and the write-only reciprocal 60000 / n in the two bytes after it
    splitCode    // bit 0x80 of the byte at offset (low) and bit 0x01 of the next byte (high)
};

struct Field
{
    FieldKind kind = FieldKind::none;
    int offset = 0;
    Byte mask = 0xFF;
};

// No value at all: outside every field's range, so it never stands for something the unit can hold.
constexpr int noUnitValue = std::numeric_limits<int>::min();

// Little-endian fields, read and written byte-wise at any offset.
inline int readInt16 (const Byte* frame, int offset) noexcept
{
    return (int) (juce::int16) (juce::uint16) (frame[offset] | (frame[offset + 1] << 8));
}

inline int readUInt16 (const Byte* frame, int offset) noexcept
{
    return frame[offset] | (frame[offset + 1] << 8);
}

inline juce::uint32 readUInt32 (const Byte* frame, int offset) noexcept
{
    return (juce::uint32) frame[offset] | ((juce::uint32) frame[offset + 1] << 8)
         | ((juce::uint32) frame[offset + 2] << 16) | ((juce::uint32) frame[offset + 3] << 24);
}

inline int readInt8 (const Byte* frame, int offset) noexcept
{
    return (int) (juce::int8) frame[offset];
}

// The low 16 bits of the value.
inline void writeInt16 (Byte* frame, int offset, int value) noexcept
{
    frame[offset] = (Byte) (value & 0xFF);
    frame[offset + 1] = (Byte) ((value >> 8) & 0xFF);
}

// A level in tenths of dB, multiplied in single precision as the unit's own scale is.
inline float tenthsToDb (int tenths) noexcept
{
    return (float) tenths * 0.1f;
}

// The unit integer of a field: the masked byte for bits, the sign-extended value for 8 and 16 bits.
inline int readField (const Byte* frame, Field field) noexcept
{
    switch (field.kind)
    {
        case FieldKind::bits: return frame[field.offset] & field.mask;
        case FieldKind::int8: return readInt8 (frame, field.offset);
        case FieldKind::int16:
        case FieldKind::releasePair: return readInt16 (frame, field.offset);
        case FieldKind::splitCode: return (frame[field.offset] & 0x80) | (frame[field.offset + 1] & 0x01);
        case FieldKind::none: break;
    }
    return noUnitValue;
}

// Changes only the field's own bytes or bits; the bits of a shared byte outside the mask keep their state.
inline void writeField (Byte* frame, Field field, int value) noexcept
{
    switch (field.kind)
    {
        case FieldKind::bits:
            frame[field.offset] = (Byte) ((frame[field.offset] & ~field.mask) | (value & field.mask));
            break;

        case FieldKind::int8:
            frame[field.offset] = (Byte) (value & 0xFF);
            break;

        case FieldKind::int16:
            writeInt16 (frame, field.offset, value);
            break;

        case FieldKind::releasePair:
        {
            writeInt16 (frame, field.offset, value);
            // A release of 0 only comes from a damaged value; it is treated as the shortest release.
            const auto divisor = value != 0 ? value : 1;
            writeInt16 (frame, field.offset + 2, releaseReciprocalDividend / divisor);
            break;
        }

        case FieldKind::splitCode:
            frame[field.offset] = (Byte) ((frame[field.offset] & 0x7F) | (value & 0x80));
            frame[field.offset + 1] = (Byte) ((frame[field.offset + 1] & 0xFE) | (value & 0x01));
            break;

        case FieldKind::none:
            break;
    }
}

// major + minor x 0.1, in single precision.
inline float firmwareVersion (const Byte* frame) noexcept
{
    return (float) frame[firmwareMajorOffset] + (float) frame[firmwareMinorOffset] * 0.1f;
}

// Day, month, year - 2000 (mod 256), hour and minute of a local time; without one (null), day 0, month 1,
// year byte 156 (1900), 0:00.
inline std::array<Byte, dateStampSize> dateStampFromLocalTime (const std::tm* local) noexcept
{
    if (local == nullptr)
        return { 0, 1, (Byte) ((1900 - 2000) & 0xFF), 0, 0 };

    return { (Byte) local->tm_mday, (Byte) (local->tm_mon + 1), (Byte) ((local->tm_year + 1900 - 2000) & 0xFF),
             (Byte) local->tm_hour, (Byte) local->tm_min };
}

// The same for the local time at the given wall-clock milliseconds, taken in whole seconds.
inline std::array<Byte, dateStampSize> dateStampFor (juce::int64 millisecondsSinceEpoch) noexcept
{
    const auto seconds = (std::time_t) (millisecondsSinceEpoch / 1000);
    std::tm local {};
    return dateStampFromLocalTime (localtime_r (&seconds, &local));
}

// Milliseconds since the epoch; tests replace it.
using WallClock = std::function<juce::int64()>;

inline WallClock systemWallClock()
{
    return [] { return juce::Time::currentTimeMillis(); };
}

inline void writeDateStamp (Byte* frame, juce::int64 millisecondsSinceEpoch) noexcept
{
    const auto stamp = dateStampFor (millisecondsSinceEpoch);
    std::copy (stamp.begin(), stamp.end(), frame + dayOffset);
}
} // namespace Varnel2Frame
