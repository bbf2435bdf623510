#include "ControlProbes.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/PathPlacement.h>
#include <gui/widgets/VN2_ChButton.h>

using namespace control_probes;
using namespace VN2_Pictograms;

namespace
{
// A panel of the editor that holds buttons, so a test can disable their ancestor.
struct Panel : juce::Component
{
    explicit Panel (EditorRig& rig) { rig.hold (*this, { 100.0f, 60.0f, 400.0f, 300.0f }); }
};

// A point of the placed pictogram with ink all around it.
juce::Point<float> inkPoint (const VN2_Button& button)
{
    auto placed = button.pictogram;
    placed.applyTransform (button.pictogramTransform);
    return deepInside (placed, 0.5f);
}

// The pixel under the outline of the button at a point, drawn with and without the overlay.
struct OutlineProbe
{
    juce::Colour withOutline, without;
};

OutlineProbe probeOutline (VN2_Button& button, juce::Point<float> p)
{
    OutlineProbe probe;
    probe.withOutline = qf_test::renderInParent (button).at (p);
    button.outline.setVisible (false);
    probe.without = qf_test::renderInParent (button).at (p);
    button.outline.setVisible (true);
    return probe;
}
} // namespace

TEST (PillButton, OnAndOffSwapFaceInkAndOutline)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        EditorRig rig (scale);
        Panel panel (rig);
        VN2_Button button (engage, {});
        panel.addAndMakeVisible (button);
        button.setBounds (rig.scaled ({ 20.0f, 20.0f, 60.0f, 24.0f }));

        struct Case
        {
            bool on;
            juce::Colour face, ink, outline;
            float shading;
        };

        for (const auto& c : { Case { true, VN2_Colours::Main_color, VN2_Colours::Background, VN2_Colours::ButtonOnOutline, 1.0f },
                               Case { false, VN2_Colours::Background, VN2_Colours::Main_color, VN2_Colours::ButtonOffOutline, 0.1f } })
        {
            SCOPED_TRACE (juce::String (scale) + "x " + (c.on ? "on" : "off"));
            button.setToggleState (c.on, juce::dontSendNotification);
            // Four times the size, so the probed pixels lie wholly inside the thin strokes of the pictogram.
            const auto picture = qf_test::render (button, 4.0f);
            // The face between the pictogram and the right end, the ink inside the pictogram.
            const auto inkAt = inkPoint (button);
            EXPECT_TRUE (colourNear (picture.at ((float) button.getWidth() * 0.8f, (float) button.getHeight() * 0.5f), c.face, 3));
            EXPECT_TRUE (colourNear (picture.at (inkAt), c.ink, 3));
            EXPECT_NEAR (button.innerNeu->getAlpha(), c.shading, 0.005f);

            const auto probe = probeOutline (button, { (float) button.getWidth() * 0.5f, 0.3f * scale });
            EXPECT_EQ (button.outline.isEnabled(), c.on);
            EXPECT_TRUE (colourNear (probe.withOutline, over (probe.without, c.outline), 3));
        }
    }
}

TEST (PillButton, ADisabledAncestorHalvesOnlyTheAccentParts)
{
    EditorRig rig;
    Panel panel (rig);
    VN2_Button button (engage, {});
    panel.addAndMakeVisible (button);
    button.setBounds (20, 20, 60, 24);
    const auto faceAt = juce::Point<float> (48.0f, 12.0f);
    const auto inkAt = inkPoint (button);

    struct Case
    {
        bool on;
        juce::Colour face, ink;
        float shading;
    };

    panel.setEnabled (false);
    for (const auto& c : { Case { true, VN2_Colours::Main_color.withAlpha (0.5f), VN2_Colours::Background, 0.5f },
                           // The half-strength ink lies on the opaque face.
                           Case { false, VN2_Colours::Background, over (VN2_Colours::Background, VN2_Colours::Main_color, 0.5f), 0.05f } })
    {
        SCOPED_TRACE (c.on ? "on" : "off");
        button.setToggleState (c.on, juce::dontSendNotification);
        const auto picture = qf_test::render (button, 4.0f);
        EXPECT_TRUE (colourNear (picture.at (faceAt), c.face, 3));
        EXPECT_TRUE (colourNear (picture.at (inkAt), c.ink, 3));
        EXPECT_NEAR (button.innerNeu->getAlpha(), c.shading, 0.005f);

        const auto probe = probeOutline (button, { 30.0f, 0.3f });
        EXPECT_TRUE (colourNear (probe.withOutline, over (probe.without, VN2_Colours::ButtonOffOutline), 3));
    }
}

TEST (PillButton, TextLayoutAndPictogramWithAName)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        auto& text = rig.make<VN2_Button> ({ 100.0f, 60.0f, 60.0f, 24.0f }, none, "LINK");
        const auto m = juce::roundToInt (2.5f * scale);
        EXPECT_EQ (text.textArea, juce::Rectangle<int> (m, m, text.getWidth() - 2 * m, text.getHeight() - 2 * m));
        EXPECT_FLOAT_EQ (text.fontHeight, (float) (text.getHeight() - 2 * m) * 0.7f);

        // A pictogram button with a name draws both: the name from 15 x scale, on a 15 x scale line from 5 x scale.
        auto& both = rig.make<VN2_Button> ({ 100.0f, 100.0f, 90.0f, 26.0f }, engage, "ABC");
        both.setToggleState (true, juce::dontSendNotification);
        EXPECT_EQ (both.textArea, juce::Rectangle<int> (juce::roundToInt (15.0f * scale), juce::roundToInt (5.0f * scale),
                                                         both.getWidth() - juce::roundToInt (15.0f * scale),
                                                         juce::roundToInt (15.0f * scale)));
        const auto picture = qf_test::render (both);
        const auto isInk = [] (juce::Colour c) { return qf_test::coloursNear (c, VN2_Colours::Background, 40); };
        const auto pictogramArea = both.pictogram.getBounds().transformedBy (both.pictogramTransform);
        EXPECT_FALSE (picture.inkBounds (pictogramArea, isInk).isEmpty());
        const auto textInk = picture.inkBounds (both.textArea.toFloat().withTrimmedLeft (pictogramArea.getRight() - (float) both.textArea.getX()), isInk);
        EXPECT_FALSE (textInk.isEmpty());
        EXPECT_GE (textInk.getX(), 15.0f * scale);
    }
}

TEST (PillButton, ChannelButtonsAreHalfPillsAndMonoIsShapedAsR)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        const juce::Rectangle<float> bounds { 100.0f, 60.0f, 50.0f, 20.0f };
        auto& mono = rig.make<VN2_ChButton> (bounds, VN2_ChButton::MONO);
        auto& r = rig.make<VN2_ChButton> (bounds.translated (0.0f, 40.0f), VN2_ChButton::R);
        auto& l = rig.make<VN2_ChButton> (bounds.translated (0.0f, 80.0f), VN2_ChButton::L);
        EXPECT_EQ (mono.getName(), "MONO");

        const auto monoShape = mono.getComponentShape(), rShape = r.getComponentShape(), lShape = l.getComponentShape();
        const auto w = (float) mono.getWidth(), h = (float) mono.getHeight();
        for (float y = 0.25f; y < h; y += 0.5f)
            for (float x = 0.25f; x < w; x += 0.5f)
            {
                ASSERT_EQ (monoShape.contains (x, y), rShape.contains (x, y)) << x << ", " << y;
                // L mirrors R.
                ASSERT_EQ (lShape.contains (x, y), rShape.contains (w - x, y)) << x << ", " << y;
            }
        // Round at one end only.
        EXPECT_TRUE (rShape.contains (0.5f, 0.5f));
        EXPECT_FALSE (rShape.contains (w - 0.5f, 0.5f));

        EXPECT_EQ (mono.textArea.getX(), juce::roundToInt (11.0f * scale));
        EXPECT_EQ (mono.textArea.getWidth(), juce::roundToInt (w - 13.5f * scale));
        EXPECT_EQ (r.textArea.getX(), juce::roundToInt (2.5f * scale));
    }

    EXPECT_TRUE (VN2_ChButton (static_cast<VN2_ChButton::ChannelId> (7)).getComponentShape().isEmpty());
}

TEST (PillButton, WithoutAnEditorTheScaleAndThicknessAreOne)
{
    juce::Component parent;
    parent.setSize (200, 100);
    VN2_Button button (VN2_Pictograms::link, {});
    parent.addAndMakeVisible (button);
    button.setBounds (10, 10, 60, 24);

    EXPECT_FLOAT_EQ (button.scale, 1.0f);
    EXPECT_FLOAT_EQ (button.outlineThickness, 1.0f);
    EXPECT_EQ (button.innerNeu->blur, 2);
    EXPECT_EQ (button.innerNeu->distance, 3);
    EXPECT_EQ (button.shape.getBounds(), juce::Rectangle<float> (1.0f, 1.0f, 58.0f, 22.0f));
    // The shading and the outline joined the parent; a click toggles.
    EXPECT_EQ (button.innerNeu->getParentComponent(), &parent);
    EXPECT_EQ (button.outline.getParentComponent(), &parent);
    MouseDriver mouse (button);
    mouse.click (mouse.centre());
    EXPECT_TRUE (button.getToggleState());
}

TEST (Pictograms, EachFittedDrawingLiesInItsDesignBox)
{
    for (const auto name : { engage, info, midSide, VN2_Pictograms::link, oddColor, limiterCanvas, clipperCanvasThinPart })
    {
        SCOPED_TRACE ((int) name);
        const auto path = load (name);
        ASSERT_FALSE (path.isEmpty());
        EXPECT_TRUE (path.isUsingNonZeroWinding());

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto box = designBox (name);
            const juce::Rectangle<float> target ((box.getX() + 4.0f) * scale, (box.getY() + 4.0f) * scale, box.getWidth() * scale,
                                                 box.getHeight() * scale);
            const auto fitted = path.getBounds().transformedBy (PathPlacement::fitCentred (path.getBounds(), target));
            EXPECT_TRUE (target.expanded (0.01f).contains (fitted)) << fitted.toString() << " in " << target.toString();
            // It fills the box along one side at least.
            EXPECT_TRUE (std::abs (fitted.getWidth() - target.getWidth()) < 0.01f || std::abs (fitted.getHeight() - target.getHeight()) < 0.01f);
        }
    }

    EXPECT_TRUE (designBox (evenColor).isEmpty());
    EXPECT_FALSE (load (evenColor).isEmpty());
    EXPECT_TRUE (load (none).isEmpty());
    EXPECT_TRUE (load (static_cast<PictName> (9)).isEmpty());
}

TEST (Pictograms, CutOutsAndOverlapsFillAsDrawn)
{
    // The letter of "info" is cut out of its disc; where rings or links cross, the bands stay filled.
    const auto infoPath = infoPathData();
    EXPECT_TRUE (infoPath.contains (3.0f, 8.0f));
    EXPECT_FALSE (infoPath.contains (8.0f, 9.5f));
    EXPECT_FALSE (infoPath.contains (8.0f, 4.3f));

    const auto rings = midSidePathData();
    // The left ring's band at its right edge lies inside the right ring's disc.
    EXPECT_TRUE (rings.contains (7.4f, 7.64f));
    EXPECT_FALSE (rings.contains (4.0f, 7.64f));

    // The section buttons fit their drawings by these boxes (their strokes are drawn from the paths' bounds):
    // the axis and baseline of the harmonics, the limiter's line from its foot to the ceiling's end. Odd and even
    // harmonics differ only in which bars stand tall.
    EXPECT_EQ (oddColorPictogramPathData().getBounds(), juce::Rectangle<float> (11.0f, 10.0f, 200.0f, 100.0f));
    EXPECT_EQ (evenColorPictogramPathData().getBounds(), oddColorPictogramPathData().getBounds());
    const auto limiter = limiterCanvasPathData().getBounds();
    EXPECT_NEAR (limiter.getX(), 11.0f, 1.0e-4f);
    EXPECT_NEAR (limiter.getY(), 11.5f, 1.0e-4f);
    EXPECT_NEAR (limiter.getRight(), 108.895f, 1.0e-4f);
    EXPECT_NEAR (limiter.getBottom(), 67.908f, 1.0e-4f);
}
