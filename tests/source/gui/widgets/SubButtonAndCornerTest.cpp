#include "ControlProbes.h"

#include <EditorFixture.h>
#include <gui/look/Palettes.h>
#include <gui/widgets/VN2_ResizableCorner.h>
#include <gui/widgets/VN2_Button_hud.h>
#include <gui/widgets/VN2_Slider_big.h>
#include <gui/widgets/VN2_SubButton.h>

using namespace control_probes;

namespace
{
bool hasInkOf (const qf_test::Rendering& picture, juce::Colour colour)
{
    return ! picture.inkBounds (juce::Rectangle<float> (0.0f, 0.0f, 1000.0f, 1000.0f),
                                [colour] (juce::Colour c) { return qf_test::coloursNear (c, colour, 4); })
                 .isEmpty();
}
} // namespace

TEST (SubButton, OneOfTheReleaseSourcesIsOnAtATime)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        std::vector<VN2_SubButton*> buttons;
        float x = 100.0f;
        for (const auto* name : { "ms", "BPM", "HOST" })
        {
            auto& b = rig.make<VN2_SubButton> ({ x, 60.0f, 40.0f, 16.0f }, juce::String());
            b.setName (name);
            b.setRadioGroupId (2);
            buttons.push_back (&b);
            x += 50.0f;
        }

        EXPECT_FLOAT_EQ (buttons[0]->scale, scale);

        for (size_t chosen = 0; chosen < buttons.size(); ++chosen)
        {
            MouseDriver mouse (*buttons[chosen]);
            mouse.click (mouse.centre());

            for (size_t i = 0; i < buttons.size(); ++i)
            {
                SCOPED_TRACE (buttons[i]->getName());
                const bool on = i == chosen;
                EXPECT_EQ (buttons[i]->getToggleState(), on);
                const auto picture = qf_test::render (*buttons[i]);
                EXPECT_EQ (hasInkOf (picture, VN2_Colours::Main_color), on);
                EXPECT_EQ (hasInkOf (picture, VN2_Colours::Main_color_dark), ! on);
                // Left-aligned text.
                EXPECT_LT (picture.inkBounds (buttons[i]->getLocalBounds().toFloat(), juce::Colours::transparentBlack, 8).getX(), 2.0f * scale);
            }
        }

        rig.editor->setEnabled (false);
        for (auto* b : buttons)
            EXPECT_NEAR (b->getAlpha(), 0.25f, 0.005f);
        rig.editor->setEnabled (true);
        EXPECT_FLOAT_EQ (buttons[0]->getAlpha(), 1.0f);
    }
}

TEST (ResizableCorner, SitsInTheEditorsCornerAsARedTriangle)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        EditorRig rig (scale);
        auto& corner = rig.editor->resizeCorner;
        // Shown while the mouse is over the editor.
        rig.registry.setNonAutomatableParamValue (nullptr, ParamData::isMouseOverEditor, true);
        const auto n = juce::roundToInt (20.0f * scale);
        EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (rig.editor->getWidth() - n, rig.editor->getHeight() - n, n, n));
        EXPECT_TRUE (corner.isAlwaysOnTop());
        EXPECT_TRUE (corner.isVisible());

        const auto picture = qf_test::render (corner);
        EXPECT_EQ (picture.at ((float) n - 1.5f, (float) n - 1.5f), juce::Colours::red);
        EXPECT_EQ (picture.at (1.5f, 1.5f).getAlpha(), 0);
    }
}

TEST (ResizableCorner, APressClosesTheAnalyserSettingsAndBracketsTheResize)
{
    EditorRig rig;
    auto& corner = rig.editor->resizeCorner;
    GestureRecorder recorder (rig.registry, {}, { ParamData::fftSettingsWindowOpen });
    EditorParamLog resizing (*rig.editor, Varnel2AudioProcessorEditor::resizingParam);
    rig.registry.setNonAutomatableParamValue (nullptr, ParamData::fftSettingsWindowOpen, true);
    recorder.clear();

    MouseDriver mouse (corner);
    mouse.press ({ 10.0f, 10.0f });
    EXPECT_EQ (resizing.heard, (std::vector<bool> { true }));
    mouse.release ({ 10.0f, 10.0f });

    ASSERT_EQ (recorder.writesOf (ParamData::fftSettingsWindowOpen).size(), 1u);
    EXPECT_FALSE ((bool) rig.registry.getNonAutomatableParamValue (ParamData::fftSettingsWindowOpen));
    EXPECT_EQ (resizing.heard, (std::vector<bool> { true, false }));
    EXPECT_EQ (rig.editor->getWidth(), 985);
}

TEST (ResizableCorner, ADragResizesTheEditorWithinItsConstrainer)
{
    EditorRig rig;
    auto& corner = rig.editor->resizeCorner;
    struct Case
    {
        const char* drag;
        juce::Point<float> by;
        int minWidth, maxWidth;
    };

    for (const auto& c : { Case { "larger", { 197.0f, 109.0f }, 1100, 1250 }, Case { "far too large", { 4000.0f, 4000.0f }, 1970, 1970 },
                           Case { "far too small", { -4000.0f, -4000.0f }, 492, 492 } })
    {
        SCOPED_TRACE (c.drag);
        rig.setScale (1.0f);
        MouseDriver mouse (corner);
        mouse.press ({ 10.0f, 10.0f });
        mouse.drag (juce::Point<float> (10.0f, 10.0f) + c.by);
        mouse.release (juce::Point<float> (10.0f, 10.0f) + c.by);

        const auto w = rig.editor->getWidth(), h = rig.editor->getHeight();
        EXPECT_GE (w, c.minWidth);
        EXPECT_LE (w, c.maxWidth);
        EXPECT_NEAR ((double) w / (double) h, 985.0 / 545.0, 0.01);
        // The editor's layout followed: the corner sits in the new corner at the new scale.
        const auto n = juce::roundToInt (20.0f * (float) w / 985.0f);
        EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (w - n, h - n, n, n));
    }
}

TEST (ResizableCorner, OutsideAnEditorItStillClosesTheSettingsAndResizes)
{
    EditorRig rig;
    GestureRecorder recorder (rig.registry, {}, { ParamData::fftSettingsWindowOpen });
    EditorParamLog resizing (*rig.editor, Varnel2AudioProcessorEditor::resizingParam);

    juce::Component window;
    window.setSize (300, 200);
    juce::ComponentBoundsConstrainer limits;
    limits.setSizeLimits (100, 100, 400, 400);
    VN2_ResizableCorner corner (&window, &limits, rig.registry);
    window.addAndMakeVisible (corner);
    corner.setBounds (280, 180, 20, 20);

    MouseDriver mouse (corner);
    mouse.press ({ 10.0f, 10.0f });
    mouse.drag ({ 510.0f, 60.0f });
    mouse.release ({ 510.0f, 60.0f });

    EXPECT_EQ (recorder.writesOf (ParamData::fftSettingsWindowOpen).size(), 1u);
    EXPECT_TRUE (resizing.heard.empty());
    EXPECT_EQ (window.getWidth(), 400);
    EXPECT_EQ (window.getHeight(), 250);
}

TEST (DimmedControls, JoiningAPanelThatIsAlreadyDisabledDims)
{
    // The framework sends no enablement change to a control added to a disabled panel.
    EditorRig rig;
    juce::Component panel;
    rig.hold (panel, { 100.0f, 60.0f, 300.0f, 200.0f });
    panel.setEnabled (false);

    VN2_SubButton sub ("ms");
    VN2_Button_hud hud (VN2_Pictograms::none, VN2_Button_hud::chamferTopLeft);
    VN2_Slider_big slider ("DRIVE");

    for (juce::Component* c : std::initializer_list<juce::Component*> { &sub, &hud, &slider })
        panel.addAndMakeVisible (*c);

    EXPECT_NEAR (sub.getAlpha(), 0.25f, 0.005f);
    EXPECT_NEAR (hud.getAlpha(), 0.25f, 0.005f);
    EXPECT_NEAR (hud.outerNeu->getAlpha(), 0.25f, 0.005f);
    EXPECT_EQ (slider.valueLabel.findColour (juce::Label::textColourId).getAlpha(), 64);

    for (juce::Component* c : std::initializer_list<juce::Component*> { &sub, &hud, &slider })
        panel.removeChildComponent (c);
}
