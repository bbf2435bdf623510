#pragma once

#include <qf_hid/include_qf_hid.h>
#include "../Varnel2Frame.h"

// What the simulated unit knows of the unit's frame: 186 bytes that travel as three 64-byte reports tagged
// 'p', 'q' and 'r', each carrying 62 frame bytes after the tag and one unread byte.
namespace vn2_sim_frame
{
constexpr int reportSize = 64;
using Varnel2Frame::pagePayloadOffset;
using Varnel2Frame::pagePayloadSize;
using Varnel2Frame::numPages;
constexpr int frameSize = numPages * pagePayloadSize;
using Varnel2Frame::pageTags;
using Varnel2Frame::pageIndexForTag;

// Frame bytes.
constexpr int dateTimeOffset = 0;
constexpr int dateTimeSize = 5;
using Varnel2Frame::serialNumberOffset;
using Varnel2Frame::firmwareMajorOffset;
using Varnel2Frame::firmwareMinorOffset;
constexpr int kMeterOverCountersOffset = 69;
constexpr int kMeterOverCountersSize = 4;
// The controls and mirrored settings, which a reply may change.
constexpr int controlsBegin = 124;
constexpr int controlsEnd = 178;
constexpr int commandByte = 164;
constexpr juce::uint8 resetKMeterClipsBit = 0x04;
constexpr juce::uint8 resetPeakHoldBit = 0x08;
constexpr juce::uint8 commandBits = resetKMeterClipsBit | resetPeakHoldBit;

// A field of the frame: little-endian bytes, or bits of one byte under mask.
struct Field
{
    int offset;
    int size;
    juce::uint8 mask = 0xFF;
};

constexpr Field inputGain { 124, 2 };
constexpr Field outputGain { 126, 2 };
constexpr Field release { 143, 2 };
constexpr Field width { 147, 1 };
constexpr Field kMeterScale { 164, 1, 0x03 };
constexpr Field inputPeakCh1 { 83, 2 };
constexpr Field outputGainOffset { 178, 2 };
} // namespace vn2_sim_frame
