/*
 * Tests for the colour, clipper and limiter section buttons. Parameters are set through the
 * fixture's registry, then the buttons are rendered so pixel alpha can be checked. The clipper's
 * curves are computed directly, and a mouse driver clicks and hovers while a gesture recorder logs
 * parameter gestures and hint changes. Every test opens the editor through open() at 985 x 545, so
 * fixed pixel windows and probe coordinates assume that base size, and the scale tests resize to
 * multiples of it. The clipper pictogram counts its renders, which lets tests tell a fresh render
 * from a paint of the cached picture.
 */
#include "GuiFixture.h"

#include <ComponentRender.h>
#include <GestureRecorder.h>
#include <MouseDriver.h>

using namespace ParamData;

namespace
{
// The highest alpha in the pictogram's area below the power toggle, and where it is.
std::pair<juce::Point<int>, int> brightestPictogramPixel (const juce::Image& image)
{
    // Starting at -1 means even a fully transparent window yields a result: the first scanned
    // pixel, (17, 40), with alpha 0.
    std::pair<juce::Point<int>, int> best { {}, -1 };
    // The window is in button pixels at the base editor size, so it only covers the pictogram
    // while the editor is 985 x 545.
    for (int y = 40; y < 125; ++y)
        for (int x = 17; x < 147; ++x)
            if (const auto a = (int) image.getPixelAt (x, y).getAlpha(); a > best.second)
                best = { { x, y }, a };
    return best;
}

// A point of a section pictogram's own drawing, where the button shows it at editor scale s: the drawing's box
// fitted, keeping its proportions and centred, into the 100 x 75 area at (32, 35).
juce::Point<float> onButton (juce::Point<float> point, juce::Rectangle<float> drawing, float s)
{
    const juce::Rectangle<float> area (32.0f * s, 35.0f * s, 100.0f * s, 75.0f * s);
    // Worked example for the colour drawing {11, 10, 200, 100} at s = 1: k = min(100 / 200, 75 /
    // 100) = 0.5, so the drawing's centre (111, 60) lands on (82, 72.5) and its point (11, 60)
    // lands on (32, 72.5).
    const auto k = juce::jmin (area.getWidth() / drawing.getWidth(), area.getHeight() / drawing.getHeight());
    return area.getCentre() + (point - drawing.getCentre()) * k;
}

// The most opaque pixel around a point of the button drawn alone: the pictogram's stroke is opaque, its glow
// faint, and the button itself paints nothing there.
int mostOpaqueAround (const qf_test::Rendering& picture, juce::Point<float> p)
{
    int most = 0;
    // A 3 x 3 neighbourhood means that rounding a mapped fractional point to a pixel cannot miss a
    // stroke only a pixel or two wide.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            most = juce::jmax (most, (int) picture.at (p.x + (float) dx, p.y + (float) dy).getAlpha());
    return most;
}
} // namespace

class SectionButtonsTest : public GuiFixture
{
protected:
    Varnel2AudioProcessorEditor& open()
    {
        auto& e = openEditor();
        // This is the base size the pixel windows and the scale factors below are measured
        // against.
        e.setSize (985, 545);
        return e;
    }
};

TEST_F (SectionButtonsTest, APowerToggleThatIsOffDimsThePictogram)
{
    auto& e = open();
    // With the clipper's gain at 1 and no clipping, on and off draw the same curve: only the opacity differs.
    registry.setParamValue (nullptr, clipperTrim, -8.0f);
    registry.setParamValue (nullptr, softClipEnable, 0.0f);
    registry.setParamValue (nullptr, hardClipEnable, 0.0f);

    struct Case
    {
        const char* name;
        VN2_CanvasButton* button;
        int id;
        bool dims;
    };

    // Colour and clipper each dim their own pictogram when their engage is off. The limiter button
    // is checked against both engage ids to show neither dims it.
    for (const auto& c : { Case { "colour", &e.colourButton, colorEngage, true }, Case { "clipper", &e.clipperButton, clipperEngage, true },
                           Case { "limiter", &e.limiterButton, colorEngage, false }, Case { "limiter", &e.limiterButton, clipperEngage, false } })
    {
        SCOPED_TRACE (c.name);
        registry.setParamValue (nullptr, c.id, 1.0f);
        const auto on = qf_test::renderComponent (*c.button);
        // The brightest pixel found while on is sampled again at the same spot when off, so both
        // readings come from the same part of the stroke.
        const auto [where, alphaOn] = brightestPictogramPixel (on);
        ASSERT_GT (alphaOn, 200) << where.toString();

        registry.setParamValue (nullptr, c.id, 0.0f);
        const auto off = qf_test::renderComponent (*c.button);
        const auto alphaOff = (int) off.getPixelAt (where.x, where.y).getAlpha();
        // When dimming, off must be 40% of on within 2, so an on alpha of 250 expects about 100.
        // Otherwise the two must match.
        EXPECT_NEAR (alphaOff, c.dims ? 0.4 * alphaOn : alphaOn, 2.0);
    }

    // The loop leaves each engage at 0, so the power toggles must have followed the parameter
    // rather than their own clicks.
    EXPECT_FALSE (e.colourButton.powerButton.getToggleState());
    EXPECT_FALSE (e.clipperButton.powerButton.getToggleState());
}

TEST_F (SectionButtonsTest, TheClipperPictureForEachMode)
{
    struct Case
    {
        const char* mode;
        float engage, soft, hard, trim;
        float at5, at25; // the clipped curve a twentieth and a quarter into the period
    };

    // The thin sine at those points: sin(0.1 pi) and 1.
    const Case cases[] = {
        { "off", 0, 1, 1, 8, 0.30902f, 1.0f },
        { "on, neither, -8 dB", 1, 0, 0, -8, 0.30902f, 1.0f },
        { "on, neither, +8 dB", 1, 0, 0, 8, 0.61803f, 2.0f },
        { "hard, -8 dB", 1, 0, 1, -8, 0.30902f, 0.75f },
        { "hard, 0 dB", 1, 0, 1, 0, 0.46353f, 0.75f },
        { "hard, +8 dB", 1, 0, 1, 8, 0.61803f, 0.75f },
        { "soft, -8 dB", 1, 1, 0, -8, 0.70064f, 1.0f },
        { "soft, 0 dB", 1, 1, 0, 0, 0.78191f, 1.0f },
        { "soft, +8 dB", 1, 1, 0, 8, 0.83032f, 1.0f },
        { "both, -8 dB", 1, 1, 1, -8, 0.70064f, 0.75f },
        { "both, 0 dB", 1, 1, 1, 0, 0.75f, 0.75f },
        { "both, +8 dB", 1, 1, 1, 8, 0.75f, 0.75f },
        { "trim beyond its range", 1, 0, 0, 30, 0.61803f, 2.0f },
    };

    // In the table, "off" matches the thin sine despite trim 8, so disengaged ignores trim and
    // modes. +8 dB doubles the quarter-point value, hard clipping caps it at 0.75, and trim 30
    // gives the same values as +8.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // The arguments go engage, trim, soft, hard, which is not the order of the Case fields.
        const auto curves = VN2_ClipperCanvasButton::computeCurves (c.engage, c.trim, c.soft, c.hard);
        // A period is sampled at 101 points, so index i sits at x = i / 100: index 5 is a
        // twentieth and 25 a quarter.
        ASSERT_EQ (curves.reference.size(), 101u);
        ASSERT_EQ (curves.clipped.size(), 101u);
        EXPECT_EQ (curves.clipped.front(), juce::Point<float> (0.0f, 0.0f));
        EXPECT_FLOAT_EQ (curves.clipped[25].x, 0.25f);
        // The reference curve stays the unclipped sine in every mode.
        EXPECT_NEAR (curves.reference[5].y, 0.30902f, 1.0e-5f);
        EXPECT_NEAR (curves.reference[25].y, 1.0f, 1.0e-5f);
        EXPECT_NEAR (curves.clipped[5].y, c.at5, 1.0e-4f);
        EXPECT_NEAR (curves.clipped[25].y, c.at25, 1.0e-4f);
        // Odd: the second half mirrors the first.
        EXPECT_NEAR (curves.clipped[75].y, -c.at25, 1.0e-4f);
        // After a full period the clipped curve must be back at zero.
        EXPECT_NEAR (curves.clipped[100].y, 0.0f, 1.0e-4f);
    }
}

TEST_F (SectionButtonsTest, TheClipperPictureIsRenderedWhenItsValuesChange)
{
    auto& e = open();
    auto& button = e.clipperButton;
    // This first render sets the baseline that later counts are compared against.
    qf_test::renderComponent (button);
    auto renders = button.pictogram.renders;

    for (auto id : { clipperTrim, softClipEnable, hardClipEnable })
    {
        SCOPED_TRACE (id);
        registry.setParamValue (nullptr, id, id == clipperTrim ? 3.0f : 1.0f);
        // A change to trim or a clip mode only marks the picture stale; the render happens inside
        // the next paint.
        EXPECT_EQ (button.pictogram.renders, renders) << "waits for the next paint";
        qf_test::renderComponent (button);
        EXPECT_EQ (button.pictogram.renders, ++renders);
        qf_test::renderComponent (button);
        EXPECT_EQ (button.pictogram.renders, renders) << "a paint alone draws the cached picture";
    }

    // Engage differs: switching it off re-renders the pictogram immediately, with no paint in
    // between.
    registry.setParamValue (nullptr, clipperEngage, 0.0f);
    EXPECT_EQ (button.pictogram.renders, ++renders) << "at once";
    EXPECT_FALSE (button.powerButton.getToggleState());

    // A resize marks it stale; the next paint renders at the new scale.
    e.setSize (1970, 1090);
    qf_test::renderComponent (button);
    EXPECT_EQ (button.pictogram.renders, ++renders);
    // 100 * 4 + 2 * 15 * 4 is 520 pixels: the 100-unit area plus 15 units on each side, times 4.
    EXPECT_EQ (button.pictogram.image.getWidth(), (int) std::ceil (100.0f * 4.0f + 2.0f * 15.0f * 4.0f));
    EXPECT_EQ (button.pictogram.position, juce::Point<int> (34, 40));
}

TEST_F (SectionButtonsTest, ThePowerClickIsOneGestureFromTheButton)
{
    auto& e = open();

    struct Case
    {
        const char* name;
        VN2_Button* power;
        QfParamsManager::AutomatableParamListener* source;
        int id;
    };

    for (const auto& c : { Case { "colour", &e.colourButton.powerButton, &e.colourButton, colorEngage },
                           Case { "clipper", &e.clipperButton.powerButton, &e.clipperButton, clipperEngage } })
    {
        SCOPED_TRACE (c.name);
        registry.setParamValue (nullptr, c.id, 0.0f);
        const auto renders = e.clipperButton.pictogram.renders;
        // Only gestures on this section's engage id are recorded.
        GestureRecorder recorder (registry, { c.id }, {});
        MouseDriver mouse (*c.power);

        mouse.click (mouse.centre());
        // One click must produce exactly one begin, set and end, not separate gestures from the
        // toggle and the button.
        EXPECT_EQ (recorder.linesOf (c.id), (std::vector<std::string> { "begin P" + std::to_string (c.id), "set P" + std::to_string (c.id) + " = 1", "end P" + std::to_string (c.id) }));
        for (const auto& entry : recorder.log)
            EXPECT_EQ (entry.source, c.source);
        // Only the clipper's own engage re-renders the clipper pictogram; clicking the colour
        // power leaves its count alone.
        EXPECT_EQ (e.clipperButton.pictogram.renders, renders + (c.id == clipperEngage ? 1 : 0));

        recorder.clear();
        mouse.click (mouse.centre());
        // The second click toggles back, and element 1 is the set line between begin and end.
        EXPECT_EQ (recorder.linesOf (c.id)[1], "set P" + std::to_string (c.id) + " = 0");
        EXPECT_FLOAT_EQ (registry.getParamValue (c.id), 0.0f);
    }
}

TEST_F (SectionButtonsTest, HoverTextsAndHintIds)
{
    auto& e = open();
    // No parameter gestures are watched here, only changes to the two hint values.
    GestureRecorder recorder (registry, {}, { hintDescription, automatableParamId });

    struct Case
    {
        VN2_CanvasButton* button;
        const char* text;
    };

    for (const auto& c : { Case { &e.colourButton, VN2_ColourCanvasButton::hintText }, Case { &e.limiterButton, VN2_LimiterCanvasButton::hintText },
                           Case { &e.clipperButton, VN2_ClipperCanvasButton::hintText } })
    {
        SCOPED_TRACE (c.text);
        recorder.clear();
        MouseDriver mouse (*c.button);
        mouse.enter (mouse.centre());
        mouse.exit (mouse.centre());
        // Entering sets the hint to the button's text and exiting clears it to an empty value.
        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { std::string ("NA50 = ") + c.text, "NA50 = " }));
    }

    EXPECT_STREQ (VN2_ColourCanvasButton::hintText, "Opens the color section. Use it to nicely enhance desired frequencies.");
    EXPECT_STREQ (VN2_LimiterCanvasButton::hintText, "Opens the limiter section. This is where all the fun begins.");
    EXPECT_STREQ (VN2_ClipperCanvasButton::hintText, "Opens the clipper section. Want more soul in your sound? Be sure to take a look here.");

    // Hovering a power toggle publishes its automatable id, 3 or 4, and leaving resets it to -1.
    for (const auto& [power, id] : { std::pair { &e.colourButton.powerButton, 3 }, std::pair { &e.clipperButton.powerButton, 4 } })
    {
        SCOPED_TRACE (id);
        MouseDriver mouse (*power);
        mouse.enter (mouse.centre());
        EXPECT_EQ ((int) na (automatableParamId), id);
        mouse.exit (mouse.centre());
        EXPECT_EQ ((int) na (automatableParamId), -1);
    }
}

TEST_F (SectionButtonsTest, ThePictogramsShowTheirDrawingsAtBothScales)
{
    auto& e = open();
    // Colour is engaged so its pictogram is not dimmed to 40%, which would keep ink below the 0xe0
    // threshold.
    registry.setParamValue (nullptr, colorEngage, 1.0f);

    struct Probe
    {
        const char* what;
        juce::Point<float> at;
        bool ink;
    };

    std::vector<Probe> colour {
        { "axis top", { 11, 12 }, true },        { "axis", { 11, 60 }, true },          { "axis foot", { 11, 108 }, true },
        { "left of the axis", { 3, 60 }, false }, { "baseline", { 21, 110 }, true },     { "baseline end", { 209, 110 }, true },
        { "past the baseline", { 219, 110 }, false },
    };
    const float tops[] = { 100, 50, 100, 60, 100, 75, 100, 85, 100 };
    for (int bar = 0; bar < 9; ++bar)
    {
        // Bars are 20 units apart starting at 31. Each bar is probed 3 units below its top, 5
        // units above it, and 10 units to its right at height 100.
        const auto x = 31.0f + 20.0f * (float) bar;
        colour.push_back ({ "bar top", { x, tops[bar] + 3.0f }, true });
        colour.push_back ({ "above the bar", { x, tops[bar] - 5.0f }, false });
        colour.push_back ({ "between bars", { x + 10.0f, 100.0f }, false });
    }

    // The slope rises at 45 degrees to a sharp knee: off the line by 4 units at either end there is no ink,
    // nor inside the knee where a rounded one would pass.
    const juce::Line<float> slope ({ 11.0f, 67.908f }, { 66.5f, 11.5f });
    // This is the slope's unit normal, (dy, -dx) / length. It points up and left here, so adding
    // it moves above the line.
    const auto across = juce::Point<float> (slope.getEnd().y - slope.getStart().y, slope.getStart().x - slope.getEnd().x) / slope.getLength();
    std::vector<Probe> limiter {
        { "knee", { 66.5f, 11.5f }, true },        { "ceiling", { 85, 11.5f }, true },     { "ceiling end", { 106.5f, 11.5f }, true },
        { "above the ceiling", { 85, 7 }, false }, { "below the ceiling", { 85, 16 }, false }, { "inside the knee", { 69.5f, 15.5f }, false },
    };
    for (const auto t : { 0.05f, 0.5f, 0.95f })
    {
        const auto on = slope.getPointAlongLineProportionally (t);
        limiter.push_back ({ "slope", on, true });
        limiter.push_back ({ "above the slope", on + across * 4.0f, false });
        limiter.push_back ({ "below the slope", on - across * 4.0f, false });
    }

    struct Case
    {
        const char* name;
        VN2_CanvasButton* button;
        juce::Rectangle<float> drawing;
        const std::vector<Probe>* probes;
    };

    // Probes are written in drawing units and mapped by onButton at each scale, so one probe list
    // serves both sizes.
    for (const auto s : { 1.0f, 2.0f })
    {
        e.setSize (juce::roundToInt (985 * s), juce::roundToInt (545 * s));
        for (const auto& c : { Case { "colour", &e.colourButton, { 11, 10, 200, 100 }, &colour },
                               Case { "limiter", &e.limiterButton, { 11, 11.5f, 97.895f, 56.408f }, &limiter } })
        {
            const auto picture = qf_test::render (*c.button);
            for (const auto& probe : *c.probes)
            {
                SCOPED_TRACE (juce::String (c.name) + " at scale " + juce::String (s) + ": " + probe.what + " " + probe.at.toString());
                const auto alpha = mostOpaqueAround (picture, onButton (probe.at, c.drawing, s));
                // Ink must reach 0xe0 and background stay below 0x60. The band between them
                // absorbs antialiased edges and the faint glow.
                if (probe.ink)
                    EXPECT_GE (alpha, 0xe0);
                else
                    EXPECT_LT (alpha, 0x60);
            }
        }
    }
}
