#include <gui/look/Palettes.h>
#include <gui/meters/K_MeterDbToDimensionTranslator.h>
#include <gui/meters/K_MeterRullerHorizontal.h>
#include <gui/meters/VN2_MeterDbToDimensionTranslator.h>
#include <gui/meters/VN2_MeterRullerHorizontal.h>
#include <gui/meters/VN2_MeterRullerVertical.h>

#include <ComponentRender.h>
#include <gtest/gtest.h>

namespace
{
using qf_test::coloursNear;

bool isMark (juce::Colour c)
{
    return c.getAlpha() > 0 && coloursNear (c.withAlpha ((juce::uint8) 255), VN2_Colours::meterRullerColour, 4);
}

// Centres of the runs of mark pixels along a line, weighted by coverage, in component units.
std::vector<float> markCentres (const qf_test::Rendering& r, bool alongX, float across, int length)
{
    std::vector<float> centres;
    double weight = 0.0, sum = 0.0;
    for (int i = 0; i <= length; ++i)
    {
        const auto c = i < length ? (alongX ? r.at ((float) i + 0.5f, across) : r.at (across, (float) i + 0.5f)) : juce::Colour();
        if (i < length && isMark (c))
        {
            weight += c.getAlpha();
            sum += c.getAlpha() * ((double) i + 0.5);
        }
        else if (weight > 0.0)
        {
            centres.push_back ((float) (sum / weight));
            weight = sum = 0.0;
        }
    }
    return centres;
}

bool hasInk (const qf_test::Rendering& r, juce::Rectangle<float> area)
{
    return ! r.inkBounds (area, [] (juce::Colour c) { return c.getAlpha() > 60; }).isEmpty();
}

// The text as the ruler would draw it alone in a box of that size: the probe for which label a box holds.
juce::Image referenceText (const juce::String& text, int width, int height, float fontHeight, juce::Justification j,
                           juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setFont (fontHeight);
    g.setColour (colour);
    g.drawFittedText (text, 0, 0, width, height, j, 1);
    return image;
}

bool boxShows (const qf_test::Rendering& r, juce::Rectangle<int> box, const juce::Image& expected)
{
    for (int y = 0; y < box.getHeight(); ++y)
        for (int x = 0; x < box.getWidth(); ++x)
            if (! coloursNear (r.image.getPixelAt (box.getX() + x, box.getY() + y), expected.getPixelAt (x, y), 8))
                return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------
struct LimiterRulerRig
{
    LimiterRulerRig()
    {
        parent.setBounds (0, 0, 720, 40);
        translator.dimension = 670.0f;
        parent.addAndMakeVisible (ruler);
        ruler.setBounds (25, 5, 670, 10);
    }

    void setScale (int scaleType)
    {
        translator.scaleType = ruler.scaleType = scaleType;
        ruler.repaint();
    }

    juce::Component parent;
    VN2_MeterDbToDimensionTranslator translator;
    VN2_MeterRullerHorizontal ruler { translator };
};

const std::vector<float> limiterMarkX { 0.0f, 83.75f, 167.5f, 251.25f, 335.0f, 418.75f, 502.5f, 586.25f, 670.0f };

TEST (LimiterRuler, HorizontalMarksAndLabelBoxesSitOnTheNineEvenPositions)
{
    LimiterRulerRig rig;
    for (int scaleType : { 0, 1 })
    {
        SCOPED_TRACE (testing::Message() << "scaleType " << scaleType);
        rig.setScale (scaleType);

        const auto marks = markCentres (qf_test::render (rig.ruler), true, 5.0f, 670);
        ASSERT_EQ (marks.size(), limiterMarkX.size());
        for (size_t i = 0; i < marks.size(); ++i)
            EXPECT_NEAR (marks[i], limiterMarkX[i], 1.0f) << "mark " << i;

        auto& text = *rig.ruler.textComponent;
        EXPECT_EQ (text.getParentComponent(), &rig.parent);
        EXPECT_EQ (text.getBounds(), juce::Rectangle<int> (10, 15, 700, 14));

        // Each label is left-aligned in a 30-wide box that starts at its mark (the strip starts 15 left of the ruler).
        const auto labels = qf_test::render (text);
        for (const float x : limiterMarkX)
        {
            const auto box = juce::Rectangle<float> ((float) juce::roundToInt (x), 0.0f, 30.0f, 14.0f);
            const auto ink = labels.inkBounds (box, [] (juce::Colour c) { return c.getAlpha() > 60; });
            ASSERT_FALSE (ink.isEmpty()) << "label at " << x;
            EXPECT_LE (ink.getX() - box.getX(), 3.0f) << "label at " << x;
        }

        const auto colour = VN2_Colours::meterRullerTextColour;
        const auto centredLeft = juce::Justification::centredLeft;
        EXPECT_TRUE (boxShows (labels, { 670, 0, 30, 14 }, referenceText ("0dB", 30, 14, 14.0f * 10.0f / 12.0f, centredLeft, colour)));
        EXPECT_TRUE (boxShows (labels, { 0, 0, 30, 14 },
                               referenceText (scaleType == 0 ? "-50" : "-24", 30, 14, 14.0f * 10.0f / 12.0f, centredLeft, colour)));
    }
}

TEST (LimiterRuler, SwitchingTheScaleRelabelsRowsTwoToEightAndMovesNoMark)
{
    LimiterRulerRig rig;
    rig.setScale (0);
    const auto fullMarks = markCentres (qf_test::render (rig.ruler), true, 5.0f, 670);
    const auto fullLabels = qf_test::render (*rig.ruler.textComponent);
    rig.setScale (1);
    const auto zoomMarks = markCentres (qf_test::render (rig.ruler), true, 5.0f, 670);
    const auto zoomLabels = qf_test::render (*rig.ruler.textComponent);

    EXPECT_EQ (fullMarks, zoomMarks);

    // Rows from 0 dB (right) to the far end (left).
    for (size_t row = 0; row < 9; ++row)
    {
        const int x = juce::roundToInt (limiterMarkX[8 - row]);
        const auto boxFull = fullLabels.image.getClippedImage ({ x, 0, 30, 14 });
        const auto boxZoom = zoomLabels.image.getClippedImage ({ x, 0, 30, 14 });
        bool same = true;
        for (int y = 0; y < 14 && same; ++y)
            for (int i = 0; i < 30 && same; ++i)
                same = boxFull.getPixelAt (i, y) == boxZoom.getPixelAt (i, y);
        EXPECT_EQ (same, row < 2) << "row " << row;
    }
}

TEST (LimiterRuler, VerticalOutsideAnEditorKeepsScaleOneAndCentresLabelsOnMarks)
{
    juce::Component parent;
    parent.setBounds (0, 0, 100, 340);
    VN2_MeterDbToDimensionTranslator translator;
    translator.scaleType = 0;
    translator.dimension = 300.0f;
    VN2_MeterRullerVertical ruler (translator);
    ruler.scaleType = 0;
    parent.addAndMakeVisible (ruler);
    ruler.setBounds (20, 20, 10, 300);

    EXPECT_EQ (ruler.scale, 1.0f);
    EXPECT_EQ (ruler.textComponent->textHeight, 14);
    EXPECT_EQ (ruler.textComponent->textWidth, 30);
    EXPECT_EQ (ruler.textComponent->getBounds(), juce::Rectangle<int> (30, 13, 30, 314));

    const auto marks = markCentres (qf_test::render (ruler), false, 5.0f, 300);
    ASSERT_EQ (marks.size(), 9u);
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_NEAR (marks[i], 37.5f * (float) i, 1.0f) << "mark " << i;

    // In the parent, each label's ink is centred (within its box) on its mark.
    const auto labels = qf_test::renderInParent (*ruler.textComponent);
    for (size_t i = 0; i < marks.size(); ++i)
    {
        const float y = 37.5f * (float) i + 7.0f; // the mark in the text component's coordinates
        const auto ink = labels.inkBounds ({ 0.0f, y - 7.0f, 30.0f, 14.0f }, [] (juce::Colour c) { return c.getAlpha() > 60; });
        ASSERT_FALSE (ink.isEmpty()) << "label " << i;
        EXPECT_NEAR (ink.getCentreY(), y, 2.0f) << "label " << i;
    }
}

// ---------------------------------------------------------------------------------------------------------
struct KRulerCase
{
    int scaleType;
    size_t marks;
    std::vector<int> labelled;
};

TEST (KMeterRuler, MarksLabelsAndTheClearedBandOnEachScale)
{
    const std::vector<KRulerCase> cases {
        { 0, 19, { -24, -20, -16, -12, -8, -4, 0, 4, 6, 8, 10, 12 } },
        { 1, 20, { -24, -20, -16, -12, -8, -4, 0, 4, 6, 8, 10, 12, 14 } },
        { 2, 23, { -24, -20, -16, -12, -8, -4, 0, 4, 6, 8, 10, 12, 14, 16, 18, 20 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "K scale " << c.scaleType);
        juce::Component parent;
        parent.setBounds (0, 0, 720, 80);
        K_MeterDbToDimensionTranslator translator;
        translator.scaleType = c.scaleType;
        translator.dimension = 660.0f;
        K_MeterRullerHorizontal ruler (translator);
        ruler.scaleType = c.scaleType;
        parent.addAndMakeVisible (ruler);
        ruler.setBounds (30, 10, 660, 60);

        EXPECT_EQ (ruler.textBand, juce::Rectangle<int> (0, 15, 660, 30));
        EXPECT_EQ (ruler.textComponent->getBounds(), juce::Rectangle<int> (5, 31, 710, 18));

        const auto r = qf_test::render (ruler);
        const auto marks = markCentres (r, true, 2.0f, 660);
        EXPECT_EQ (marks.size(), c.marks);
        // Behind the labels the band is cleared; the marks show above and below it.
        const float x0 = translator.get_Dimension_from_dB (0.0f);
        EXPECT_TRUE (isMark (r.at (x0, 5.0f)));
        EXPECT_TRUE (isMark (r.at (x0, 55.0f)));
        EXPECT_EQ (r.at (x0, 30.0f), VN2d::Colours::background);

        const auto labels = qf_test::render (*ruler.textComponent);
        std::vector<int> labelled;
        for (int v = -24; v <= (int) translator.top(); v += 2)
        {
            const float centre = (float) (int) translator.get_Dimension_from_dB ((float) v) + 25.0f;
            if (hasInk (labels, { centre - 3.0f, 0.0f, 6.0f, 18.0f }))
                labelled.push_back (v);
        }
        EXPECT_EQ (labelled, c.labelled);

        const int box0 = (int) x0;
        EXPECT_TRUE (boxShows (labels, { box0, 0, 50, 18 }, referenceText ("0(85)", 50, 18, 15.0f, juce::Justification::centred,
                                                                          VN2d::Colours::white)));
    }
}

TEST (KMeterRuler, AScaleTypeOutsideTheThreeDrawsNoMarks)
{
    juce::Component parent;
    parent.setBounds (0, 0, 720, 80);
    K_MeterDbToDimensionTranslator translator;
    translator.dimension = 660.0f;
    K_MeterRullerHorizontal ruler (translator);
    ruler.scaleType = 3;
    parent.addAndMakeVisible (ruler);
    ruler.setBounds (30, 10, 660, 60);

    EXPECT_EQ (markCentres (qf_test::render (ruler), true, 2.0f, 660).size(), 1u); // the left edge only
    EXPECT_FALSE (hasInk (qf_test::render (*ruler.textComponent), { 0, 0, 710, 18 }));
}

// ---------------------------------------------------------------------------------------------------------
TEST (RulerLabels, FollowTheRulerIntoItsParentAndOutOfIt)
{
    juce::Component first, second;
    VN2_MeterDbToDimensionTranslator translator;
    auto ruler = std::make_unique<VN2_MeterRullerHorizontal> (translator);
    auto* text = ruler->textComponent.get();
    EXPECT_EQ (text->getParentComponent(), nullptr);
    bool clicks = true, childClicks = true;
    text->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    juce::Component sibling;
    first.addAndMakeVisible (sibling);
    first.addChildComponent (*ruler);
    EXPECT_EQ (text->getParentComponent(), &first);
    EXPECT_EQ (first.getIndexOfChildComponent (text), first.getNumChildComponents() - 1);
    EXPECT_FALSE (text->isVisible());

    ruler->setVisible (true);
    EXPECT_TRUE (text->isVisible());
    ruler->setVisible (false);
    EXPECT_FALSE (text->isVisible());
    ruler->setVisible (true);

    // Moving the ruler moves its labels along.
    ruler->setBounds (40, 10, 200, 10);
    ruler->setTopLeftPosition (60, 20);
    EXPECT_EQ (text->getBounds(), juce::Rectangle<int> (45, 30, 230, 14));

    second.addAndMakeVisible (*ruler);
    EXPECT_EQ (text->getParentComponent(), &second);
    EXPECT_EQ (first.getIndexOfChildComponent (text), -1);

    second.removeChildComponent (ruler.get());
    EXPECT_EQ (text->getParentComponent(), nullptr);

    second.addAndMakeVisible (*ruler);
    ruler.reset();
    EXPECT_EQ (second.getNumChildComponents(), 0);
    EXPECT_EQ (first.getNumChildComponents(), 1);
}
} // namespace
