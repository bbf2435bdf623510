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
    std::pair<juce::Point<int>, int> best { {}, -1 };
    for (int y = 40; y < 125; ++y)
        for (int x = 17; x < 147; ++x)
            if (const auto a = (int) image.getPixelAt (x, y).getAlpha(); a > best.second)
                best = { { x, y }, a };
    return best;
}
} // namespace

class SectionButtonsTest : public GuiFixture
{
protected:
    Varnel2AudioProcessorEditor& open()
    {
        auto& e = openEditor();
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

    for (const auto& c : { Case { "colour", &e.colourButton, colorEngage, true }, Case { "clipper", &e.clipperButton, clipperEngage, true },
                           Case { "limiter", &e.limiterButton, colorEngage, false }, Case { "limiter", &e.limiterButton, clipperEngage, false } })
    {
        SCOPED_TRACE (c.name);
        registry.setParamValue (nullptr, c.id, 1.0f);
        const auto on = qf_test::renderComponent (*c.button);
        const auto [where, alphaOn] = brightestPictogramPixel (on);
        ASSERT_GT (alphaOn, 200) << where.toString();

        registry.setParamValue (nullptr, c.id, 0.0f);
        const auto off = qf_test::renderComponent (*c.button);
        const auto alphaOff = (int) off.getPixelAt (where.x, where.y).getAlpha();
        EXPECT_NEAR (alphaOff, c.dims ? 0.4 * alphaOn : alphaOn, 2.0);
    }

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

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        const auto curves = VN2_ClipperCanvasButton::computeCurves (c.engage, c.trim, c.soft, c.hard);
        ASSERT_EQ (curves.reference.size(), 101u);
        ASSERT_EQ (curves.clipped.size(), 101u);
        EXPECT_EQ (curves.clipped.front(), juce::Point<float> (0.0f, 0.0f));
        EXPECT_FLOAT_EQ (curves.clipped[25].x, 0.25f);
        EXPECT_NEAR (curves.reference[5].y, 0.30902f, 1.0e-5f);
        EXPECT_NEAR (curves.reference[25].y, 1.0f, 1.0e-5f);
        EXPECT_NEAR (curves.clipped[5].y, c.at5, 1.0e-4f);
        EXPECT_NEAR (curves.clipped[25].y, c.at25, 1.0e-4f);
        // Odd: the second half mirrors the first.
        EXPECT_NEAR (curves.clipped[75].y, -c.at25, 1.0e-4f);
        EXPECT_NEAR (curves.clipped[100].y, 0.0f, 1.0e-4f);
    }
}

TEST_F (SectionButtonsTest, TheClipperPictureIsRenderedWhenItsValuesChange)
{
    auto& e = open();
    auto& button = e.clipperButton;
    qf_test::renderComponent (button);
    auto renders = button.pictogram.renders;

    for (auto id : { clipperTrim, softClipEnable, hardClipEnable })
    {
        SCOPED_TRACE (id);
        registry.setParamValue (nullptr, id, id == clipperTrim ? 3.0f : 1.0f);
        EXPECT_EQ (button.pictogram.renders, renders) << "waits for the next paint";
        qf_test::renderComponent (button);
        EXPECT_EQ (button.pictogram.renders, ++renders);
        qf_test::renderComponent (button);
        EXPECT_EQ (button.pictogram.renders, renders) << "a paint alone draws the cached picture";
    }

    registry.setParamValue (nullptr, clipperEngage, 0.0f);
    EXPECT_EQ (button.pictogram.renders, ++renders) << "at once";
    EXPECT_FALSE (button.powerButton.getToggleState());

    // A resize marks it stale; the next paint renders at the new scale.
    e.setSize (1970, 1090);
    qf_test::renderComponent (button);
    EXPECT_EQ (button.pictogram.renders, ++renders);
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
        GestureRecorder recorder (registry, { c.id }, {});
        MouseDriver mouse (*c.power);

        mouse.click (mouse.centre());
        EXPECT_EQ (recorder.linesOf (c.id), (std::vector<std::string> { "begin P" + std::to_string (c.id), "set P" + std::to_string (c.id) + " = 1", "end P" + std::to_string (c.id) }));
        for (const auto& entry : recorder.log)
            EXPECT_EQ (entry.source, c.source);
        EXPECT_EQ (e.clipperButton.pictogram.renders, renders + (c.id == clipperEngage ? 1 : 0));

        recorder.clear();
        mouse.click (mouse.centre());
        EXPECT_EQ (recorder.linesOf (c.id)[1], "set P" + std::to_string (c.id) + " = 0");
        EXPECT_FLOAT_EQ (registry.getParamValue (c.id), 0.0f);
    }
}

TEST_F (SectionButtonsTest, HoverTextsAndHintIds)
{
    auto& e = open();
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
        EXPECT_EQ (recorder.lines(), (std::vector<std::string> { std::string ("NA50 = ") + c.text, "NA50 = " }));
    }

    EXPECT_STREQ (VN2_ColourCanvasButton::hintText, "Opens the color section. Use it to nicely enhance desired frequencies.");
    EXPECT_STREQ (VN2_LimiterCanvasButton::hintText, "Opens the limiter section. This is where all the fun begins.");
    EXPECT_STREQ (VN2_ClipperCanvasButton::hintText, "Opens the clipper section. Want more soul in your sound? Be sure to take a look here.");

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
