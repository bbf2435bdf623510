#pragma once

#include <core/ParamsManager.h>

class VN2_ClipperMonitor;
class VN2_GainMonitor;
class VN2_GrMonitor;
class VN2_MeterRuller;

// The unit's limiter levels as its meter panels keep them between display frames: stored as they arrive, drawn
// on the next frame. Levels and holds in dB, gain reduction as a level at or below 0 dB, the clipper as a fraction.
struct UnitMeterValues
{
    float inLevels[2] { -100.0f, -100.0f };
    float inHolds[2] { -100.0f, -100.0f };
    float gainReductions[2] { 0.0f, 0.0f };
    float outLevels[2] { -100.0f, -100.0f };
    float outHolds[2] { -100.0f, -100.0f };
    float clipperValue = 0.0f;
    bool showPeaks = true;

    // The children a panel draws the values with, in either orientation.
    struct Bars
    {
        VN2_GainMonitor* in[2];
        VN2_GrMonitor* gainReduction[2];
        VN2_GainMonitor* out[2];
        VN2_ClipperMonitor* clipper;
        VN2_MeterRuller* ruler;
        juce::Label* inHolds[2];
        juce::Label* outHolds[2];
    };

    // One display frame: the ruler takes the scale, the read-outs and diodes the holds, the bars the levels (and
    // the holds while the peaks are shown). The panel repaints itself after.
    void drawFrame (const Bars& bars, int scaleType);
    // Stores whether the level bars show their holds and tells them.
    void setShowPeaks (const Bars& bars, bool show);
    // After a layout: the bars and the ruler draw anew.
    static void repaintScales (const Bars& bars);

    // Takes a value of the unit's levels (or the loss of the unit, which empties every bar); false for any other id.
    bool store (int id, const juce::var& value);

    static constexpr int peakLevelIds[] = { ParamData::inputPeakLevelCh1, ParamData::inputPeakLevelCh2,
                                            ParamData::outputPeakLevelCh1, ParamData::outputPeakLevelCh2 };
    static constexpr int rmsLevelIds[] = { ParamData::inputRmsLevelCh1, ParamData::inputRmsLevelCh2,
                                           ParamData::outputRmsLevelCh1, ParamData::outputRmsLevelCh2 };
    static constexpr int holdIds[] = { ParamData::inputPeakHoldCh1, ParamData::inputPeakHoldCh2,
                                       ParamData::outputPeakHoldCh1, ParamData::outputPeakHoldCh2 };

    // Subscribes the listener to the level ids of a meter type (0 peak, 1 RMS), each with an immediate call, and
    // drops the other type's; any other type changes nothing.
    static void selectLevelIds (QfParamsManager& registry, QfParamsManager::NonAutomatableParamListener& listener,
                                int meterType);
    static void removeLevelIds (QfParamsManager& registry, QfParamsManager::NonAutomatableParamListener& listener);

    // Writes the unit's "no hold yet" into the four holds, with no source.
    static void resetHolds (QfParamsManager& registry);

    // A hold read-out: one decimal, or "---" at the unit's "no hold yet" (-51 dB) and below.
    static juce::String holdText (float hold);

    // Lights the bar's diode while the hold the panel keeps is at or above the bar's clip level, whether or not
    // the bar is shown its hold.
    static void lightFromHold (VN2_GainMonitor& bar, float hold);

private:
    // The holds the read-outs show (left in, left out, right in, right out); NaN: none yet. Formatting a number
    // costs more than comparing it, so only a changed hold is written out again.
    float shownHolds[4] { NAN, NAN, NAN, NAN };
};
