#pragma once

// The slanted sixteen-segment digits of the snapshot keys, in segment units (y grows downwards). A cell holds
// 16 segment polygons and a decimal point; a digit lights some of segments 0 to 11.
namespace qf_segment_digits
{
constexpr int numSegments = 17;
constexpr float cellLeft = 9.304320f, cellTop = 7.671735f;
constexpr float cellWidth = 10.393447f, cellHeight = 12.690861f;

// The segments lit for a digit 0..9; empty for anything else.
juce::Array<int> litSegments (int digit);

// Appends one segment (0..16) moved right by dx.
void addSegment (juce::Path& path, int segment, float dx);

// Appends every segment of a cell moved right by dx.
void addCell (juce::Path& path, float dx);

// Appends the lit segments of a digit moved right by dx; nothing for a digit outside 0..9.
void addDigit (juce::Path& path, int digit, float dx);
} // namespace qf_segment_digits
