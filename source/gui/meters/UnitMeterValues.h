#pragma once

#include <core/ParamsManager.h>

class VN2_GainMonitor;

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
};
