#include <gtest/gtest.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
const juce::Colour background (0xff203040);

juce::Image maskedChart (QfGradientMask& mask)
{
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    mask.width = 400;
    mask.height = 300;
    mask.updateGradients();
    juce::Graphics g (image);
    mask.maskChartsEdgesWithGradient (g, background);
    return image;
}

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

// Premultiplied pixels lose a little of a translucent colour's shade: compare the shade within a step or two.
bool sameShade (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
        && std::abs (a.getBlue() - b.getBlue()) <= 2;
}
} // namespace

TEST (GradientMask, EdgesFadeFromTheColourAndCornersFadeTwice)
{
    QfGradientMask mask;
    const auto image = maskedChart (mask);

    struct Probe
    {
        const char* edge;
        juce::Point<int> atEdge, halfway;
    };
    for (const auto& p : { Probe { "left", { 0, 150 }, { 40, 150 } }, Probe { "top", { 200, 0 }, { 200, 40 } },
                           Probe { "right", { 399, 150 }, { 359, 150 } }, Probe { "bottom", { 200, 299 }, { 200, 259 } } })
    {
        SCOPED_TRACE (p.edge);
        EXPECT_GT (alphaAt (image, p.atEdge.x, p.atEdge.y), 245);
        EXPECT_NEAR (alphaAt (image, p.halfway.x, p.halfway.y), 128, 12);
        EXPECT_TRUE (sameShade (image.getPixelAt (p.atEdge.x, p.atEdge.y), background));
    }

    EXPECT_EQ (alphaAt (image, 200, 150), 0) << "centre";
    EXPECT_EQ (alphaAt (image, 81, 81), 0);

    // Two half fades over each other: 1 - 0.5 * 0.5 of the colour.
    EXPECT_NEAR (alphaAt (image, 40, 40), 191, 14);
    EXPECT_NEAR (alphaAt (image, 359, 259), 191, 14);
}

TEST (GradientMask, MarginWithoutLengthIsOnlyTheSolidStrip)
{
    QfGradientMask mask;
    mask.margins = { 5, 5, 5, 5 };
    mask.gradientLengths = { 0, 0, 0, 0 };
    const auto image = maskedChart (mask);

    for (auto strip : { juce::Point<int> (4, 150), { 200, 4 }, { 395, 150 }, { 200, 295 } })
        EXPECT_EQ (image.getPixelAt (strip.x, strip.y), background) << strip.toString();
    for (auto inside : { juce::Point<int> (5, 150), { 200, 5 }, { 394, 150 }, { 200, 294 } })
        EXPECT_EQ (alphaAt (image, inside.x, inside.y), 0) << inside.toString();
}

TEST (GradientMask, ADisabledEdgeIsLeftUntouched)
{
    QfGradientMask mask;
    mask.enabled[QfGradientMask::top] = false;
    const auto image = maskedChart (mask);

    EXPECT_EQ (alphaAt (image, 200, 0), 0);
    EXPECT_EQ (alphaAt (image, 200, 40), 0);
    EXPECT_GT (alphaAt (image, 0, 150), 245);
    EXPECT_GT (alphaAt (image, 200, 299), 245);
    EXPECT_GT (alphaAt (image, 399, 150), 245);
}

TEST (GradientMask, UpdateGradientsPlacesEachEdgesEndsAndKeepsItsColours)
{
    QfGradientMask mask;
    mask.width = 400;
    mask.height = 300;
    mask.margins = { 1, 2, 3, 4 };
    mask.gradientLengths = { 10, 20, 30, 40 };
    mask.gradients[QfGradientMask::left] = juce::ColourGradient (juce::Colours::red, 0, 0, juce::Colours::green, 1, 1, false);
    mask.updateGradients();

    using P = juce::Point<float>;
    const std::array<std::pair<P, P>, 4> ends { { { { 0, 289 }, { 0, 299 } },
                                                  { { 0, 2 }, { 0, 22 } },
                                                  { { 3, 0 }, { 33, 0 } },
                                                  { { 356, 0 }, { 396, 0 } } } };
    for (size_t edge = 0; edge < 4; ++edge)
    {
        SCOPED_TRACE (edge);
        const auto& gradient = mask.gradients[edge];
        EXPECT_EQ (gradient.point1, ends[edge].first);
        EXPECT_EQ (gradient.point2, ends[edge].second);
        ASSERT_EQ (gradient.getNumColours(), 2);
        EXPECT_EQ (gradient.getColourPosition (0), 0.0);
        EXPECT_EQ (gradient.getColourPosition (1), 1.0);
    }

    EXPECT_EQ (mask.gradients[QfGradientMask::left].getColour (0), juce::Colours::red);
    EXPECT_EQ (mask.gradients[QfGradientMask::left].getColour (1), juce::Colours::green);
    for (auto edge : { QfGradientMask::bottom, QfGradientMask::top, QfGradientMask::right })
        for (int stop : { 0, 1 })
            EXPECT_EQ (mask.gradients[(size_t) edge].getColour (stop), juce::Colours::transparentBlack);
}

TEST (TextPath, GlyphOutlinesAreAppendedOnOneLineInTheirBox)
{
    juce::Path path;
    path.addRectangle (0.0f, 0.0f, 2.0f, 2.0f);
    const auto before = path;

    qf_path_helpers::addTextToPath (path, juce::Font (14.0f), "", 10.0f, 10.0f, 100.0f, 20.0f,
                                    juce::Justification::centred, 1, 0.0f, false);
    EXPECT_EQ (path, before) << "an empty text appends nothing";

    const juce::Rectangle<float> box (100.0f, 40.0f, 60.0f, 20.0f);
    qf_path_helpers::addTextToPath (path, juce::Font (14.0f), "-40", box.getX(), box.getY(), box.getWidth(),
                                    box.getHeight(), juce::Justification::centredRight, 3, 1.0f, true);
    juce::Path text;
    qf_path_helpers::addTextToPath (text, juce::Font (14.0f), "-40", box.getX(), box.getY(), box.getWidth(),
                                    box.getHeight(), juce::Justification::centredRight, 1, 0.0f, false);
    EXPECT_TRUE (box.expanded (1.0f).contains (text.getBounds()));
    EXPECT_GT (text.getBounds().getX(), box.getCentreX()) << "right-justified";
    EXPECT_TRUE (path.getBounds().contains (text.getBounds())) << "the earlier content stays";

    // The line count and squeeze arguments are not consulted: a long text is squeezed onto one line.
    juce::Path squeezed, asked;
    const juce::String longText ("a label much too long for its box");
    qf_path_helpers::addTextToPath (squeezed, juce::Font (14.0f), longText, 0, 0, 60, 60,
                                    juce::Justification::topLeft, 1, 0.0f, false);
    qf_path_helpers::addTextToPath (asked, juce::Font (14.0f), longText, 0, 0, 60, 60,
                                    juce::Justification::topLeft, 4, 1.0f, true);
    EXPECT_EQ (squeezed, asked);
    EXPECT_LT (squeezed.getBounds().getHeight(), 20.0f);

    // The frequency ruler laid its labels out on one line squeezed down to 0.7; its outlines stay the same.
    for (const auto& label : { juce::String ("20k"), longText })
    {
        juce::GlyphArrangement earlier;
        earlier.addFittedText (juce::Font (12.0f), label, 5, 5, 28, 16, juce::Justification::centred, 1, 0.7f);
        juce::Path expected, now;
        earlier.createPath (expected);
        qf_path_helpers::addTextToPath (now, juce::Font (12.0f), label, 5, 5, 28, 16, juce::Justification::centred,
                                        1, 0.0f, false);
        EXPECT_EQ (now, expected) << label;
    }
}
