#include <gtest/gtest.h>
#include <core/LegacyPresetImport.h>
#include <core/PluginInstance.h>
#include "HostileTrees.h"

namespace
{
using Values = std::vector<std::pair<const char*, double>>;

// A first-generation preset: snapshots of named, normalised values.
juce::MemoryBlock legacyFile (const std::vector<std::pair<int, Values>>& snapshots, const char* type = LegacyPresetImport::legacyType)
{
    juce::ValueTree root (type);
    for (const auto& [number, values] : snapshots)
    {
        juce::ValueTree snapshot ("SNAPSHOT");
        snapshot.setProperty ("SNAP_NO", number, nullptr);
        for (const auto& [name, value] : values)
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("NAME", name, nullptr);
            param.setProperty ("VALUE", value, nullptr);
            snapshot.appendChild (param, nullptr);
        }
        root.appendChild (snapshot, nullptr);
    }
    juce::MemoryOutputStream out;
    root.writeToStream (out);
    return out.getMemoryBlock();
}

LegacyPresetImport::Table readTable (const juce::MemoryBlock& bytes, double offset = 0.0)
{
    auto table = LegacyPresetImport::read (bytes.getData(), bytes.getSize(), offset);
    EXPECT_TRUE (table.has_value());
    return table.value_or (LegacyPresetImport::Table {});
}
} // namespace

TEST (LegacyPresetImport, FrequencyRemap)
{
    struct Case { float v; int index; const char* label; };
    for (const auto& c : std::vector<Case> { { 0.5f, 18, "1.2 kHz" }, { 0.0f, 2, "32 Hz" }, { 1.0f, 30, "20 kHz" },
                                             { -1.0f, 2, "32 Hz" }, { 7.0f, 30, "20 kHz" },
                                             { std::numeric_limits<float>::quiet_NaN(), 2, "32 Hz" } })
    {
        SCOPED_TRACE (c.v);
        EXPECT_EQ (LegacyPresetImport::remapFrequency (c.v), c.index);
        EXPECT_STREQ (ParamData::naParamName[ParamData::thirdOctaveLabelsStart + c.index], c.label);
    }
}

TEST (LegacyPresetImport, ValuesAreTranslatedClampedAndSnapped)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto table = readTable (legacyFile ({ { 2, { { "OUTPUT LEVEL", 0.25 }, { "WIDTH", 0.5 }, { "RELEASE", 0.5 },
                                                       { "ODD FREQUENCY", 0.5 }, { "INPUT LEVEL", 0.123 },
                                                       { "ODD DRIVE", 0.33 }, { "ATTACK", nan }, { "CLIPPITER", 3.0 },
                                                       { "UNKNOWN", 0.7 } } },
                                                { 3, { { "RELEASE", 0.0 }, { "ATTACK", -1.0 }, { "ENGAGE", 0.4 } } },
                                                { 40, { { "INPUT LEVEL", 1.0 } } } }),
                                  1.5);

    struct Case { int row, id; float expected; };
    for (const auto& c : std::vector<Case> {
             { 2, ParamData::outputGain, -10.0f },
             { 2, ParamData::width, 0.0f },
             { 2, ParamData::release, 650.0f },
             { 2, ParamData::firstColorFreqCh1, 18.0f },
             { 2, ParamData::inputGain, 2.5f },           // snapped to the 0.1 step
             { 2, ParamData::firstColorDriveCh1, 35.0f }, // snapped to the step of 5
             { 2, ParamData::attack, 5.0f },              // non-finite keeps the prefill
             { 2, ParamData::clipper, 100.0f },           // clamped
             { 3, ParamData::release, 1.0f },             // never 0
             { 3, ParamData::attack, (float) 0.1f },
             { 3, ParamData::engage, 0.0f },              // a switch is rounded
             { 0, ParamData::outputGain, -1.5f },         // prefill: minus the unit's offset
             { 0, ParamData::release, 600.0f },
             { 0, ParamData::secondColorFreqCh2, 27.0f },
             { 0, ParamData::inputGain, 0.0f },           // snapshot 40 was skipped
         })
    {
        SCOPED_TRACE (juce::String (c.row) + " " + ParamData::paramName[c.id]);
        EXPECT_NEAR (table.rows[(size_t) c.row][(size_t) c.id], c.expected, 1e-4f);
    }
    EXPECT_EQ (table.selection, 0);
}

TEST (LegacyPresetImport, SnapshotSelection)
{
    EXPECT_EQ (readTable (legacyFile ({ { 0, { { "SNAPSHOTS", 1.0 } } } })).selection, 31);
    EXPECT_EQ (readTable (legacyFile ({ { 0, { { "SNAPSHOTS", 0.1 } } }, { 5, { { "SNAPSHOTS", 0.5 } } } })).selection, 15);
    EXPECT_EQ (readTable (legacyFile ({ { 0, { { "SNAPSHOTS", 9.0 } } } })).selection, 31);
    EXPECT_EQ (readTable (legacyFile ({ { 0, { { "SNAPSHOTS", -3.0 } } } })).selection, 0);
}

TEST (LegacyPresetImport, NamesThatAreNoTextsAreUnknown)
{
    const auto plain = legacyFile ({ { 2, { { "INPUT LEVEL", 0.5 }, { "SNAPSHOTS", 2.0 / 31.0 } } },
                                     { 4, { { "ODD FREQUENCY", 0.5 } } } });
    const auto expected = readTable (plain);
    ASSERT_EQ (expected.selection, 2);

    for (const auto& c : nonTextValues())
    {
        SCOPED_TRACE (c.what);
        // First in each snapshot, ahead of the names the reader must still find.
        auto tree = juce::ValueTree::readFromData (plain.getData(), plain.getSize());
        for (auto snapshot : tree)
        {
            juce::ValueTree param ("PARAM");
            param.setProperty ("NAME", c.value, nullptr);
            param.setProperty ("VALUE", 1.0, nullptr);
            snapshot.addChild (param, 0, nullptr);
        }
        juce::MemoryOutputStream out;
        tree.writeToStream (out);

        const auto table = readTable (out.getMemoryBlock());
        EXPECT_EQ (table.selection, expected.selection);
        EXPECT_EQ (table.rows, expected.rows);
    }
}

// The fuzzing find whose PARAM has a NaN for its NAME, as the reader's seed corpus keeps it.
TEST (LegacyPresetImport, TheFuzzFindWithANaNNameReads)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (juce::File (QF_FUZZ_SEEDS_DIR "/LegacyReaderFuzz/51668a4aa3a5760522d40fee96e0419866b2b586").loadFileAsData (bytes));
    ASSERT_EQ (bytes.getSize(), 381u);

    // Its one snapshot holds nothing readable: a PARAM named by a NaN and one without a name. What is left is
    // the prefill of a legacy file without snapshots.
    const auto table = readTable (bytes);
    const auto prefilled = readTable (legacyFile ({}));
    EXPECT_EQ (table.selection, 0);
    EXPECT_EQ (table.rows, prefilled.rows);
}

TEST (LegacyPresetImport, OtherFilesAreRefused)
{
    const auto current = legacyFile ({ { 0, { { "ENGAGE", 1.0 } } } }, "QF_VARNEL2_0_9_0_BUILD");
    EXPECT_FALSE (LegacyPresetImport::read (current.getData(), current.getSize(), 0.0).has_value());
    EXPECT_FALSE (LegacyPresetImport::read ("garbage", 7, 0.0).has_value());
    EXPECT_FALSE (LegacyPresetImport::read (nullptr, 0, 0.0).has_value());
}

TEST (LegacyPresetImport, ApplySetsTheSelectedRowWithTheLinkHeldOff)
{
    Varnel2PluginInstance instance;
    auto& registry = instance.varnelParamsManager;
    registry.setNonAutomatableParamValue (nullptr, ParamData::linkInOutParam, true);
    registry.setParamValue (nullptr, ParamData::firstColorDriveCh2, 50.0f);

    struct Case { double oddEngage, evenEngage; float colourEngage; };
    for (const auto& c : std::vector<Case> { { 0.0, 0.0, 0.0f }, { 1.0, 0.0, 1.0f }, { 0.0, 0.9, 1.0f } })
    {
        const auto table = readTable (legacyFile ({ { 7, { { "ODD ENGAGE", c.oddEngage }, { "EVEN ENGAGE", c.evenEngage },
                                                           { "INPUT LEVEL", 0.5 }, { "OUTPUT LEVEL", 0.25 }, { "SNAPSHOTS", 7.0 / 31.0 } } } }));
        ASSERT_EQ (table.selection, 7);
        LegacyPresetImport::apply (registry, table);

        EXPECT_EQ (registry.getParamValue (ParamData::colorEngage), c.colourEngage);
        EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::inputGain), 10.0f);
        EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::outputGain), -10.0f);
        EXPECT_TRUE ((bool) registry.getNonAutomatableParamValue (ParamData::linkInOutParam));
        EXPECT_FLOAT_EQ (registry.getParamValue (ParamData::firstColorDriveCh2), 50.0f);
        EXPECT_EQ (registry.getParamValue (ParamData::snapshot), 0.0f);
    }
}
