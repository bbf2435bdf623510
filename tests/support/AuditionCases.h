#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// The audition fixture: what each id leaves in the two channels of a three-sample stereo block.
namespace AuditionCases
{
struct Case
{
    int id;
    std::vector<float> left, right;
};

inline std::ostream& operator<< (std::ostream& out, const Case& c) { return out << "audition " << c.id; }

inline const std::vector<float> inL { 1.0f, 0.5f, -0.25f };
inline const std::vector<float> inR { -1.0f, 0.25f, 0.75f };
inline const std::vector<float> mid { 0.0f, 0.375f, 0.25f };
inline const std::vector<float> side { 1.0f, 0.125f, -0.5f };
inline const std::vector<float> silent { 0.0f, 0.0f, 0.0f };

// Out-of-range ids pass the block unchanged.
inline auto all()
{
    return ::testing::Values (Case { 0, inL, inR }, Case { 1, mid, mid }, Case { 2, inL, silent }, Case { 3, silent, inR },
                              Case { 4, mid, mid }, Case { 5, side, side }, Case { 6, inL, inL }, Case { 7, inR, inR },
                              Case { 8, inL, inR }, Case { -1, inL, inR }, Case { 1 << 30, inL, inR });
}
} // namespace AuditionCases
