#include "ControlProbes.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/pages/VN2_FftSettingsComponent.h>
#include <gui/widgets/PathPlacement.h>

using namespace control_probes;
using namespace VN2_Pictograms;

TEST (HudButton, ShapeVariantsHaveTheirChamfers)
{
    using P = juce::Point<float>;
    struct Case
    {
        VN2_Button_hud::ShapeVariant variant;
        std::vector<P> corners;
    };

    const std::vector<Case> cases {
        { VN2_Button_hud::chamferTopLeftBottomRight, { P (10, 0), P (60, 0), P (60, 10), P (50, 20), P (0, 20), P (0, 10) } },
        { VN2_Button_hud::chamferBottomRight, { P (0, 0), P (60, 0), P (60, 10), P (50, 20), P (0, 20) } },
        { VN2_Button_hud::chamferTopLeft, { P (10, 0), P (60, 0), P (60, 20), P (0, 20), P (0, 10) } },
        { static_cast<VN2_Button_hud::ShapeVariant> (3), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.variant);
        VN2_Button_hud button (none, c.variant);
        button.setBounds (0, 0, 60, 20);
        EXPECT_EQ (corners (button.getComponentShape()), c.corners);
    }
}

TEST (HudButton, OffOnAndDisabledLooks)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        auto& button = rig.make<VN2_Button_hud> ({ 100.0f, 60.0f, 80.0f, 24.0f }, none, VN2_Button_hud::chamferTopLeftBottomRight);
        const auto faceAt = juce::Point<float> (40.0f * scale, 12.0f * scale);
        // The 2x images' stroke runs along the top edge; probed in a picture at twice the size, pixel for pixel.
        const auto strokeAt = juce::Point<float> (40.0f * scale, scale - 0.25f);

        auto picture = qf_test::render (button, 2.0f);
        EXPECT_TRUE (colourNear (picture.at (faceAt), VN2_Colours::ButtonHudBkg, 3));
        EXPECT_TRUE (colourNear (picture.at (strokeAt), VN2_Colours::Main_color, 3));
        EXPECT_FALSE (button.outerNeu->isVisible());

        MouseDriver mouse (button);
        mouse.click (mouse.centre());
        ASSERT_TRUE (button.getToggleState());
        picture = qf_test::render (button, 2.0f);
        EXPECT_TRUE (colourNear (picture.at (faceAt), VN2_Colours::Main_color.withAlpha ((juce::uint8) 0x73), 3));
        EXPECT_TRUE (colourNear (picture.at (strokeAt), VN2_Colours::Main_color, 3));
        EXPECT_TRUE (button.outerNeu->isVisible());
        EXPECT_EQ (button.outerNeu->blur, juce::roundToInt (10.0f * scale));
        EXPECT_EQ (button.outerNeu->distance, 0);

        // Disabled through an ancestor: button and glow at a quarter, drawn over the editor's background.
        rig.editor->setEnabled (false);
        // Component alpha is kept in eight bits.
        EXPECT_NEAR (button.getAlpha(), 0.25f, 0.005f);
        EXPECT_NEAR (button.outerNeu->getAlpha(), 0.25f, 0.005f);
        mouse.click (mouse.centre());
        EXPECT_TRUE (button.getToggleState());
        button.setToggleState (false, juce::dontSendNotification);
        const auto inEditor = qf_test::renderInParent (button, 1.0f);
        EXPECT_TRUE (colourNear (inEditor.at (faceAt), over (VN2_Colours::Background, VN2_Colours::ButtonHudBkg, 0.25f), 3));

        rig.editor->setEnabled (true);
        EXPECT_FLOAT_EQ (button.getAlpha(), 1.0f);
    }
}

TEST (HudButton, PictogramIsCentredWithoutANameAndInItsPlaceWithOne)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        const auto s2 = 2.0f * scale;
        const auto box = designBox (engage);

        auto& bare = rig.make<VN2_Button_hud> ({ 100.0f, 60.0f, 60.0f, 30.0f }, engage, VN2_Button_hud::chamferTopLeftBottomRight);
        auto placed = bare.pictogram->getBounds().transformedBy (bare.pictogramTransform);
        EXPECT_NEAR (placed.getCentreX(), (float) bare.getWidth(), 0.01f);
        EXPECT_NEAR (placed.getCentreY(), (float) bare.getHeight(), 0.01f);
        const auto ink = qf_test::render (bare).inkBounds (bare.getLocalBounds().toFloat().reduced (3.0f * scale), VN2_Colours::ButtonHudBkg);
        EXPECT_NEAR (ink.getCentreX(), (float) bare.getWidth() / 2.0f, 1.0f);
        EXPECT_NEAR (ink.getCentreY(), (float) bare.getHeight() / 2.0f, 1.0f);

        // A name is set after construction, before the first layout.
        auto named = std::make_unique<VN2_Button_hud> (engage, VN2_Button_hud::chamferTopLeftBottomRight);
        named->setName ("COLOR");
        rig.hold (*named, { 100.0f, 120.0f, 90.0f, 24.0f });
        placed = named->pictogram->getBounds().transformedBy (named->pictogramTransform);
        const juce::Rectangle<float> target ((box.getX() + 4.0f) * s2, (box.getY() + 4.0f) * s2, box.getWidth() * s2, box.getHeight() * s2);
        EXPECT_TRUE (target.expanded (0.01f).contains (placed));
        EXPECT_EQ (named->textArea.getX(), juce::roundToInt (15.0f * s2));

        named->setToggleState (true, juce::dontSendNotification);
        const auto picture = qf_test::render (*named);
        const auto label = picture.inkBounds ({ 20.0f * scale, 3.0f * scale, 65.0f * scale, 18.0f * scale },
                                              [] (juce::Colour c) { return qf_test::coloursNear (c, VN2_Colours::Main_color, 10); });
        EXPECT_FALSE (label.isEmpty());
        EXPECT_GE (label.getX(), 15.0f * scale);
    }
}

TEST (HudButton, AResizeBurstTakesOneSnapshotAndRendersOnceAfterIt)
{
    EditorRig rig;
    auto& button = rig.make<VN2_Button_hud> ({ 100.0f, 60.0f, 60.0f, 20.0f }, VN2_Pictograms::link, VN2_Button_hud::chamferBottomRight);
    EXPECT_EQ (button.renderCount, 1);
    EXPECT_EQ (button.offImage.getWidth(), 120);

    for (const auto width : { 64, 68, 72 })
    {
        button.setSize (width, 20);
        EXPECT_TRUE (button.isTimerRunning());
    }

    EXPECT_EQ (button.snapshotCount, 1);
    EXPECT_EQ (button.renderCount, 1);
    // Taken at the first new size: the old picture at the top left of the new area, stretched from then on.
    EXPECT_EQ (button.resizeSnapshot.getWidth(), 64);

    ASSERT_TRUE (stepTimer (button));
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (button.renderCount, 2);
    EXPECT_EQ (button.offImage.getWidth(), 144);
    EXPECT_EQ (button.onImage.getWidth(), 144);
}

TEST (HudButton, ButtonsOfTheAnalyserSettingsFollowTheEditorSize)
{
    EditorRig rig (2.0f);
    struct Case
    {
        const char* where;
        double editorSize;
        float expected;
    };

    // The editor takes a stored size and publishes the scale of the whole pixels it ends up with.
    for (const auto& c : { Case { "settings panel at 1.5", 1.5, 1478.0f / 985.0f }, Case { "settings panel at 0.75", 0.75, 739.0f / 985.0f } })
    {
        SCOPED_TRACE (c.where);
        rig.registry.setNonAutomatableParamValue (nullptr, ParamData::editorSize, c.editorSize);
        VN2_FftSettingsComponent panel (rig.registry);
        panel.setSize (300, 200);

        for (auto* button : { panel.onOffButton.get(), panel.freezeButton.get() })
        {
            EXPECT_FLOAT_EQ (button->scale, c.expected);
            EXPECT_FLOAT_EQ (button->outlineThickness, c.expected);
            EXPECT_EQ (button->pictName, engage);
            EXPECT_EQ (button->shapeVariant, VN2_Button_hud::chamferTopLeftBottomRight);
            EXPECT_EQ (button->getHeight(), button == panel.onOffButton.get() ? (int) (53.4f * c.expected) : (int) (25.0f * c.expected));
            // A switch: a click toggles it.
            const auto before = button->getToggleState();
            MouseDriver mouse (*button);
            mouse.click (mouse.centre());
            EXPECT_NE (button->getToggleState(), before);
        }
    }

    // Inside the editor but not the panel, the analyser's button ignores the editor params.
    auto& stray = rig.make<VN2_Fft_Button_hud> ({ 100.0f, 60.0f, 60.0f, 20.0f }, engage, VN2_Button_hud::chamferTopLeftBottomRight);
    EXPECT_FLOAT_EQ (stray.scale, 1.0f);
    auto& editorHud = rig.make<VN2_Button_hud> ({ 100.0f, 90.0f, 60.0f, 20.0f }, engage, VN2_Button_hud::chamferTopLeftBottomRight);
    EXPECT_FLOAT_EQ (editorHud.scale, 739.0f / 985.0f);
}

TEST (HudButton, RadioGroupsAsTheOwnerSetsThem)
{
    EditorRig rig;
    auto& mid = rig.make<VN2_Button_hud> ({ 100.0f, 60.0f, 60.0f, 20.0f }, none, VN2_Button_hud::chamferTopLeft);
    auto& side = rig.make<VN2_Button_hud> ({ 170.0f, 60.0f, 60.0f, 20.0f }, none, VN2_Button_hud::chamferBottomRight);
    mid.setRadioGroupId (5);
    side.setRadioGroupId (5);

    MouseDriver (mid).click ({ 30.0f, 10.0f });
    EXPECT_TRUE (mid.getToggleState());
    MouseDriver (side).click ({ 30.0f, 10.0f });
    EXPECT_TRUE (side.getToggleState());
    EXPECT_FALSE (mid.getToggleState());
}
