#pragma once

// The blur behind FigmaShadow. Not part of the kit's interface: only the shadow code, its tests and its
// benchmarks include this header.
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace qf_stack_blur
{
constexpr int maxRadius = 254;

// For radius r the kernel weighs (r + 1)^2 in total; (sum * mul[r]) >> shr[r] divides by that. shr[r] is the
// smallest shift with 2^shr > 256 (r + 1)^2 and mul[r] rounds 2^shr / (r + 1)^2 up, so a full-weight sum of
// any byte value v gives back exactly v: a uniform image stays uniform.
constexpr std::uint8_t shrFor (int r)
{
    const std::uint64_t weight = std::uint64_t (r + 1) * std::uint64_t (r + 1);
    std::uint8_t s = 0;
    while ((std::uint64_t (1) << s) <= 256 * weight)
        ++s;
    return s;
}

constexpr std::uint16_t mulFor (int r)
{
    const std::uint64_t weight = std::uint64_t (r + 1) * std::uint64_t (r + 1);
    return std::uint16_t (((std::uint64_t (1) << shrFor (r)) + weight - 1) / weight);
}

template <typename T, T (*entry) (int)>
constexpr std::array<T, maxRadius + 1> makeTable()
{
    std::array<T, maxRadius + 1> table {};
    for (int r = 0; r <= maxRadius; ++r)
        table[(size_t) r] = entry (r);
    return table;
}
} // namespace qf_stack_blur

inline constexpr auto stackblur_mul = qf_stack_blur::makeTable<std::uint16_t, qf_stack_blur::mulFor>();
inline constexpr auto stackblur_shr = qf_stack_blur::makeTable<std::uint8_t, qf_stack_blur::shrFor>();

// Blurs a one-channel image in place with the StackBlur tent kernel, rows first, then columns. The radius is
// taken as 2..254. Any other image format, or an empty image, is left alone.
void applyStackBlur (juce::Image& image, unsigned int radius);
