#include <gtest/gtest.h>
#include <qf_gui/include_qf_gui.h>
#include <qf_gui/qf_stack_blur.h>

#include <random>

namespace
{
juce::Image randomMask (int width, int height, unsigned seed)
{
    juce::Image image (juce::Image::SingleChannel, width, height, true);
    std::mt19937 random (seed);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *data.getPixelPointer (x, y) = (juce::uint8) (random() & 0xff);
    return image;
}

std::vector<juce::uint8> bytesOf (const juce::Image& image)
{
    std::vector<juce::uint8> bytes;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < data.height; ++y)
        for (int x = 0; x < data.width; ++x)
            bytes.push_back (*data.getPixelPointer (x, y));
    return bytes;
}

// The tent kernel applied tap by tap: weights 1 .. r + 1 .. 1, edge pixels repeated, then the table's
// multiply and shift; the columns are blurred from the rounded result of the rows.
std::vector<juce::uint8> referenceBlur (std::vector<juce::uint8> pixels, int width, int height, int radius,
                                       bool rows = true, bool columns = true)
{
    const int r = std::clamp (radius, 2, 254);
    const std::uint64_t mul = stackblur_mul[(size_t) r];
    const int shr = stackblur_shr[(size_t) r];

    auto pass = [&] (int lines, int length, auto at)
    {
        for (int line = 0; line < lines; ++line)
        {
            std::vector<juce::uint8> source ((size_t) length);
            for (int i = 0; i < length; ++i)
                source[(size_t) i] = pixels[at (line, i)];

            for (int i = 0; i < length; ++i)
            {
                std::uint64_t sum = 0;
                for (int k = -r; k <= r; ++k)
                    sum += std::uint64_t (source[(size_t) std::clamp (i + k, 0, length - 1)]) * std::uint64_t (r + 1 - std::abs (k));
                pixels[at (line, i)] = (juce::uint8) ((sum * mul) >> shr);
            }
        }
    };

    if (rows)
        pass (height, width, [width] (int y, int x) { return (size_t) (y * width + x); });
    if (columns)
        pass (width, height, [width] (int x, int y) { return (size_t) (y * width + x); });
    return pixels;
}
} // namespace

TEST (StackBlur, TablesFollowTheirRuleAndKeepTheAnchors)
{
    const std::vector<std::pair<int, int>> anchors { { 512, 9 }, { 512, 11 }, { 456, 12 }, { 512, 13 }, { 328, 13 } };
    for (size_t r = 0; r < anchors.size(); ++r)
    {
        EXPECT_EQ (stackblur_mul[r], anchors[r].first) << r;
        EXPECT_EQ (stackblur_shr[r], anchors[r].second) << r;
    }
    EXPECT_EQ (stackblur_mul[254], 259);
    EXPECT_EQ (stackblur_shr[254], 24);

    for (size_t r = 0; r < 255; ++r)
    {
        const std::uint64_t weight = (r + 1) * (r + 1);
        // never rounds a full-weight sum down, never pushes the largest one past a byte
        EXPECT_GE (stackblur_mul[r] * weight, std::uint64_t (1) << stackblur_shr[r]) << r;
        EXPECT_LT ((255 * weight * stackblur_mul[r]) >> stackblur_shr[r], 256u) << r;
    }
}

TEST (StackBlur, EqualsTheTapByTapKernelByteForByte)
{
    const std::vector<std::pair<int, int>> sizes { { 1, 1 }, { 1, 40 }, { 40, 1 }, { 3, 3 }, { 97, 61 }, { 400, 300 } };
    unsigned seed = 1;
    for (auto [width, height] : sizes)
        for (int radius : { 2, 3, 12, 100, 254 })
        {
            SCOPED_TRACE (juce::String (width) + "x" + juce::String (height) + " radius " + juce::String (radius));
            auto image = randomMask (width, height, seed++);
            const auto expected = referenceBlur (bytesOf (image), width, height, radius);
            applyStackBlur (image, (unsigned) radius);
            EXPECT_EQ (bytesOf (image), expected);
        }
}

TEST (StackBlur, RadiusIsClampedToTwoAndTwoHundredFiftyFour)
{
    const std::vector<std::pair<unsigned, unsigned>> sameAs { { 0, 2 }, { 1, 2 }, { 300, 254 }, { 100000, 254 } };
    for (auto [given, effective] : sameAs)
    {
        SCOPED_TRACE (given);
        auto blurred = randomMask (60, 50, 7);
        auto expected = blurred.createCopy();
        applyStackBlur (blurred, given);
        applyStackBlur (expected, effective);
        EXPECT_EQ (bytesOf (blurred), bytesOf (expected));
    }
}

TEST (StackBlur, UniformImageStaysUniformForEveryRadiusAndValue)
{
    juce::Image image (juce::Image::SingleChannel, 7, 5, false);
    for (int radius = 2; radius <= 254; ++radius)
        for (int value = 0; value <= 255; ++value)
        {
            image.clear (image.getBounds(), juce::Colour::fromRGBA (0, 0, 0, (juce::uint8) value));
            applyStackBlur (image, (unsigned) radius);
            for (auto b : bytesOf (image))
                ASSERT_EQ (b, value) << "radius " << radius;
        }
}

TEST (StackBlur, ALineOnePixelAcrossIsLeftAsItIsByThePassAcrossIt)
{
    // Every tap across a one-pixel line reads the same pixel: only the pass along the line changes anything.
    auto column = randomMask (1, 40, 3);
    const auto alongOnly = referenceBlur (bytesOf (column), 1, 40, 5, false, true);
    applyStackBlur (column, 5);
    EXPECT_EQ (bytesOf (column), alongOnly);

    auto row = randomMask (40, 1, 4);
    const auto rowOnly = referenceBlur (bytesOf (row), 40, 1, 5, true, false);
    applyStackBlur (row, 5);
    EXPECT_EQ (bytesOf (row), rowOnly);
}

TEST (StackBlur, OtherFormatsAndEmptyImagesAreLeftAlone)
{
    juce::Image argb (juce::Image::ARGB, 20, 20, true);
    argb.setPixelAt (10, 10, juce::Colours::white);
    applyStackBlur (argb, 4);
    EXPECT_EQ (argb.getPixelAt (10, 10), juce::Colours::white);
    EXPECT_EQ (argb.getPixelAt (11, 10).getAlpha(), 0);

    juce::Image empty;
    applyStackBlur (empty, 4);
    EXPECT_FALSE (empty.isValid());
}
