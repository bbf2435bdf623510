#include <gtest/gtest.h>
#include <qf_gui/include_qf_gui.h>

namespace
{
constexpr juce::uint8 opaque = 0xff;

juce::Image canvas() { return juce::Image (juce::Image::ARGB, 300, 250, true); }

juce::Path box (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool isBlank (const juce::Image& image)
{
    return sameImages (image, canvas());
}
} // namespace

TEST (FigmaShadow, DropShadowLeavesTheShapeUntouchedUnlessAskedToCoverIt)
{
    const FigmaShadow shadow { juce::Colours::black, { 10, 10 }, 8, 0 };
    const auto shape = box (50.0f, 50.0f, 100.0f, 80.0f);

    for (bool underShape : { false, true })
    {
        SCOPED_TRACE (underShape ? "under the shape too" : "outside the shape only");
        auto image = canvas();
        juce::Graphics g (image);
        shadow.drawOuterShadowForPath (g, shape, underShape);

        // (140, 120) lies inside the shape and deep inside the moved shadow.
        EXPECT_EQ (alphaAt (image, 140, 120), underShape ? opaque : 0);
        EXPECT_GT (alphaAt (image, 155, 135), 100) << "below-right of the shape";
        EXPECT_EQ (alphaAt (image, 45, 45), 0) << "the light side";
    }
}

TEST (FigmaShadow, RadiusZeroIsTheHardEdgedShapeGrownBySpread)
{
    for (int spread : { 0, 1, 4 })
    {
        SCOPED_TRACE (spread);
        const FigmaShadow shadow { juce::Colours::black, { 5, 3 }, 0, spread };
        auto image = canvas();
        juce::Graphics g (image);
        shadow.drawOuterShadowForPath (g, box (50.0f, 50.0f, 100.0f, 80.0f), true);

        // The moved shape spans x 55..155, y 53..133; grown by spread on every side.
        const int left = 55 - spread, right = 155 + spread, top = 53 - spread, bottom = 133 + spread;
        EXPECT_EQ (alphaAt (image, left, 90), opaque);
        EXPECT_EQ (alphaAt (image, left - 1, 90), 0);
        EXPECT_EQ (alphaAt (image, right - 1, 90), opaque);
        EXPECT_EQ (alphaAt (image, right, 90), 0);
        EXPECT_EQ (alphaAt (image, 100, top), opaque);
        EXPECT_EQ (alphaAt (image, 100, top - 1), 0);
        EXPECT_EQ (alphaAt (image, 100, bottom - 1), opaque);
        EXPECT_EQ (alphaAt (image, 100, bottom), 0);
        EXPECT_EQ (alphaAt (image, left, top), opaque) << "mitered corners stay square";
    }
}

TEST (FigmaShadow, InnerShadowDarkensTheRimFacingAwayFromTheLight)
{
    const FigmaShadow shadow { juce::Colours::black, { 6, 6 }, 4, 0 };
    auto image = canvas();
    juce::Graphics g (image);
    shadow.drawInnerShadowForPath (g, box (50.0f, 50.0f, 100.0f, 80.0f));

    EXPECT_GT (alphaAt (image, 100, 51), 200) << "top rim";
    EXPECT_GT (alphaAt (image, 51, 90), 200) << "left rim";
    EXPECT_EQ (alphaAt (image, 100, 128), 0) << "bottom rim";
    EXPECT_EQ (alphaAt (image, 148, 90), 0) << "right rim";
    EXPECT_EQ (alphaAt (image, 100, 90), 0) << "centre";
    EXPECT_EQ (alphaAt (image, 100, 48), 0) << "outside";
    EXPECT_EQ (alphaAt (image, 48, 90), 0) << "outside";
}

TEST (FigmaShadow, InnerSpreadOfOneIsTheSameAsNone)
{
    juce::Path shape;
    shape.addRoundedRectangle (40.0f, 30.0f, 150.0f, 120.0f, 14.0f);

    auto drawn = [&shape] (int spread)
    {
        auto image = canvas();
        juce::Graphics g (image);
        FigmaShadow { juce::Colours::darkblue, { 4, 4 }, 6, spread }.drawInnerShadowForPath (g, shape);
        return image;
    };

    EXPECT_TRUE (sameImages (drawn (1), drawn (0)));
    EXPECT_FALSE (sameImages (drawn (3), drawn (0))) << "a wider rim from spread 2 on";
}

TEST (FigmaShadow, NothingIsDrawnForAPathOutsideTheClipOrAnEmptyPath)
{
    const FigmaShadow shadow { juce::Colours::black, { 4, 4 }, 12, 2 };
    const auto far = box (200.0f, 180.0f, 60.0f, 50.0f);

    auto image = canvas();
    {
        juce::Graphics g (image);
        g.reduceClipRegion (0, 0, 100, 80);
        shadow.drawOuterShadowForPath (g, far, true);
        shadow.drawOuterShadowForPath (g, far, false);
        shadow.drawInnerShadowForPath (g, far);
        shadow.drawOuterShadowForPath (g, juce::Path(), true);
        shadow.drawInnerShadowForPath (g, juce::Path());
    }
    EXPECT_TRUE (isBlank (image));
}

TEST (FigmaShadow, ContextStateIsKeptExceptTheColourOfACoveringDropShadow)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::Graphics&, const juce::Path&)> draw;
        juce::Colour colourAfter;
    };

    const FigmaShadow shadow { juce::Colours::blue, { 3, 3 }, 5, 1 };
    const std::vector<Case> cases {
        { "outside", [&] (juce::Graphics& g, const juce::Path& p) { shadow.drawOuterShadowForPath (g, p, false); }, juce::Colours::red },
        { "covering", [&] (juce::Graphics& g, const juce::Path& p) { shadow.drawOuterShadowForPath (g, p, true); }, juce::Colours::blue },
        { "inner", [&] (juce::Graphics& g, const juce::Path& p) { shadow.drawInnerShadowForPath (g, p); }, juce::Colours::red },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto image = canvas();
        juce::Graphics g (image);
        g.setOrigin (20, 10);
        g.reduceClipRegion (0, 0, 200, 150);
        g.setColour (juce::Colours::red);
        const auto clipBefore = g.getClipBounds();

        c.draw (g, box (30.0f, 30.0f, 80.0f, 60.0f));

        EXPECT_EQ (g.getClipBounds(), clipBefore);
        // A marker drawn with whatever colour is current lands where the unchanged origin puts it.
        g.fillRect (150, 120, 4, 4);
        EXPECT_EQ (image.getPixelAt (171, 131), c.colourAfter);
        EXPECT_EQ (alphaAt (image, 171 + 4, 131), 0);
    }
}
