#pragma once

#include <array>
#include <optional>

// The five audition buttons over the eight audition ids (0 stereo, 1 mono sum, 2 left, 3 right, 4 mid, 5 side,
// 6 left on both, 7 right on both): which id a click leads to and which buttons an id lights. Pure, so that
// every panel with these buttons shares one table.
namespace AuditionTransitions
{
// In the order of the editor's channel buttons' ids.
enum Button : int
{
    left = 0,
    right = 1,
    mid = 2,
    side = 3,
    mono = 4
};

constexpr int numIds = 8;

// Bit n set: the button is lit for id n.
constexpr int litMask (Button button) noexcept
{
    constexpr int masks[] = { 68, 136, 16, 32, 194 };
    return (button >= left && button <= mono) ? masks[button] : 0;
}

constexpr bool isLit (Button button, int id) noexcept
{
    return id >= 0 && id < numIds && ((litMask (button) >> id) & 1) != 0;
}

// The id to write after the button turned on or off while currentId was set; nothing for an unknown current
// id (mid and side ignore it: they replace whatever was chosen).
constexpr std::optional<int> next (Button button, bool nowOn, int currentId) noexcept
{
    if (button == mid)
        return nowOn ? 4 : 0;
    if (button == side)
        return nowOn ? 5 : 0;
    if (currentId < 0 || currentId >= numIds || button < left || button > mono)
        return std::nullopt;

    // Per current id: left on, left off, right on, right off, mono on, mono off.
    constexpr int table[numIds][6] = { { 2, 0, 3, 0, 1, 0 }, { 6, 1, 7, 1, 1, 0 }, { 2, 0, 3, 2, 6, 2 },
                                       { 2, 3, 3, 0, 7, 3 }, { 2, 4, 3, 4, 1, 4 }, { 2, 5, 3, 5, 1, 5 },
                                       { 6, 1, 7, 6, 6, 2 }, { 6, 7, 7, 1, 7, 3 } };
    const int column = (button == left ? 0 : button == right ? 2 : 4) + (nowOn ? 0 : 1);
    return table[currentId][column];
}
} // namespace AuditionTransitions
