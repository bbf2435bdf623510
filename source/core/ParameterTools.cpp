#include "ParameterTools.h"

namespace ParamData
{
namespace
{
    // The ranges are given in single precision and used widened.
    constexpr double tenth = (double) 0.1f;
} // namespace

const AutomatableRow automatableRows[numAutomatableParams] = {
    { ParamKind::choice, 0, 31, 1, 0 }, // SBNAPSHOT
    { ParamKind::boolean, 0, 1, 1, 1 }, // ENGAGE
    { ParamKind::boolean, 0, 1, 1, 0 }, // MS MATRIX ENGAGE
    { ParamKind::boolean, 0, 1, 1, 0 }, // COLOR ENGAGE
    { ParamKind::boolean, 0, 1, 1, 0 }, // CLIPPER ENGAGE
    { ParamKind::continuous, 0, 20, tenth, 0 }, // INPUT GAIN
    { ParamKind::continuous, -10, 12, tenth, 0 }, // OUTPUT GAIN
    { ParamKind::continuous, tenth, 250, tenth, 5 }, // ATTACK
    { ParamKind::continuous, -8, 8, tenth, 0 }, // WIDTH
    { ParamKind::continuous, 1, 2000, 1, 600 }, // RELEASE
    { ParamKind::boolean, 0, 1, 1, 0 }, // IRELEASE
    { ParamKind::boolean, 0, 1, 1, 0 }, // GR RANGE ENABLE
    { ParamKind::continuous, tenth, 10, tenth, 5 }, // GR RANGE
    { ParamKind::boolean, 0, 1, 1, 0 }, // HPF ENABLE
    { ParamKind::continuous, 20, 200, 10, 50 }, // HPF FREQ
    { ParamKind::boolean, 0, 1, 1, 0 }, // MF ENABLE
    { ParamKind::choice, 0, 1, 1, 0 }, // MF FREQ
    { ParamKind::continuous, 1, 100, 1, 10 }, // CLIPPER
    { ParamKind::continuous, -8, 8, tenth, 0 }, // CLIPPER TRIM
    { ParamKind::boolean, 0, 1, 1, 0 }, // SOFT CLIP ENABLE
    { ParamKind::boolean, 0, 1, 1, 1 }, // HARD CLIP ENABLE
    { ParamKind::boolean, 0, 1, 1, 1 }, // 1ST COLOR ENABLE CH1
    { ParamKind::boolean, 0, 1, 1, 1 }, // 2ND COLOR ENABLE CH1
    { ParamKind::boolean, 0, 1, 1, 1 }, // 1ST COLOR ENABLE CH2
    { ParamKind::boolean, 0, 1, 1, 1 }, // 2ND COLOR ENABLE CH2
    { ParamKind::choice, 0, 1, 1, 1 }, // 2ND COLOR MODE CH1
    { ParamKind::choice, 0, 1, 1, 1 }, // 2ND COLOR MODE CH2
    { ParamKind::continuous, 0, 100, 5, 6 }, // 1ST COLOR DRIVE CH1
    { ParamKind::choice, 0, 30, 1, 8 }, // 1ST COLOR FREQ CH1
    { ParamKind::continuous, 0, 100, 5, 10 }, // 1ST COLOR MIX CH1
    { ParamKind::continuous, 0, 100, 5, 6 }, // 2ND COLOR DRIVE CH1
    { ParamKind::choice, 0, 30, 1, 27 }, // 2ND COLOR FREQ CH1
    { ParamKind::continuous, 0, 100, 5, 10 }, // 2ND COLOR MIX CH1
    { ParamKind::continuous, 0, 100, 5, 6 }, // 1ST COLOR DRIVE CH2
    { ParamKind::choice, 0, 30, 1, 8 }, // 1ST COLOR FREQ CH2
    { ParamKind::continuous, 0, 100, 5, 10 }, // 1ST COLOR MIX CH2
    { ParamKind::continuous, 0, 100, 5, 6 }, // 2ND COLOR DRIVE CH2
    { ParamKind::choice, 0, 30, 1, 27 }, // 2ND COLOR FREQ CH2
    { ParamKind::continuous, 0, 100, 5, 10 }, // 2ND COLOR MIX CH2
    { ParamKind::boolean, 0, 1, 1, 1 }, // COLOR LINK M/S
};

const NonAutomatableRow nonAutomatableRows[numNonAutomatableParams] = {
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // IS CONNECTED
    { NaInit::integer (0), RestoreClass::hostOnly, false, false }, // CONNECTED DEV SN
    { NaInit::boolean (true), RestoreClass::restored, false, false }, // SHOULD BE CONNECTED
    { NaInit::boolean (false), RestoreClass::restored, false, false }, // SNAPSHOT VISIBLE
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // CAN UNDO
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // CAN REDO
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // CAN PASTE
    { NaInit::text ("Default"), RestoreClass::restored, false, false }, // SELECTED PRESET
    { NaInit::boolean (true), RestoreClass::hostOnly, false, true }, // LINK IN -> OUT PARAM
    { NaInit::number (0.0), RestoreClass::restored, true, false }, // OUT GAIN OFFSET
    { NaInit::integer (0), RestoreClass::restored, false, true }, // RELEASE SOURCE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // HI RESOLUTION METERS
    { NaInit::integer (0), RestoreClass::restored, false, true }, // SELECTED COLOR
    { NaInit::boolean (false), RestoreClass::restored, false, true }, // COLOR FOCUS
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT PEAK LEVEL CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT PEAK LEVEL CH2
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT PEAK HOLD CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT PEAK HOLD CH2
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT RMS LEVEL CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // INPUT RMS LEVEL CH2
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT PEAK LEVEL CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT PEAK LEVEL CH2
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT PEAK HOLD CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT PEAK HOLD CH2
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT RMS LEVEL CH1
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // OUTPUT RMS LEVEL CH2
    { NaInit::number (0.0), RestoreClass::reset, false, false }, // GAIN REDUCTION CH1
    { NaInit::number (0.0), RestoreClass::reset, false, false }, // GAIN REDUCTION CH2
    { NaInit::number (0.0), RestoreClass::reset, false, false }, // CLIPPER
    { NaInit::boolean (false), RestoreClass::reset, false, false }, // LIMITER METER HOLD PEAK RESET
    { NaInit::integer (1), RestoreClass::hostOnly, false, false }, // CONTENT VIEW
    { NaInit::number (1.0), RestoreClass::hostOnly, false, false }, // EDITOR SIZE
    { NaInit::integer (0), RestoreClass::kept, false, false }, // AUDITION ID
    { NaInit::boolean (true), RestoreClass::kept, false, false }, // SC PANEL ACTIVE
    { NaInit::integer (0), RestoreClass::restored, false, true }, // VERTICAL METER TYPE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // SHOW THRESHOLD
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // SHOW PEAKS
    { NaInit::integer (1), RestoreClass::restored, false, true }, // PEAK FALL RATE
    { NaInit::integer (0), RestoreClass::restored, false, true }, // PEAK FALL TIME
    { NaInit::boolean (false), RestoreClass::restored, false, true }, // RMS 3dB CORRECTION
    { NaInit::integer (8), RestoreClass::restored, false, false }, // ANALYSER RESOLUTION
    { NaInit::number (0.75), RestoreClass::restored, false, false }, // ANALYSER SPEED
    { NaInit::number (0.0), RestoreClass::restored, false, false }, // ANALYSER SLOPE
    { NaInit::number (-90.0), RestoreClass::restored, false, false }, // ANALYSER ZOOM
    { NaInit::boolean (false), RestoreClass::restored, false, false }, // ANALYSER FREEZE
    { NaInit::boolean (false), RestoreClass::restored, false, false }, // ANALYSER ON/OFF
    { NaInit::integer (2), RestoreClass::restored, false, false }, // ANALYSER CHANNEL
    { NaInit::number (600.0), RestoreClass::restored, false, false }, // RELEASE MS/BPM TEMP SAVER
    { NaInit::boolean (false), RestoreClass::hostOnly, true, false }, // RECALL LEVELS FROM PRESET
    { NaInit::boolean (false), RestoreClass::restored, true, false }, // HINTS VISIBLE
    { NaInit::text (""), RestoreClass::kept, false, false }, // HINT DESCRIPTION
    { NaInit::integer (-1), RestoreClass::kept, false, false }, // AUTOMATABLE PARAM ID
    { NaInit::integer (-1), RestoreClass::kept, false, false }, // NON AUTOMATABLE PARAM ID
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // IS MOUSE OVER EDITOR
    { NaInit::integer (2), RestoreClass::restored, false, false }, // WINDOW METER TYPE
    { NaInit::integer (2), RestoreClass::restored, false, true }, // WINDOW METER SOURCE VU
    { NaInit::integer (2), RestoreClass::restored, false, true }, // WINDOW METER SOURCE HD
    { NaInit::boolean (false), RestoreClass::last, false, false }, // WINDOW METER OPENED
    { NaInit::number (1.0), RestoreClass::last, false, false }, // WINDOW METER SIZE SCALE
    { NaInit::integer (2147483647), RestoreClass::last, false, false }, // WINDOW METER SCREEN POSITION X
    { NaInit::integer (2147483647), RestoreClass::last, false, false }, // WINDOW METER SCREEN POSITION Y
    { NaInit::boolean (true), RestoreClass::kept, false, false }, // WINDOW METER SHOW REMOTE
    { NaInit::integer (0), RestoreClass::restored, false, true }, // VU1 WINDOW METER REFERENCE LEVEL
    { NaInit::integer (0), RestoreClass::restored, false, true }, // VU2 WINDOW METER REFERENCE LEVEL
    { NaInit::integer (0), RestoreClass::restored, false, true }, // PPM WINDOW METER REFERENCE LEVEL
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // DBFS WINDOW METER SHOW HOLD PEAK NEEDLE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // DBFS WINDOW METER SHOW RMS NEEDLE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // DBFS WINDOW METER SHOW TEXT VALUES
    { NaInit::integer (0), RestoreClass::kept, false, false }, // WINDOW METER LUFS PLAY
    { NaInit::boolean (true), RestoreClass::restored, false, false }, // WINDOW METER LUFS AUTO PLAY
    { NaInit::integer (0), RestoreClass::reset, false, false }, // WINDOW METER LUFS PROPERTY BUTTON
    { NaInit::number (-23.0), RestoreClass::restored, false, true }, // WINDOW METER LUFS TARGET
    { NaInit::number (-30.0), RestoreClass::restored, false, true }, // WINDOW METER LUFS SHORT MIN
    { NaInit::number (-12.0), RestoreClass::restored, false, true }, // WINDOW METER LUFS SHORT MAX
    { NaInit::number (0.0), RestoreClass::restored, false, true }, // WINDOW METER LUFS DBTP LIMIT
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW METER LUFS UNIT
    { NaInit::integer (1), RestoreClass::restored, false, true }, // WINDOW METER LUFS EBU SCALE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW METER LUFS SHOW RELATIVE VALUES [LU]
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW METER LUFS INTEGRATION TIME
    { NaInit::boolean (false), RestoreClass::restored, false, true }, // WINDOW METER LUFS HOLD ALL WARNINGS
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW K-METER SCALE
    { NaInit::number (-100.0), RestoreClass::restored, false, false }, // WINDOW K-METER PEAK CH1
    { NaInit::number (-100.0), RestoreClass::restored, false, false }, // WINDOW K-METER PEAK CH2
    { NaInit::number (-100.0), RestoreClass::restored, false, false }, // WINDOW K-METER AVG CH1
    { NaInit::number (-100.0), RestoreClass::restored, false, false }, // WINDOW K-METER AVG CH2
    { NaInit::integer (0), RestoreClass::restored, false, false }, // WINDOW K-METER OVER COUNTER CH1
    { NaInit::integer (0), RestoreClass::restored, false, false }, // WINDOW K-METER OVER COUNTER CH2
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW K-METER SHOW PEAKS
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW K-METER PEAK HOLD TIME
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW K-METER AVG TYPE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW K-METER SHOW OVER COUNTER
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW K-METER SHOW -20 DBFS MARK
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW K-METER USE STANDARD COLOURS
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW K-METER ALWAYS SHOW WIDGET
    { NaInit::integer (1), RestoreClass::restored, false, true }, // WINDOW RTA RETURN RATE
    { NaInit::boolean (false), RestoreClass::restored, false, true }, // WINDOW RTA USE STANDARD COLOURS
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW RTA SHOW PEAKS
    { NaInit::integer (0), RestoreClass::restored, false, true }, // WINDOW RTA PEAK HOLD TIME
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW RTA ALWAYS SHOW WIDGET
    { NaInit::integer (-1), RestoreClass::restored, false, false }, // WINDOW RTA HW MEASURE
    { NaInit::boolean (true), RestoreClass::restored, false, true }, // WINDOW VSCOPE ALWAYS SHOW WIDGET
    { NaInit::integer (2), RestoreClass::restored, false, false }, // WINDOW METER WIDGET MODE
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // WINDOW METER WIDGET RMS IN
    { NaInit::number (-100.0), RestoreClass::reset, false, false }, // WINDOW METER WIDGET RMS OUT
    { NaInit::number (1.0), RestoreClass::reset, false, false }, // WINDOW METER WIDGET CREST FACTOR IN
    { NaInit::number (1.0), RestoreClass::reset, false, false }, // WINDOW METER WIDGET CREST FACTOR OUT
    { NaInit::number (44100.0), RestoreClass::kept, false, false }, // AUDIO PROCESSOR SAMPLE RATE
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // FFT SETTINGS WINDOW OPEN
    { NaInit::boolean (false), RestoreClass::kept, false, false }, // PROCESSOR READY TO PLAY
};

const char* const naParamName[172] = {
    "IS CONNECTED",
    "CONNECTED DEV SN",
    "SHOULD BE CONNECTED",
    "SNAPSHOT VISIBLE",
    "CAN UNDO",
    "CAN REDO",
    "CAN PASTE",
    "SELECTED PRESET",
    "LINK IN -> OUT PARAM",
    "OUT GAIN OFFSET",
    "RELEASE SOURCE",
    "HI RESOLUTION METERS",
    "SELECTED COLOR",
    "COLOR FOCUS",
    "INPUT PEAK LEVEL CH1",
    "INPUT PEAK LEVEL CH2",
    "INPUT PEAK HOLD CH1",
    "INPUT PEAK HOLD CH2",
    "INPUT RMS LEVEL CH1",
    "INPUT RMS LEVEL CH2",
    "OUTPUT PEAK LEVEL CH1",
    "OUTPUT PEAK LEVEL CH2",
    "OUTPUT PEAK HOLD CH1",
    "OUTPUT PEAK HOLD CH2",
    "OUTPUT RMS LEVEL CH1",
    "OUTPUT RMS LEVEL CH2",
    "GAIN REDUCTION CH1",
    "GAIN REDUCTION CH2",
    "CLIPPER",
    "LIMITER METER HOLD PEAK RESET",
    "CONTENT VIEW",
    "EDITOR SIZE",
    "AUDITION ID",
    "SC PANEL ACTIVE",
    "VERTICAL METER TYPE",
    "SHOW THRESHOLD",
    "SHOW PEAKS",
    "PEAK FALL RATE",
    "PEAK FALL TIME",
    "RMS 3dB CORRECTION",
    "ANALYSER RESOLUTION",
    "ANALYSER SPEED",
    "ANALYSER SLOPE",
    "ANALYSER ZOOM",
    "ANALYSER FREEZE",
    "ANALYSER ON/OFF",
    "ANALYSER CHANNEL",
    "RELEASE MS/BPM TEMP SAVER",
    "RECALL LEVELS FROM PRESET",
    "HINTS VISIBLE",
    "HINT DESCRIPTION",
    "AUTOMATABLE PARAM ID",
    "NON AUTOMATABLE PARAM ID",
    "IS MOUSE OVER EDITOR",
    "WINDOW METER TYPE",
    "WINDOW METER SOURCE VU",
    "WINDOW METER SOURCE HD",
    "WINDOW METER OPENED",
    "WINDOW METER SIZE SCALE",
    "WINDOW METER SCREEN POSITION X",
    "WINDOW METER SCREEN POSITION Y",
    "WINDOW METER SHOW REMOTE",
    "VU1 WINDOW METER REFERENCE LEVEL",
    "VU2 WINDOW METER REFERENCE LEVEL",
    "PPM WINDOW METER REFERENCE LEVEL",
    "DBFS WINDOW METER SHOW HOLD PEAK NEEDLE",
    "DBFS WINDOW METER SHOW RMS NEEDLE",
    "DBFS WINDOW METER SHOW TEXT VALUES",
    "WINDOW METER LUFS PLAY",
    "WINDOW METER LUFS AUTO PLAY",
    "WINDOW METER LUFS PROPERTY BUTTON",
    "WINDOW METER LUFS TARGET",
    "WINDOW METER LUFS SHORT MIN",
    "WINDOW METER LUFS SHORT MAX",
    "WINDOW METER LUFS DBTP LIMIT",
    "WINDOW METER LUFS UNIT",
    "WINDOW METER LUFS EBU SCALE",
    "WINDOW METER LUFS SHOW RELATIVE VALUES [LU]",
    "WINDOW METER LUFS INTEGRATION TIME",
    "WINDOW METER LUFS HOLD ALL WARNINGS",
    "WINDOW K-METER SCALE",
    "WINDOW K-METER PEAK CH1",
    "WINDOW K-METER PEAK CH2",
    "WINDOW K-METER AVG CH1",
    "WINDOW K-METER AVG CH2",
    "WINDOW K-METER OVER COUNTER CH1",
    "WINDOW K-METER OVER COUNTER CH2",
    "WINDOW K-METER SHOW PEAKS",
    "WINDOW K-METER PEAK HOLD TIME",
    "WINDOW K-METER AVG TYPE",
    "WINDOW K-METER SHOW OVER COUNTER",
    "WINDOW K-METER SHOW -20 DBFS MARK",
    "WINDOW K-METER USE STANDARD COLOURS",
    "WINDOW K-METER ALWAYS SHOW WIDGET",
    "WINDOW RTA RETURN RATE",
    "WINDOW RTA USE STANDARD COLOURS",
    "WINDOW RTA SHOW PEAKS",
    "WINDOW RTA PEAK HOLD TIME",
    "WINDOW RTA ALWAYS SHOW WIDGET",
    "WINDOW RTA HW MEASURE",
    "WINDOW VSCOPE ALWAYS SHOW WIDGET",
    "WINDOW METER WIDGET MODE",
    "WINDOW METER WIDGET RMS IN",
    "WINDOW METER WIDGET RMS OUT",
    "WINDOW METER WIDGET CREST FACTOR IN",
    "WINDOW METER WIDGET CREST FACTOR OUT",
    "AUDIO PROCESSOR SAMPLE RATE",
    "FFT SETTINGS WINDOW OPEN",
    "PROCESSOR READY TO PLAY",
    // snapshot labels
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32",
    // third-octave labels
    "20 Hz", "25 Hz", "32 Hz", "40 Hz", "50 Hz", "63 Hz", "80 Hz", "100 Hz", "125 Hz", "160 Hz", "200 Hz",
    "250 Hz", "315 Hz", "400 Hz", "500 Hz", "630 Hz", "800 Hz", "1.0 kHz", "1.2 kHz", "1.6 kHz", "2.0 kHz", "2.5 kHz",
    "3.2 kHz", "4.0 kHz", "5.0 kHz", "6.3 kHz", "8.0 kHz", "10 kHz", "12 kHz", "16 kHz", "20 kHz",
};

const char* const paramName[numAutomatableParams] = {
    "SBNAPSHOT", "ENGAGE", "MS MATRIX ENGAGE", "COLOR ENGAGE", "CLIPPER ENGAGE", "INPUT GAIN", "OUTPUT GAIN", "ATTACK",
    "WIDTH", "RELEASE", "IRELEASE", "GR RANGE ENABLE", "GR RANGE", "HPF ENABLE", "HPF FREQ", "MF ENABLE", "MF FREQ",
    "CLIPPER", "CLIPPER TRIM", "SOFT CLIP ENABLE", "HARD CLIP ENABLE", "1ST COLOR ENABLE CH1", "2ND COLOR ENABLE CH1",
    "1ST COLOR ENABLE CH2", "2ND COLOR ENABLE CH2", "2ND COLOR MODE CH1", "2ND COLOR MODE CH2", "1ST COLOR DRIVE CH1",
    "1ST COLOR FREQ CH1", "1ST COLOR MIX CH1", "2ND COLOR DRIVE CH1", "2ND COLOR FREQ CH1", "2ND COLOR MIX CH1",
    "1ST COLOR DRIVE CH2", "1ST COLOR FREQ CH2", "1ST COLOR MIX CH2", "2ND COLOR DRIVE CH2", "2ND COLOR FREQ CH2",
    "2ND COLOR MIX CH2", "COLOR LINK M/S"
};

juce::var NaInit::toVar() const
{
    switch (type)
    {
        case Type::boolean: return juce::var (value > 0.5);
        case Type::integer: return juce::var ((int) value);
        case Type::number: return juce::var (value);
        case Type::text: return juce::var (juce::String (str));
    }
    return {};
}

double sanitisePlainValue (int id, double value, double fallback, bool snapToStep)
{
    if (! juce::isPositiveAndBelow (id, numAutomatableParams))
        return fallback;

    const auto& row = automatableRows[id];
    if (! std::isfinite (value))
        value = fallback;

    value = juce::jlimit (row.start, row.end, value);

    if (snapToStep || row.kind != ParamKind::continuous)
        value = juce::jlimit (row.start, row.end, row.start + row.step * std::floor ((value - row.start) / row.step + 0.5));

    return value;
}

juce::String settingsKeyForName (const juce::String& name)
{
    return name.replaceCharacter (' ', '_');
}
} // namespace ParamData
