#include <gtest/gtest.h>

#include <gui/widgets/AuditionTransitions.h>

#include <optional>

using namespace AuditionTransitions;

namespace
{
// The buttons lit for each id: L, R, MID, SIDE, MONO.
constexpr bool litTable[numIds][5] = { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 1 }, { 1, 0, 0, 0, 0 }, { 0, 1, 0, 0, 0 },
                                       { 0, 0, 1, 0, 0 }, { 0, 0, 0, 1, 0 }, { 1, 0, 0, 0, 1 }, { 0, 1, 0, 0, 1 } };

struct Row
{
    int current;
    // L on, L off, R on, R off, MONO on, MONO off, MID on, MID off, SIDE on, SIDE off; -1: nothing is written.
    int next[10];
};

void PrintTo (const Row& r, std::ostream* os) { *os << "current id " << r.current; }

class AuditionTable : public ::testing::TestWithParam<Row>
{
};
} // namespace

TEST_P (AuditionTable, EachClickLeadsToItsIdAndTheButtonsLightByTheMasks)
{
    const auto& row = GetParam();
    const std::pair<Button, bool> clicks[] = { { left, true },  { left, false }, { right, true }, { right, false },
                                               { mono, true },  { mono, false }, { mid, true },   { mid, false },
                                               { side, true },  { side, false } };
    for (size_t i = 0; i < std::size (clicks); ++i)
    {
        const auto [button, on] = clicks[i];
        SCOPED_TRACE (testing::Message() << "button " << (int) button << (on ? " on" : " off"));
        const auto written = next (button, on, row.current);
        const auto expected = row.next[i] < 0 ? std::nullopt : std::optional<int> (row.next[i]);
        ASSERT_EQ (written, expected);
        if (! written.has_value())
            continue;
        for (int b = left; b <= mono; ++b)
            EXPECT_EQ (isLit ((Button) b, *written), litTable[*written][b]) << "button " << b;
    }
}

INSTANTIATE_TEST_SUITE_P (
    EveryCurrentId, AuditionTable,
    ::testing::Values (Row { 0, { 2, 0, 3, 0, 1, 0, 4, 0, 5, 0 } }, Row { 1, { 6, 1, 7, 1, 1, 0, 4, 0, 5, 0 } },
                       Row { 2, { 2, 0, 3, 2, 6, 2, 4, 0, 5, 0 } }, Row { 3, { 2, 3, 3, 0, 7, 3, 4, 0, 5, 0 } },
                       Row { 4, { 2, 4, 3, 4, 1, 4, 4, 0, 5, 0 } }, Row { 5, { 2, 5, 3, 5, 1, 5, 4, 0, 5, 0 } },
                       Row { 6, { 6, 1, 7, 6, 6, 2, 4, 0, 5, 0 } }, Row { 7, { 6, 7, 7, 1, 7, 3, 4, 0, 5, 0 } },
                       Row { -1, { -1, -1, -1, -1, -1, -1, 4, 0, 5, 0 } },
                       Row { 9, { -1, -1, -1, -1, -1, -1, 4, 0, 5, 0 } }));

TEST (AuditionMasks, AreTheFiveNumbersAndLightNothingOutsideTheIds)
{
    EXPECT_EQ (litMask (mid), 16);
    EXPECT_EQ (litMask (side), 32);
    EXPECT_EQ (litMask (left), 68);
    EXPECT_EQ (litMask (right), 136);
    EXPECT_EQ (litMask (mono), 194);
    for (int b = left; b <= mono; ++b)
        for (int id : { -1, 8, 9, 1 << 30 })
            EXPECT_FALSE (isLit ((Button) b, id));
}
