#include <gui/meters/K_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterScaleTables.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

enum class Direction { toPosition, toLevel };

struct Case
{
    const char* name;
    int scaleType;
    float dimension;
    Direction direction;
    float input;
    float expected;
};

std::ostream& operator<< (std::ostream& os, const Case& c) { return os << c.name; }

template <typename Translator>
float translate (const Case& c)
{
    Translator translator;
    translator.scaleType = c.scaleType;
    translator.dimension = c.dimension;
    return c.direction == Direction::toPosition ? translator.get_Dimension_from_dB (c.input)
                                                : translator.get_dB_from_Dimension (c.input);
}

constexpr auto toPos = Direction::toPosition;
constexpr auto toDb = Direction::toLevel;

// ---------------------------------------------------------------------------------------------------------
class LimiterTranslator : public testing::TestWithParam<Case> {};

TEST_P (LimiterTranslator, MapsAsTheScaleSays)
{
    const auto& c = GetParam();
    EXPECT_NEAR (translate<VN2_MeterDbToDimensionTranslator> (c), c.expected, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Cases, LimiterTranslator, testing::Values (
    Case { "full: 0 dB at the top", 0, 400, toPos, 0.0f, 0.0f },
    Case { "full: above 0 dB stays at the top", 0, 400, toPos, 3.0f, 0.0f },
    Case { "full: -1 dB", 0, 400, toPos, -1.0f, 50.0f },
    Case { "full: between the first two tenths", 0, 400, toPos, -0.05f, 2.5f },
    Case { "full: -6 dB", 0, 400, toPos, -6.0f, 150.0f },
    Case { "full: between the last two tenths", 0, 400, toPos, -49.95f, 399.875f },
    Case { "full: the far end", 0, 400, toPos, -50.0f, 400.0f },
    Case { "full: beyond the far end", 0, 400, toPos, -80.0f, 400.0f },
    Case { "full: scaled to the bar", 0, 670, toPos, -12.0f, 335.0f },
    Case { "zoom: -3 dB on a 670 bar", 1, 670, toPos, -3.0f, 251.25f },
    Case { "zoom: the far end", 1, 670, toPos, -24.0f, 670.0f },
    Case { "zoom: beyond the far end", 1, 670, toPos, -30.0f, 670.0f },
    Case { "zoom: any other scaleType zooms", 7, 400, toPos, -9.0f, 300.0f },
    Case { "NaN level shows silence", 0, 400, toPos, nan, 400.0f },
    Case { "-inf level shows silence", 1, 670, toPos, -inf, 670.0f },
    Case { "+inf level is full", 0, 400, toPos, inf, 0.0f },

    Case { "inverse: top", 0, 400, toDb, 0.0f, 0.0f },
    Case { "inverse: far end", 0, 400, toDb, 400.0f, -50.0f },
    Case { "inverse: past the far end", 0, 400, toDb, 450.0f, -50.0f },
    Case { "inverse: above the top", 0, 400, toDb, -10.0f, 0.0f },
    Case { "inverse: exact anchor", 0, 400, toDb, 50.0f, -1.0f },
    Case { "inverse: truncated distances tie toward 0 dB", 0, 400, toDb, 2.4f, 0.0f },
    Case { "inverse: nearer entry wins", 0, 400, toDb, 3.5f, -0.1f },
    Case { "inverse: zoomed far end", 1, 670, toDb, 670.0f, -24.0f },
    Case { "inverse: zoomed mid-scale", 1, 670, toDb, 335.0f, -4.0f },
    Case { "inverse: NaN position", 0, 400, toDb, nan, -50.0f },
    Case { "inverse: +inf position", 0, 400, toDb, inf, -50.0f },
    Case { "inverse: -inf position", 1, 400, toDb, -inf, -24.0f },
    Case { "inverse: zero dimension", 0, 0, toDb, 10.0f, -50.0f },
    Case { "inverse: zero position on zero dimension", 1, 0, toDb, 0.0f, -24.0f }));

TEST (LimiterTranslator, SwitchingScaleTypeChangesTheNextResultAtOnce)
{
    VN2_MeterDbToDimensionTranslator translator;
    translator.dimension = 400.0f;
    translator.scaleType = 0;
    EXPECT_FLOAT_EQ (translator.get_Dimension_from_dB (-12.0f), 200.0f);
    translator.scaleType = 1;
    EXPECT_FLOAT_EQ (translator.get_Dimension_from_dB (-12.0f), 350.0f);
    EXPECT_FLOAT_EQ (translator.get_dB_from_Dimension (350.0f), -12.0f);
}

// The inverse has no interpolation and breaks near-ties toward 0 dB: it may land one tenth off, never more.
TEST (LimiterTranslator, EveryTenthComesBackWithinATenth)
{
    for (int scaleType : { 0, 1 })
    {
        VN2_MeterDbToDimensionTranslator translator;
        translator.scaleType = scaleType;
        translator.dimension = 670.0f;
        const auto n = (int) translator.activeTable().size();
        for (int i = 0; i < n; ++i)
        {
            SCOPED_TRACE (testing::Message() << "scaleType " << scaleType << ", entry " << i);
            const float level = -(float) i / 10.0f;
            EXPECT_NEAR (translator.get_dB_from_Dimension (translator.get_Dimension_from_dB (level)), level, 0.1001f);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
class KTranslator : public testing::TestWithParam<Case> {};

TEST_P (KTranslator, MapsAsTheScaleSays)
{
    const auto& c = GetParam();
    EXPECT_NEAR (translate<K_MeterDbToDimensionTranslator> (c), c.expected, 1.0e-3f);
}

INSTANTIATE_TEST_SUITE_P (Cases, KTranslator, testing::Values (
    Case { "K-14: the top", 1, 660, toPos, 14.0f, 660.0f },
    Case { "K-14: above the top", 1, 660, toPos, 20.0f, 660.0f },
    Case { "K-14: the low end", 1, 660, toPos, -24.0f, 0.0f },
    Case { "K-14: below the low end", 1, 660, toPos, -40.0f, 0.0f },
    Case { "K-14: the reference", 1, 660, toPos, 0.0f, 660.0f * 24.0f / 38.0f },
    Case { "K-12: the reference", 0, 660, toPos, 0.0f, 440.0f },
    Case { "K-20: the reference", 2, 660, toPos, 0.0f, 360.0f },
    Case { "scaleType 3 acts as K-20", 3, 660, toPos, 0.0f, 360.0f },
    Case { "scaleType 3 tops at +20", 3, 660, toPos, 20.0f, 660.0f },
    Case { "NaN level shows silence", 1, 660, toPos, nan, 0.0f },
    Case { "-inf level shows silence", 1, 660, toPos, -inf, 0.0f },
    Case { "+inf level is full", 1, 660, toPos, inf, 660.0f },

    Case { "inverse K-14: mid-bar", 1, 660, toDb, 330.0f, -5.0f },
    Case { "inverse K-14: negative position", 1, 660, toDb, -5.0f, -24.0f },
    Case { "inverse K-14: past the end", 1, 660, toDb, 700.0f, 14.0f },
    Case { "inverse K-20: the end", 2, 660, toDb, 660.0f, 20.0f },
    Case { "inverse: NaN position", 1, 660, toDb, nan, -24.0f },
    Case { "inverse: +inf position", 1, 660, toDb, inf, -24.0f },
    Case { "inverse: -inf position", 1, 660, toDb, -inf, -24.0f },
    Case { "inverse: zero dimension", 1, 0, toDb, 10.0f, -24.0f }));

// ---------------------------------------------------------------------------------------------------------
struct TableRules
{
    const char* name;
    std::span<const float> table;
    std::vector<float> anchors;  // the whole-dB entries
    std::vector<int> rulerLevels; // dB of the nine equally spaced scale marks
    float maxOffLine;
};

TEST (MeterScaleTables, HoldToTheirRules)
{
    const std::vector<TableRules> tables {
        { "full", VN2_MeterScaleTables::fullTable,
          { 0, 50, 77, 100, 119, 135, 150, 160, 169, 176.5f, 184, 192, 200, 208.5f, 217, 225, 233.5f, 242, 250, 259,
            268, 276.5f, 285, 293, 300, 305.5f, 310.5f, 314.7f, 319, 323, 327, 331, 335, 338.7f, 342.5f, 346.3f,
            350, 354, 358, 361.5f, 365.3f, 369, 372.3f, 376, 379.3f, 383, 386.5f, 390, 393.3f, 396.75f, 400 },
          { 0, -1, -3, -6, -12, -18, -24, -36, -50 }, 1.5f },
        { "zoom", VN2_MeterScaleTables::zoomTable,
          { 0, 50, 100, 150, 200, 229, 250, 268, 285, 300, 317, 335, 350, 356, 361, 365.3f, 370, 374, 378, 381.7f,
            385.7f, 389.5f, 393, 397, 400 },
          { 0, -1, -2, -3, -4, -6, -9, -12, -24 }, 4.0f },
    };

    for (const auto& t : tables)
    {
        SCOPED_TRACE (t.name);
        ASSERT_EQ (t.table.size(), (t.anchors.size() - 1) * 10 + 1);

        for (size_t i = 1; i < t.table.size(); ++i)
            EXPECT_LT (t.table[i - 1], t.table[i]) << "entry " << i;

        for (size_t d = 0; d < t.anchors.size(); ++d)
            EXPECT_EQ (t.table[d * 10], t.anchors[d]) << "anchor -" << d << " dB";

        for (size_t row = 0; row < t.rulerLevels.size(); ++row)
            EXPECT_EQ (t.table[(size_t) -t.rulerLevels[row] * 10], 50.0f * (float) row) << "ruler row " << row;

        for (size_t i = 0; i + 1 < t.table.size(); ++i)
        {
            const auto d = i / 10;
            const float line = t.anchors[d] + (t.anchors[d + 1] - t.anchors[d]) * (float) (i % 10) / 10.0f;
            EXPECT_LE (std::abs (t.table[i] - line), t.maxOffLine) << "entry " << i;
        }
    }

    EXPECT_EQ (VN2_MeterScaleTables::fullTable[499], 399.75f);
}
} // namespace
