#include <gtest/gtest.h>
#include <core/ParamsManager.h>
#include <core/PluginInstance.h>

// The parameter tables, written out once more by hand in their published form and parsed here, so a typo in
// either copy shows up as a difference.
namespace
{
const char* const automatableTable = R"(
| 0 | "SBNAPSHOT" | choice | 0..31, step 1 | 0 ("1") | "1" .. "32" (snapshot labels) |
| 1 | "ENGAGE" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 2 | "MS MATRIX ENGAGE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 3 | "COLOR ENGAGE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 4 | "CLIPPER ENGAGE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 5 | "INPUT GAIN" | float | 0..20, step 0.1f | 0 | number, 2 decimals |
| 6 | "OUTPUT GAIN" | float | -10..12, step 0.1f | minus NA 9 "OUT GAIN OFFSET" | plain value + NA 9, 2 decimals |
| 7 | "ATTACK" | float | 0.1f..250, step 0.1f | 5 | number, 2 decimals |
| 8 | "WIDTH" | float | -8..8, step 0.1f | 0 | number, 2 decimals |
| 9 | "RELEASE" | float | 1..2000, step 1 | 600 | number, 2 decimals |
| 10 | "IRELEASE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 11 | "GR RANGE ENABLE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 12 | "GR RANGE" | float | 0.1f..10, step 0.1f | 5 | number, 2 decimals |
| 13 | "HPF ENABLE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 14 | "HPF FREQ" | float | 20..200, step 10 | 50 | number, 2 decimals |
| 15 | "MF ENABLE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 16 | "MF FREQ" | choice | 0..1, step 1 | 0 ("2kHz") | "2kHz", "7kHz" |
| 17 | "CLIPPER" | float | 1..100, step 1 | 10 | number, 2 decimals |
| 18 | "CLIPPER TRIM" | float | -8..8, step 0.1f | 0 | number, 2 decimals |
| 19 | "SOFT CLIP ENABLE" | bool | 0..1, step 1 | 0 ("OFF") | "OFF", "ON" |
| 20 | "HARD CLIP ENABLE" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 21 | "1ST COLOR ENABLE CH1" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 22 | "2ND COLOR ENABLE CH1" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 23 | "1ST COLOR ENABLE CH2" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 24 | "2ND COLOR ENABLE CH2" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
| 25 | "2ND COLOR MODE CH1" | choice | 0..1, step 1 | 1 ("ODD") | "EVEN", "ODD" |
| 26 | "2ND COLOR MODE CH2" | choice | 0..1, step 1 | 1 ("ODD") | "EVEN", "ODD" |
| 27 | "1ST COLOR DRIVE CH1" | float | 0..100, step 5 | 6 | number, 2 decimals |
| 28 | "1ST COLOR FREQ CH1" | choice | 0..30, step 1 | 8 ("125 Hz") | third-octave labels |
| 29 | "1ST COLOR MIX CH1" | float | 0..100, step 5 | 10 | number, 2 decimals |
| 30 | "2ND COLOR DRIVE CH1" | float | 0..100, step 5 | 6 | number, 2 decimals |
| 31 | "2ND COLOR FREQ CH1" | choice | 0..30, step 1 | 27 ("10 kHz") | third-octave labels |
| 32 | "2ND COLOR MIX CH1" | float | 0..100, step 5 | 10 | number, 2 decimals |
| 33 | "1ST COLOR DRIVE CH2" | float | 0..100, step 5 | 6 | number, 2 decimals |
| 34 | "1ST COLOR FREQ CH2" | choice | 0..30, step 1 | 8 ("125 Hz") | third-octave labels |
| 35 | "1ST COLOR MIX CH2" | float | 0..100, step 5 | 10 | number, 2 decimals |
| 36 | "2ND COLOR DRIVE CH2" | float | 0..100, step 5 | 6 | number, 2 decimals |
| 37 | "2ND COLOR FREQ CH2" | choice | 0..30, step 1 | 27 ("10 kHz") | third-octave labels |
| 38 | "2ND COLOR MIX CH2" | float | 0..100, step 5 | 10 | number, 2 decimals |
| 39 | "COLOR LINK M/S" | bool | 0..1, step 1 | 1 ("ON") | "OFF", "ON" |
)";

const char* const nonAutomatableTable = R"(
| 0 | "IS CONNECTED" | bool false | kept |  |  |
| 1 | "CONNECTED DEV SN" | int 0 | host only |  |  |
| 2 | "SHOULD BE CONNECTED" | bool true | restored |  |  |
| 3 | "SNAPSHOT VISIBLE" | bool false | restored |  |  |
| 4 | "CAN UNDO" | bool false | kept |  |  |
| 5 | "CAN REDO" | bool false | kept |  |  |
| 6 | "CAN PASTE" | bool false | kept |  |  |
| 7 | "SELECTED PRESET" | string "Default" | restored |  |  |
| 8 | "LINK IN -> OUT PARAM" | bool true | host only |  | mirrored |
| 9 | "OUT GAIN OFFSET" | double 0.0 | restored | yes |  |
| 10 | "RELEASE SOURCE" | int 0 | restored |  | mirrored |
| 11 | "HI RESOLUTION METERS" | bool true | restored |  | mirrored |
| 12 | "SELECTED COLOR" | int 0 | restored |  | mirrored |
| 13 | "COLOR FOCUS" | bool false | restored |  | mirrored |
| 14 | "INPUT PEAK LEVEL CH1" | double -100.0 | reset |  |  |
| 15 | "INPUT PEAK LEVEL CH2" | double -100.0 | reset |  |  |
| 16 | "INPUT PEAK HOLD CH1" | double -100.0 | reset |  |  |
| 17 | "INPUT PEAK HOLD CH2" | double -100.0 | reset |  |  |
| 18 | "INPUT RMS LEVEL CH1" | double -100.0 | reset |  |  |
| 19 | "INPUT RMS LEVEL CH2" | double -100.0 | reset |  |  |
| 20 | "OUTPUT PEAK LEVEL CH1" | double -100.0 | reset |  |  |
| 21 | "OUTPUT PEAK LEVEL CH2" | double -100.0 | reset |  |  |
| 22 | "OUTPUT PEAK HOLD CH1" | double -100.0 | reset |  |  |
| 23 | "OUTPUT PEAK HOLD CH2" | double -100.0 | reset |  |  |
| 24 | "OUTPUT RMS LEVEL CH1" | double -100.0 | reset |  |  |
| 25 | "OUTPUT RMS LEVEL CH2" | double -100.0 | reset |  |  |
| 26 | "GAIN REDUCTION CH1" | double 0.0 | reset |  |  |
| 27 | "GAIN REDUCTION CH2" | double 0.0 | reset |  |  |
| 28 | "CLIPPER" | double 0.0 | reset |  |  |
| 29 | "LIMITER METER HOLD PEAK RESET" | bool false | reset |  |  |
| 30 | "CONTENT VIEW" | int 1 | host only |  |  |
| 31 | "EDITOR SIZE" | double 1.0 | host only |  |  |
| 32 | "AUDITION ID" | int 0 | kept |  |  |
| 33 | "SC PANEL ACTIVE" | bool true | kept |  |  |
| 34 | "VERTICAL METER TYPE" | int 0 | restored |  | mirrored |
| 35 | "SHOW THRESHOLD" | bool true | restored |  | mirrored |
| 36 | "SHOW PEAKS" | bool true | restored |  | mirrored |
| 37 | "PEAK FALL RATE" | int 1 | restored |  | mirrored |
| 38 | "PEAK FALL TIME" | int 0 | restored |  | mirrored |
| 39 | "RMS 3dB CORRECTION" | bool false | restored |  | mirrored |
| 40 | "ANALYSER RESOLUTION" | int 8 | restored |  |  |
| 41 | "ANALYSER SPEED" | double 0.75 | restored |  |  |
| 42 | "ANALYSER SLOPE" | double 0.0 | restored |  |  |
| 43 | "ANALYSER ZOOM" | double -90.0 | restored |  |  |
| 44 | "ANALYSER FREEZE" | bool false | restored |  |  |
| 45 | "ANALYSER ON/OFF" | bool false | restored |  |  |
| 46 | "ANALYSER CHANNEL" | int 2 | restored |  |  |
| 47 | "RELEASE MS/BPM TEMP SAVER" | double 600.0 | restored |  |  |
| 48 | "RECALL LEVELS FROM PRESET" | bool false | host only | yes |  |
| 49 | "HINTS VISIBLE" | bool false | restored | yes |  |
| 50 | "HINT DESCRIPTION" | string "" | kept |  |  |
| 51 | "AUTOMATABLE PARAM ID" | int -1 | kept |  |  |
| 52 | "NON AUTOMATABLE PARAM ID" | int -1 | kept |  |  |
| 53 | "IS MOUSE OVER EDITOR" | bool false | kept |  |  |
| 54 | "WINDOW METER TYPE" | int 2 | restored |  |  |
| 55 | "WINDOW METER SOURCE VU" | int 2 | restored |  | mirrored |
| 56 | "WINDOW METER SOURCE HD" | int 2 | restored |  | mirrored |
| 57 | "WINDOW METER OPENED" | bool false | last |  |  |
| 58 | "WINDOW METER SIZE SCALE" | double 1.0 | last |  |  |
| 59 | "WINDOW METER SCREEN POSITION X" | int 2147483647 | last |  |  |
| 60 | "WINDOW METER SCREEN POSITION Y" | int 2147483647 | last |  |  |
| 61 | "WINDOW METER SHOW REMOTE" | bool true | kept |  |  |
| 62 | "VU1 WINDOW METER REFERENCE LEVEL" | int 0 | restored |  | mirrored |
| 63 | "VU2 WINDOW METER REFERENCE LEVEL" | int 0 | restored |  | mirrored |
| 64 | "PPM WINDOW METER REFERENCE LEVEL" | int 0 | restored |  | mirrored |
| 65 | "DBFS WINDOW METER SHOW HOLD PEAK NEEDLE" | bool true | restored |  | mirrored |
| 66 | "DBFS WINDOW METER SHOW RMS NEEDLE" | bool true | restored |  | mirrored |
| 67 | "DBFS WINDOW METER SHOW TEXT VALUES" | bool true | restored |  | mirrored |
| 68 | "WINDOW METER LUFS PLAY" | int 0 | kept |  |  |
| 69 | "WINDOW METER LUFS AUTO PLAY" | bool true | restored |  |  |
| 70 | "WINDOW METER LUFS PROPERTY BUTTON" | int 0 | reset |  |  |
| 71 | "WINDOW METER LUFS TARGET" | double -23.0 | restored |  | mirrored |
| 72 | "WINDOW METER LUFS SHORT MIN" | double -30.0 | restored |  | mirrored |
| 73 | "WINDOW METER LUFS SHORT MAX" | double -12.0 | restored |  | mirrored |
| 74 | "WINDOW METER LUFS DBTP LIMIT" | double 0.0 | restored |  | mirrored |
| 75 | "WINDOW METER LUFS UNIT" | int 0 | restored |  | mirrored |
| 76 | "WINDOW METER LUFS EBU SCALE" | int 1 | restored |  | mirrored |
| 77 | "WINDOW METER LUFS SHOW RELATIVE VALUES [LU]" | bool true | restored |  | mirrored |
| 78 | "WINDOW METER LUFS INTEGRATION TIME" | int 0 | restored |  | mirrored |
| 79 | "WINDOW METER LUFS HOLD ALL WARNINGS" | bool false | restored |  | mirrored |
| 80 | "WINDOW K-METER SCALE" | int 0 | restored |  | mirrored |
| 81 | "WINDOW K-METER PEAK CH1" | double -100.0 | restored |  |  |
| 82 | "WINDOW K-METER PEAK CH2" | double -100.0 | restored |  |  |
| 83 | "WINDOW K-METER AVG CH1" | double -100.0 | restored |  |  |
| 84 | "WINDOW K-METER AVG CH2" | double -100.0 | restored |  |  |
| 85 | "WINDOW K-METER OVER COUNTER CH1" | int 0 | restored |  |  |
| 86 | "WINDOW K-METER OVER COUNTER CH2" | int 0 | restored |  |  |
| 87 | "WINDOW K-METER SHOW PEAKS" | bool true | restored |  | mirrored |
| 88 | "WINDOW K-METER PEAK HOLD TIME" | int 0 | restored |  | mirrored |
| 89 | "WINDOW K-METER AVG TYPE" | int 0 | restored |  | mirrored |
| 90 | "WINDOW K-METER SHOW OVER COUNTER" | bool true | restored |  | mirrored |
| 91 | "WINDOW K-METER SHOW -20 DBFS MARK" | bool true | restored |  | mirrored |
| 92 | "WINDOW K-METER USE STANDARD COLOURS" | bool true | restored |  | mirrored |
| 93 | "WINDOW K-METER ALWAYS SHOW WIDGET" | bool true | restored |  | mirrored |
| 94 | "WINDOW RTA RETURN RATE" | int 1 | restored |  | mirrored |
| 95 | "WINDOW RTA USE STANDARD COLOURS" | bool false | restored |  | mirrored |
| 96 | "WINDOW RTA SHOW PEAKS" | bool true | restored |  | mirrored |
| 97 | "WINDOW RTA PEAK HOLD TIME" | int 0 | restored |  | mirrored |
| 98 | "WINDOW RTA ALWAYS SHOW WIDGET" | bool true | restored |  | mirrored |
| 99 | "WINDOW RTA HW MEASURE" | int -1 | restored |  |  |
| 100 | "WINDOW VSCOPE ALWAYS SHOW WIDGET" | bool true | restored |  | mirrored |
| 101 | "WINDOW METER WIDGET MODE" | int 2 | restored |  |  |
| 102 | "WINDOW METER WIDGET RMS IN" | double -100.0 | reset |  |  |
| 103 | "WINDOW METER WIDGET RMS OUT" | double -100.0 | reset |  |  |
| 104 | "WINDOW METER WIDGET CREST FACTOR IN" | double 1.0 | reset |  |  |
| 105 | "WINDOW METER WIDGET CREST FACTOR OUT" | double 1.0 | reset |  |  |
| 106 | "AUDIO PROCESSOR SAMPLE RATE" | double 44100.0 | kept |  |  |
| 107 | "FFT SETTINGS WINDOW OPEN" | bool false | kept |  |  |
| 108 | "PROCESSOR READY TO PLAY" | bool false | kept |  |  |
)";

std::vector<juce::StringArray> parseRows (const char* table)
{
    std::vector<juce::StringArray> rows;
    for (auto line : juce::StringArray::fromLines (table))
    {
        if (! line.startsWith ("|"))
            continue;
        juce::StringArray cells;
        cells.addTokens (line.substring (1, line.length() - 1), "|", "\"");
        cells.trim();
        rows.push_back (cells);
    }
    return rows;
}

juce::String unquote (const juce::String& s) { return s.trim().unquoted(); }

double parseNumber (juce::String s)
{
    s = s.trim();
    if (s.endsWith ("f"))
        return (double) (float) s.dropLastCharacters (1).getDoubleValue();
    return s.getDoubleValue();
}
} // namespace

class ParameterTablesTest : public ::testing::Test
{
protected:
    Varnel2PluginInstance instance;
    Varnel2ParamsManager& registry = instance.varnelParamsManager;
};

TEST_F (ParameterTablesTest, AutomatableRowsMatchThePublishedTable)
{
    const auto rows = parseRows (automatableTable);
    ASSERT_EQ (rows.size(), 40u);
    ASSERT_EQ (registry.getNumAutomatableParams(), 40);

    for (const auto& row : rows)
    {
        const int id = row[0].getIntValue();
        SCOPED_TRACE (row.joinIntoString (" | ").toStdString());
        const auto name = unquote (row[1]);
        const auto kind = row[2];
        EXPECT_STREQ (ParamData::paramName[id], name.toRawUTF8());

        auto* host = registry.getHostParameter (id);
        ASSERT_NE (host, nullptr);
        EXPECT_EQ (host->getName (100), name);
        EXPECT_EQ (host->getLabel(), juce::String());

        // "start..end, step s"
        const auto rangeText = row[3];
        const auto bounds = rangeText.upToFirstOccurrenceOf (",", false, false);
        const auto start = parseNumber (bounds.upToFirstOccurrenceOf ("..", false, false));
        const auto end = parseNumber (bounds.fromFirstOccurrenceOf ("..", false, false));
        const auto step = parseNumber (rangeText.fromFirstOccurrenceOf ("step", false, false));

        auto* daw = dynamic_cast<QfDawParameter*> (host);
        ASSERT_NE (daw, nullptr);
        EXPECT_DOUBLE_EQ (daw->getRange().start, start);
        EXPECT_DOUBLE_EQ (daw->getRange().end, end);
        EXPECT_DOUBLE_EQ (daw->getRange().interval, step);

        if (kind == "float")
        {
            const auto range = Varnel2ParamsManager::getRangeForId (id);
            EXPECT_DOUBLE_EQ (range.start, start);
            EXPECT_DOUBLE_EQ (range.end, end);
            EXPECT_DOUBLE_EQ (range.interval, step);
            EXPECT_FALSE (host->isDiscrete());
        }
        else
        {
            EXPECT_TRUE (host->isDiscrete());
            EXPECT_EQ (host->isBoolean(), kind == "bool");
            EXPECT_EQ (host->getNumSteps(), (int) (end - start) + 1);
        }

        // The default: a number, optionally followed by its text in parentheses.
        const auto defaultText = row[4];
        if (id == ParamData::outputGain)
        {
            EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (id), 0.0);
        }
        else
        {
            const auto plainDefault = parseNumber (defaultText.upToFirstOccurrenceOf ("(", false, false));
            EXPECT_DOUBLE_EQ (registry.getDefaultValueForId (id), plainDefault);

            if (defaultText.contains ("("))
                EXPECT_EQ (host->getText (host->getDefaultValue(), 100),
                           unquote (defaultText.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false)));
        }

        // The text column lists the choices, or says the value is shown with two decimals.
        const auto textColumn = row[5];
        if (kind == "float")
            EXPECT_TRUE (textColumn.contains ("2 decimals"));
        else if (textColumn.startsWith ("\"OFF\""))
            EXPECT_EQ (host->getAllValueStrings(), juce::StringArray ({ "OFF", "ON" }));
    }
}

TEST_F (ParameterTablesTest, NonAutomatableRowsMatchThePublishedTable)
{
    const auto rows = parseRows (nonAutomatableTable);
    ASSERT_EQ (rows.size(), 109u);
    ASSERT_EQ (registry.getNumNonAutomatableParams(), 109);

    const std::map<juce::String, ParamData::RestoreClass> restoreClasses {
        { "restored", ParamData::RestoreClass::restored }, { "host only", ParamData::RestoreClass::hostOnly },
        { "reset", ParamData::RestoreClass::reset },       { "kept", ParamData::RestoreClass::kept },
        { "last", ParamData::RestoreClass::last },
    };

    for (const auto& row : rows)
    {
        const int id = row[0].getIntValue();
        SCOPED_TRACE (row.joinIntoString (" | ").toStdString());
        EXPECT_STREQ (ParamData::naParamName[id], unquote (row[1]).toRawUTF8());

        const auto typeName = row[2].upToFirstOccurrenceOf (" ", false, false);
        const auto valueText = row[2].fromFirstOccurrenceOf (" ", false, false).trim();
        const auto initial = Varnel2ParamsManager::getInitValueForNonAutomatableParam (id);
        const auto live = registry.getNonAutomatableParamValue (id);

        if (typeName == "bool")
        {
            EXPECT_TRUE (initial.isBool());
            EXPECT_EQ ((bool) initial, valueText == "true");
        }
        else if (typeName == "int")
        {
            EXPECT_TRUE (initial.isInt());
            EXPECT_EQ ((int) initial, valueText.getIntValue());
        }
        else if (typeName == "double")
        {
            EXPECT_TRUE (initial.isDouble());
            EXPECT_DOUBLE_EQ ((double) initial, valueText.getDoubleValue());
        }
        else
        {
            EXPECT_TRUE (initial.isString());
            EXPECT_EQ (initial.toString(), valueText.unquoted());
        }

        // Settings-file values may differ on a machine with a settings file; the others start as the table says.
        const auto& tableRow = ParamData::nonAutomatableRows[id];
        if (! tableRow.inSettingsFile)
            EXPECT_TRUE (live.equalsWithSameType (initial));

        EXPECT_EQ (tableRow.restore, restoreClasses.at (row[3]));
        EXPECT_EQ (tableRow.inSettingsFile, row[4] == "yes");
        EXPECT_EQ (tableRow.mirroredOnUnit, row[5] == "mirrored");
    }
}

TEST (ParameterTables, LabelsAndCounts)
{
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (juce::String (ParamData::naParamName[109 + i]), juce::String (i + 1));

    EXPECT_STREQ (ParamData::naParamName[141], "20 Hz");
    EXPECT_STREQ (ParamData::naParamName[141 + 17], "1.0 kHz");
    EXPECT_STREQ (ParamData::naParamName[171], "20 kHz");

    std::map<ParamData::RestoreClass, int> counts;
    int settings = 0, mirrored = 0;
    for (const auto& row : ParamData::nonAutomatableRows)
    {
        ++counts[row.restore];
        settings += row.inSettingsFile;
        mirrored += row.mirroredOnUnit;
    }
    EXPECT_EQ (counts[ParamData::RestoreClass::restored], 64);
    EXPECT_EQ (counts[ParamData::RestoreClass::reset], 21);
    EXPECT_EQ (counts[ParamData::RestoreClass::kept], 15);
    EXPECT_EQ (counts[ParamData::RestoreClass::hostOnly], 5);
    EXPECT_EQ (counts[ParamData::RestoreClass::last], 4);
    EXPECT_EQ (settings, 3);
    EXPECT_EQ (mirrored, 42);
}

TEST (ParameterTables, TableFunctions)
{
    EXPECT_TRUE (Varnel2ParamsManager::getInitValueForNonAutomatableParam (109).equalsWithSameType (juce::var (-1)));
    EXPECT_TRUE (Varnel2ParamsManager::getInitValueForNonAutomatableParam (-1).equalsWithSameType (juce::var (-1)));
    const auto hint = Varnel2ParamsManager::getInitValueForNonAutomatableParam (50);
    EXPECT_TRUE (hint.isString());
    EXPECT_FALSE (hint.isVoid());

    EXPECT_EQ (Varnel2ParamsManager::getChoicesForId (5), juce::StringArray ({ "CHOICE 1", "CHOICE 2" }));
    const auto snapshots = Varnel2ParamsManager::getChoicesForId (0);
    ASSERT_EQ (snapshots.size(), 32);
    EXPECT_EQ (snapshots[0], "1");
    EXPECT_EQ (snapshots[31], "32");
    EXPECT_EQ (Varnel2ParamsManager::getChoicesForId (16), juce::StringArray ({ "2kHz", "7kHz" }));
    EXPECT_EQ (Varnel2ParamsManager::getChoicesForId (26), juce::StringArray ({ "EVEN", "ODD" }));
    EXPECT_EQ (Varnel2ParamsManager::getChoicesForId (37)[27], "10 kHz");

    struct RangeCase { int id; double start, end, interval; };
    for (const auto& c : std::vector<RangeCase> { { 3, 0, 1, 0 }, { 28, 0, 30, 1 }, { 0, 0, 1, 0 }, { -1, 0, 1, 0 }, { 40, 0, 1, 0 },
                                                   { 7, (double) 0.1f, 250, (double) 0.1f }, { 9, 1, 2000, 1 } })
    {
        SCOPED_TRACE (c.id);
        const auto range = Varnel2ParamsManager::getRangeForId (c.id);
        EXPECT_DOUBLE_EQ (range.start, c.start);
        EXPECT_DOUBLE_EQ (range.end, c.end);
        EXPECT_DOUBLE_EQ (range.interval, c.interval);
        EXPECT_DOUBLE_EQ (range.skew, 1.0);
    }
}
