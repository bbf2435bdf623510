#pragma once

// Maps a level in dB to a distance along a bar meter and back. A group of bars, their ruler and their owner
// share one instance, so a change of scale or length reaches all of them at once. The owner writes the two
// fields directly and repaints; nobody is notified.
class DbToDimensionTranslator
{
public:
    virtual ~DbToDimensionTranslator() = default;

    virtual float get_Dimension_from_dB (float dB) const = 0;
    virtual float get_dB_from_Dimension (float position) const = 0;

    int scaleType = 1;
    float dimension = 400.0f;
};
