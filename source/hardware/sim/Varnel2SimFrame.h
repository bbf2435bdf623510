#pragma once

#include <qf_hid/include_qf_hid.h>
#include "../Varnel2Frame.h"

// What the simulated unit knows of the unit's frame: 186 bytes that travel as three 64-byte reports tagged
// 'p', 'q' and 'r', each carrying 62 frame bytes after the tag and one unread byte.
namespace vn2_sim_frame
{
using Varnel2Frame::reportSize;
using Varnel2Frame::pagePayloadOffset;
using Varnel2Frame::pagePayloadSize;
using Varnel2Frame::numPages;
constexpr int frameSize = numPages * pagePayloadSize;
static_assert (frameSize == Varnel2Frame::frameSize);
using Varnel2Frame::pageTags;
using Varnel2Frame::pageIndexForTag;

// Frame bytes, from the frame's own header.
constexpr int dateTimeOffset = Varnel2Frame::dayOffset;
constexpr int dateTimeSize = Varnel2Frame::dateStampSize;
using Varnel2Frame::serialNumberOffset;
using Varnel2Frame::firmwareMajorOffset;
using Varnel2Frame::firmwareMinorOffset;
constexpr int kMeterOverCountersOffset = Varnel2Frame::kMeterOverCounterCh1Offset;
constexpr int kMeterOverCountersSize = 4; // both channels' 16-bit counters
// The controls and mirrored settings, which a reply may change.
using Varnel2Frame::controlsBegin;
using Varnel2Frame::controlsEnd;
using Varnel2Frame::commandByte;
using Varnel2Frame::resetKMeterClipsBit;
using Varnel2Frame::resetPeakHoldBit;
constexpr juce::uint8 commandBits = resetKMeterClipsBit | resetPeakHoldBit;

// A field of the frame: little-endian bytes, or bits of one byte under mask.
struct Field
{
    int offset;
    int size;
    juce::uint8 mask = 0xFF;
};

// The few control fields a hand on the simulated unit turns. They keep their own byte addresses, written out
// here rather than taken from the plug-in's mapping tables, so that a wrong table shows up as a difference
// between the unit and the registry instead of agreeing with itself.
constexpr Field inputGain { 124, 2 };
constexpr Field outputGain { 126, 2 };
constexpr Field release { 143, 2 };
constexpr Field width { 147, 1 };
constexpr Field kMeterScale { 164, 1, 0x03 };
constexpr Field inputPeakCh1 { Varnel2Frame::inputPeakCh1Offset, 2 };
constexpr Field outputGainOffset { Varnel2Frame::outGainOffsetOffset, 2 };
} // namespace vn2_sim_frame
