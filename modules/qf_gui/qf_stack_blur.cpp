#include "qf_stack_blur.h"

namespace
{
// One line of n bytes, step bytes apart, blurred in place. Each output is written after every read that
// needs its old value: the source index runs r + 1 ahead, and stops at the last pixel only in the final
// iterations, whose reads no longer matter.
void blurLine (std::uint8_t* line, int n, int step, int r, std::uint8_t* ring)
{
    const int div = 2 * r + 1;
    const std::uint64_t mul = stackblur_mul[(size_t) r];
    const int shr = stackblur_shr[(size_t) r];
    const int last = n - 1;
    auto pixel = [line, step] (int i) { return line[(ptrdiff_t) i * step]; };

    const std::uint64_t first = pixel (0);
    std::uint64_t sum = first * std::uint64_t ((r + 1) * (r + 2) / 2);
    std::uint64_t sumOut = first * std::uint64_t (r + 1);
    std::uint64_t sumIn = 0;

    std::memset (ring, (int) first, (size_t) r + 1);

    // Taps past the end of the line all read the last pixel: one memset and a closed form for them.
    const int inside = std::min (r, last);
    for (int i = 1; i <= inside; ++i)
    {
        const std::uint8_t p = pixel (i);
        ring[r + i] = p;
        sum += std::uint64_t (p) * std::uint64_t (r + 1 - i);
        sumIn += p;
    }

    if (inside < r)
    {
        const std::uint8_t p = pixel (last);
        const auto count = std::uint64_t (r - inside);
        std::memset (ring + r + inside + 1, p, (size_t) count);
        // weights r + 1 - i for i = inside + 1 .. r: count terms from (r - inside) down to 1
        sum += std::uint64_t (p) * count * (count + 1) / 2;
        sumIn += std::uint64_t (p) * count;
    }

    int sp = r;
    int xp = std::min (r, last);
    std::uint8_t* src = line + (ptrdiff_t) xp * step;
    std::uint8_t* dst = line;

    for (int x = 0; x < n; ++x)
    {
        *dst = std::uint8_t ((sum * mul) >> shr);
        dst += step;
        sum -= sumOut;

        int start = sp + div - r;
        if (start >= div)
            start -= div;

        sumOut -= ring[start];

        if (xp < last)
        {
            ++xp;
            src += step;
        }

        ring[start] = *src;
        sumIn += *src;
        sum += sumIn;

        if (++sp >= div)
            sp = 0;

        sumOut += ring[sp];
        sumIn -= ring[sp];
    }
}
} // namespace

void applyStackBlur (juce::Image& image, unsigned int radius)
{
    if (! image.isValid() || image.getFormat() != juce::Image::SingleChannel)
        return;

    const int r = (int) juce::jlimit (2u, (unsigned int) qf_stack_blur::maxRadius, radius);
    std::uint8_t ring[2 * qf_stack_blur::maxRadius + 1];

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const int width = data.width;
    const int height = data.height;

    for (int y = 0; y < height; ++y)
        blurLine (data.getLinePointer (y), width, data.pixelStride, r, ring);

    for (int x = 0; x < width; ++x)
        blurLine (data.getPixelPointer (x, 0), height, data.lineStride, r, ring);
}
