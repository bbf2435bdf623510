#include "WidgetFixture.h"

#include <gui/widgets/VN2d_BackButton.h>
#include <gui/widgets/VN2d_ConvexButton.h>
#include <gui/widgets/VN2d_EyeButton.h>
#include <gui/widgets/VN2d_FlatButton.h>
#include <gui/widgets/VN2d_LufsComponent.h>
#include <gui/widgets/VN2d_LufsPauseButton.h>
#include <gui/widgets/VN2d_MeterTypeButton.h>
#include <gui/widgets/VN2d_RtaEyeButton2.h>
#include <gui/widgets/VN2d_SettingsButton.h>
#include <gui/widgets/VN2d_SettingsSwitch.h>
#include <gui/widgets/VN2d_FlatSlider.h>
#include <gui/widgets/VN2d_TextFit.h>

using namespace widget_test;

namespace
{
// The body near its bottom-left corner, clear of every icon and label.
bool drawnLit (juce::Component& button)
{
    const auto image = qf_test::renderComponent (button);
    const auto c = image.getPixelAt (6, button.getHeight() - 7);
    return c.getRed() > c.getGreen() + 0x10;
}

juce::Rectangle<float> iconBoundsAt (int height, std::function<juce::Path (juce::Component&)> iconOf, juce::Component& button)
{
    button.setBounds (0, 0, 2 * height, height);
    return iconOf (button).getBounds();
}
} // namespace

using VN2d_Buttons = WidgetFixture;

TEST_F (VN2d_Buttons, HeightRuleIconsDoubleWithTheHeight)
{
    VN2d_BackButton back;
    VN2d_EyeButton eye;
    VN2d_SettingsButton gear;

    struct Row
    {
        const char* name;
        juce::Component& button;
        std::function<juce::Path (juce::Component&)> icon;
        std::function<float()> scale;
    };
    const Row rows[] = {
        { "back", back, [&] (juce::Component&) { return back.arrow; }, [&] { return back.scale; } },
        { "eye ring", eye, [&] (juce::Component&) { return eye.outline; }, [&] { return eye.scale; } },
        { "eye pupil", eye, [&] (juce::Component&) { return eye.pupil; }, [&] { return eye.scale; } },
        { "gear", gear, [&] (juce::Component&) { return gear.gear; }, [&] { return gear.scale; } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto small = iconBoundsAt (40, row.icon, row.button);
        EXPECT_FLOAT_EQ (row.scale(), 1.0f);
        const auto large = iconBoundsAt (80, row.icon, row.button);
        EXPECT_FLOAT_EQ (row.scale(), 2.0f);
        ASSERT_FALSE (small.isEmpty());
        EXPECT_NEAR (large.getWidth(), 2.0f * small.getWidth(), 0.05f);
        EXPECT_NEAR (large.getHeight(), 2.0f * small.getHeight(), 0.05f);
        EXPECT_NEAR (large.getCentreY(), 2.0f * small.getCentreY(), 0.05f);
    }

    // The remaining height-rule widgets take the same scale.
    VN2d_ConvexButton convex;
    VN2d_LufsPauseButton pause;
    for (const int h : { 40, 80 })
    {
        convex.setBounds (0, 0, 100, h);
        pause.setBounds (0, 0, 100, h);
        EXPECT_FLOAT_EQ (convex.scale, (float) h / 40.0f);
        EXPECT_FLOAT_EQ (pause.scale, (float) h / 40.0f);
        EXPECT_FLOAT_EQ (convex.look.font.getHeight(), 11.2f * (float) h / 40.0f);
    }
}

TEST_F (VN2d_Buttons, WindowRuleScalesThroughTheContentComponent)
{
    VN2d_FlatButton flat;
    VN2d_SettingsSwitch toggle (2);
    VN2d_FlatSlider slider ("ref");
    VN2d_MeterTypeButton meterType;
    VN2d_LufsComponent readOut ("INTEGRATED");

    struct Row
    {
        const char* name;
        juce::Component& widget;
        juce::Component* inside; // nullptr: outside any owner
        bool followsWindow;
        std::function<float()> scale;
    };
    const std::vector<Row> rows = {
        { "flat button", flat, window.get(), true, [&] { return flat.scale; } },
        { "switch", toggle, window.get(), true, [&] { return toggle.getScale(); } },
        { "flat slider", slider, window.get(), true, [&] { return slider.scale; } },
        { "meter-type button", meterType, window.get(), false, [&] { return meterType.look.scale; } },
        { "read-out in the loudness page", readOut, lufsPage.get(), true, [&] { return readOut.scale; } },
        { "read-out in the window", readOut, window.get(), false, [&] { return readOut.scale; } },
    };

    for (const auto& row : rows)
        for (const double na58 : { 1.0, 2.0 })
        {
            SCOPED_TRACE (juce::String (row.name) + " at " + juce::String (na58));
            setWindowScale (na58);
            row.inside->addAndMakeVisible (row.widget);
            row.widget.setBounds (0, 0, 100 + (int) na58, 40);
            EXPECT_FLOAT_EQ (row.scale(), row.followsWindow ? (float) na58 : 1.0f);

            row.inside->removeChildComponent (&row.widget);
            row.widget.setBounds (0, 0, 90, 40 + (int) na58);
            EXPECT_FLOAT_EQ (row.scale(), 1.0f) << "outside any owner";
        }
}

TEST_F (VN2d_Buttons, LitStateFollowsEachButtonsRule)
{
    VN2d_BackButton back;
    VN2d_ConvexButton convex;
    VN2d_EyeButton eye;
    VN2d_SettingsButton gear;
    VN2d_RtaEyeButton2 rta;
    VN2d_FlatButton flat;
    VN2d_MeterTypeButton meterType;

    struct Row
    {
        const char* name;
        juce::Button& button;
        bool litWhenPressed, litWhenOn;
    };
    const Row rows[] = {
        { "back", back, true, false },           { "convex", convex, true, true },
        { "eye", eye, true, false },             { "gear", gear, true, false },
        { "RTA eye", rta.eye, true, true },      { "flat", flat, false, false },
        { "meter type", meterType, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.button.setBounds (0, 0, 80, 40);
        row.button.setVisible (true);
        EXPECT_FALSE (drawnLit (row.button));

        MouseDriver mouse (row.button);
        mouse.press (mouse.centre());
        EXPECT_EQ (drawnLit (row.button), row.litWhenPressed) << "pressed";
        mouse.release (mouse.centre());

        const auto on = row.button.getToggleState();
        EXPECT_EQ (on, &row.button == &rta.eye) << "only the RTA eye toggles on a click";
        row.button.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (drawnLit (row.button), row.litWhenOn) << "on, mouse up";
        row.button.setToggleState (false, juce::dontSendNotification);
        EXPECT_FALSE (drawnLit (row.button));
    }
}

TEST_F (VN2d_Buttons, IconsAndLabelsAreWhite)
{
    VN2d_EyeButton eye;
    eye.setBounds (0, 0, 80, 40);
    EXPECT_EQ (qf_test::renderComponent (eye).getPixelAt (40, 20), VN2d::Colours::white) << "the pupil";

    VN2d_SettingsButton gear;
    gear.setBounds (0, 0, 80, 80);
    // The gear is 52 across here: a hole of radius 13 inside teeth that start at about 17.
    EXPECT_EQ (qf_test::renderComponent (gear).getPixelAt (40, 40 - 15), VN2d::Colours::white)
        << "the gear's ring, between the hole and the teeth";

    VN2d_BackButton back;
    back.setBounds (0, 0, 60, 40);
    const auto image = qf_test::renderComponent (back);
    const auto ink = inkBounds (image, image.getBounds(), 0xf0);
    EXPECT_TRUE (back.arrow.getBounds().expanded (2.0f).contains (ink.toFloat())) << "only the arrow is white";
    EXPECT_GT (ink.getWidth(), 20);
}

TEST_F (VN2d_Buttons, TheRtaEyeReportsAfterItsToggleFlipped)
{
    VN2d_RtaEyeButton2 rta;
    rta.setBounds (0, 0, 120, 40);
    std::vector<bool> seen;
    rta.onClick = [&] { seen.push_back (rta.eye.getToggleState()); };

    clickOn (rta.eye);
    clickOn (rta.eye);
    EXPECT_EQ (seen, (std::vector<bool> { true, false }));

    // The eye sits at the right end with the same gap above, below and to its right.
    EXPECT_EQ (rta.margin, 5);
    EXPECT_EQ (rta.eye.getBounds(), juce::Rectangle<int> (120 - 30 - 5, 5, 30, 30));
    EXPECT_EQ (rta.shadowRadius, 6);
    EXPECT_TRUE (rta.shadow.isValid());
}

TEST_F (VN2d_Buttons, AnRtaTabWithoutMarginIsSquareWithTheSmallestShadow)
{
    VN2d_RtaEyeButton2 rta;
    rta.setBounds (0, 0, 60, 3);
    EXPECT_EQ (rta.margin, 0);
    EXPECT_EQ (rta.shadowRadius, 1);
    EXPECT_EQ (rta.tab.getBounds(), juce::Rectangle<float> (0, 0, 60, 3));
    EXPECT_TRUE (rta.tab.contains (59.9f, 0.05f)) << "square top-right corner";
    EXPECT_TRUE (rta.tab.contains (59.9f, 2.95f)) << "square bottom-right corner";

    rta.setBounds (0, 0, 60, 40);
    EXPECT_FALSE (rta.tab.contains (59.0f, 3.0f)) << "rounded once there is a margin";
}

TEST_F (VN2d_Buttons, TheConvexButtonDimsWhenDisabled)
{
    juce::Component page;
    VN2d_ConvexButton convex;
    page.addAndMakeVisible (convex);
    page.setEnabled (false);
    EXPECT_NEAR (convex.getAlpha(), 0.25f, 0.01f);
    page.setEnabled (true);
    EXPECT_NEAR (convex.getAlpha(), 1.0f, 0.01f);
    convex.setEnabled (false);
    EXPECT_NEAR (convex.getAlpha(), 0.25f, 0.01f);
}

TEST_F (VN2d_Buttons, FrameLabelsFitTheirWidth)
{
    VN2d_FlatButton flat;
    VN2d_MeterTypeButton meterType;
    setWindowScale (2.0);
    window->addAndMakeVisible (flat);

    struct Row
    {
        const char* name;
        juce::Button& button;
        VN2d_LAF_Methods& look;
        float s;
    };
    const Row rows[] = { { "flat at 2", flat, flat.look, 2.0f }, { "meter type", meterType, meterType.look, 1.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto& look = row.look;
        const auto fontHeight = [&] { return look.font.getHeight(); };
        const auto widthFor = [&] (int w) { row.button.setBounds (0, 0, w, juce::roundToInt (60 * row.s)); };

        // Too narrow, flat or empty: the font stays as it was.
        for (const auto& [w, h, text] : std::vector<std::tuple<int, int, juce::String>> {
                 { (int) (13 * row.s), 40, "K-20" }, { 200, 0, "K-20" }, { 200, 40, "" } })
        {
            row.button.setBounds (0, 0, w, h);
            look.setFont (7.0f);
            row.button.setName (text);
            EXPECT_FLOAT_EQ (fontHeight(), 7.0f) << w << "x" << h << " '" << text << "'";
            EXPECT_EQ (row.button.getName(), text);
        }

        // A label that fits keeps 19.6 s.
        widthFor (juce::roundToInt (90 * row.s));
        row.button.setName ("VU");
        EXPECT_NEAR (fontHeight(), 19.6f * row.s, 1e-4);

        // A long one gets the largest s (19.6 - 0.1 k) that fits W - 14 s.
        const juce::String longLabel ("THIRD OCTAVE ANALYSER");
        row.button.setName (longLabel);
        const auto fit = juce::roundToInt ((float) row.button.getWidth() - 14.0f * row.s);
        int k = 0;
        while (juce::Font ("Helvetica Neue", "Regular", row.s * (19.6f - 0.1f * (float) k)).getStringWidth (longLabel) > fit)
            ++k;
        ASSERT_GT (k, 0);
        EXPECT_NEAR (fontHeight(), row.s * (19.6f - 0.1f * (float) k), 1e-3);

        // One that no height fits returns, at a height of at least a pixel.
        widthFor (juce::roundToInt (15 * row.s));
        row.button.setName (juce::String::repeatedString ("W", 400));
        EXPECT_GE (fontHeight(), 1.0f);
        EXPECT_LT (fontHeight(), 1.0f + 0.1f * row.s + 1e-3);

        // A new layout starts from the design height again.
        widthFor (juce::roundToInt (90 * row.s));
        EXPECT_NEAR (fontHeight(), 19.6f * row.s, 1e-4);
    }
}
