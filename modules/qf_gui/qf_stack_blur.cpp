#include "qf_stack_blur.h"

namespace
{
// K lines of n pixels blurred side by side: line k starts lineOffset * k bytes after the first, its pixels
// step bytes apart. The lanes share the ring positions, so their running sums form K independent chains the
// processor overlaps, and K neighbouring columns read neighbouring bytes.
//
// Each output is written after every read that needs its old value: the source index runs r + 1 ahead and
// stops at the last pixel only in the final iterations, whose reads no longer matter.
//
// The sums and their products with mul stay below 2^32 (checked with the tables), so 32 bits are exact.
template <int K, bool adjacentLanes>
void blurLines (std::uint8_t* first, ptrdiff_t lineOffset, int n, ptrdiff_t step, int r)
{
    if constexpr (adjacentLanes)
        lineOffset = 1; // known here, so the lanes' bytes load and store together

    const int div = 2 * r + 1;
    const std::uint32_t mul = stackblur_mul[(size_t) r];
    const int shr = stackblur_shr[(size_t) r];
    const int last = n - 1;
    const int inside = std::min (r, last);

    std::uint8_t ring[(size_t) ((2 * qf_stack_blur::maxRadius + 1) * K)]; // entry i of lane k at i * K + k
    std::uint32_t sum[(size_t) K], sumIn[(size_t) K], sumOut[(size_t) K];

    auto pixel = [first, lineOffset, step] (int k, int i) -> std::uint8_t&
    { return first[(ptrdiff_t) k * lineOffset + (ptrdiff_t) i * step]; };

    // The ring's rows hold one byte per lane; every loop below runs over the lanes innermost.
    auto loadRow = [&pixel] (std::uint8_t* row, int i)
    {
        for (int k = 0; k < K; ++k)
            row[k] = pixel (k, i);
    };

    loadRow (ring, 0);
    for (int k = 0; k < K; ++k)
    {
        sum[k] = ring[k] * std::uint32_t ((r + 1) * (r + 2) / 2);
        sumOut[k] = ring[k] * std::uint32_t (r + 1);
        sumIn[k] = 0;
    }

    for (int i = 1; i <= r; ++i)
        std::memcpy (ring + i * K, ring, (size_t) K);

    for (int i = 1; i <= inside; ++i)
    {
        std::uint8_t* const row = ring + (r + i) * K;
        loadRow (row, i);
        const auto weight = std::uint32_t (r + 1 - i);
        for (int k = 0; k < K; ++k)
        {
            sum[k] += row[k] * weight;
            sumIn[k] += row[k];
        }
    }

    // Taps past the end of the line all read the last pixel: weights r - inside down to 1.
    if (inside < r)
    {
        std::uint8_t* const lastRow = ring + (r + inside + 1) * K;
        loadRow (lastRow, last);
        const auto count = std::uint32_t (r - inside);
        for (int k = 0; k < K; ++k)
        {
            sum[k] += lastRow[k] * (count * (count + 1) / 2);
            sumIn[k] += lastRow[k] * count;
        }

        for (int i = inside + 2; i <= r; ++i)
            std::memcpy (ring + (r + i) * K, lastRow, (size_t) K);
    }

    int sp = r;
    int xp = inside;

    for (int x = 0; x < n; ++x)
    {
        int start = sp + div - r;
        if (start >= div)
            start -= div;

        if (xp < last)
            ++xp;

        int next = sp + 1;
        if (next >= div)
            next = 0;

        std::uint8_t* const outgoing = ring + start * K;
        const std::uint8_t* const entering = ring + next * K;
        const std::uint8_t* const src = &pixel (0, xp);
        std::uint8_t* const dst = &pixel (0, x);

        // Everything is read before anything is written, lane by lane in plain loops the compiler can turn
        // into vector code. (Only the last output shares its pixel with the source, and the value read
        // there is never used.)
        std::uint8_t incoming[(size_t) K], leaving[(size_t) K], entered[(size_t) K];
        for (int k = 0; k < K; ++k)
            incoming[k] = src[k * lineOffset];
        for (int k = 0; k < K; ++k)
        {
            leaving[k] = outgoing[k];
            entered[k] = entering[k];
        }
        for (int k = 0; k < K; ++k)
            outgoing[k] = incoming[k];

        for (int k = 0; k < K; ++k)
        {
            dst[k * lineOffset] = std::uint8_t ((sum[k] * mul) >> shr);
            sum[k] = sum[k] - sumOut[k] + sumIn[k] + incoming[k];
            sumOut[k] = sumOut[k] - leaving[k] + entered[k];
            sumIn[k] = sumIn[k] + incoming[k] - entered[k];
        }

        sp = next;
    }
}

// Runs the lines in groups of K and the few left over one by one.
template <int K, bool adjacentLanes>
void blurAllLines (std::uint8_t* first, int lines, ptrdiff_t lineOffset, int n, ptrdiff_t step, int r)
{
    int line = 0;
    for (; line + K <= lines; line += K)
        blurLines<K, adjacentLanes> (first + line * lineOffset, lineOffset, n, step, r);

    for (; line < lines; ++line)
        blurLines<1, false> (first + line * lineOffset, lineOffset, n, step, r);
}
} // namespace

void applyStackBlur (juce::Image& image, unsigned int radius)
{
    if (! image.isValid() || image.getFormat() != juce::Image::SingleChannel)
        return;

    const int r = (int) juce::jlimit (2u, (unsigned int) qf_stack_blur::maxRadius, radius);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    jassert (data.pixelStride == 1);
    blurAllLines<4, false> (data.data, data.height, data.lineStride, data.width, 1, r);
    blurAllLines<16, true> (data.data, data.width, 1, data.height, data.lineStride, r);
}
