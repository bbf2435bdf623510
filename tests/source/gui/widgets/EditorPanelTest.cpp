#include <EditorFixture.h>
#include <GuiTestKit.h>

#include <gui/look/Palettes.h>
#include <gui/widgets/VN2_CanvasButton.h>
#include <gui/widgets/VN2_Component.h>

namespace
{
// An editor that keeps only its first n layout values, as an older or smaller editor would.
class ShortEditor : public Varnel2AudioProcessorEditor
{
public:
    using Varnel2AudioProcessorEditor::Varnel2AudioProcessorEditor;
    void keepOnly (size_t n) { editorParams.resize (n); }
};

juce::Path rounded (int width, int height, float radius)
{
    juce::Path p;
    p.addRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), radius);
    return p;
}

// The overlay drawn into a picture with room around it: ink outside its bounds would show there.
qf_test::Rendering paintedWithMargin (VN2_OutlineComponent& overlay, int margin)
{
    juce::Image image (juce::Image::ARGB, overlay.getWidth() + 2 * margin, overlay.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    g.setOrigin (margin, margin);
    overlay.paint (g);
    return { image, 1.0f, { -margin, -margin } };
}

struct Scaled
{
    const char* name;
    float uiScale; // < 0: no editor; 0: an editor holding only its first param
    float radius, thickness;
    int blur, distance;
};

const std::vector<Scaled> scaleCases {
    { "no editor", -1.0f, 10.0f, 1.0f, 12, 6 },
    { "UI scale 0.5", 0.5f, 5.0f, 0.5f, 6, 3 },
    { "UI scale 1", 1.0f, 10.0f, 1.0f, 12, 6 },
    { "UI scale 1.25", 1.25f, 12.5f, 1.25f, 15, 8 }, // 7.5 rounds to the even 8
    { "editor with too few params", 0.0f, 0.0f, 0.0f, 0, 0 },
};

// Builds the parent a case asks for and lays the control out in it.
class ScaleStage
{
public:
    explicit ScaleStage (const Scaled& c)
    {
        if (c.uiScale < 0.0f)
        {
            plain.setBounds (0, 0, 600, 400);
            parent = &plain;
        }
        else if (c.uiScale == 0.0f)
        {
            shortEditor = std::make_unique<ShortEditor> (*rig.instance, rig.registry);
            shortEditor->keepOnly (1);
            shortEditor->setSize (985, 545);
            parent = shortEditor.get();
        }
        else
        {
            // The values an editor of that width writes, exactly.
            using E = Varnel2AudioProcessorEditor;
            rig.editor->setEditorParamValue (nullptr, E::uiScaleParam, (double) c.uiScale);
            rig.editor->setEditorParamValue (nullptr, E::cornerRadiusParam, 10.0 * c.uiScale);
            rig.editor->setEditorParamValue (nullptr, E::outlineThicknessParam, (double) c.uiScale);
            parent = rig.editor;
        }
    }

    template <typename Control>
    void place (Control& control, juce::Rectangle<int> bounds)
    {
        parent->addAndMakeVisible (control);
        control.setBounds (bounds);
    }

    EditorRig rig;
    std::unique_ptr<ShortEditor> shortEditor;
    juce::Component plain;
    juce::Component* parent = nullptr;
};

template <typename Control, typename Siblings>
void expectScaled (const Scaled& c, Control& control, const VN2_OutlineComponent& outline, Siblings siblings)
{
    EXPECT_FLOAT_EQ (control.scale, c.uiScale < 0.0f ? 1.0f : c.uiScale);
    EXPECT_EQ (control.getComponentShape(), rounded (control.getWidth(), control.getHeight(), c.radius));
    EXPECT_FLOAT_EQ (outline.thickness, c.thickness);
    for (auto* sibling : siblings)
    {
        EXPECT_EQ (sibling->blur, c.blur);
        EXPECT_EQ (sibling->distance, c.distance);
        EXPECT_EQ (sibling->spread, 0);
    }
}
} // namespace

TEST (EditorPanel, CornerShadingAndOutlineFollowTheEditorsLayoutValues)
{
    for (const auto& c : scaleCases)
    {
        SCOPED_TRACE (c.name);
        ScaleStage stage (c);
        {
            VN2_Component panel ("panel");
            stage.place (panel, { 40, 30, 200, 120 });
            expectScaled (c, panel, panel.outline, std::array { panel.outerNeu.get() });
            stage.parent->removeChildComponent (&panel);
        }
        {
            VN2_CanvasButton button ("canvas");
            stage.place (button, { 40, 30, 200, 120 });
            expectScaled (c, button, button.outline, std::array { button.outerNeu.get(), button.innerNeu.get() });
        }
    }
}

TEST (EditorPanel, OutlineStaysInsideThePanelForEveryThickness)
{
    EditorRig rig;
    VN2_Component panel ("panel");
    rig.hold (panel, { 40, 30, 200, 120 });

    for (int t = 1; t <= 4; ++t)
    {
        SCOPED_TRACE (t);
        rig.editor->setEditorParamValue (nullptr, Varnel2AudioProcessorEditor::outlineThicknessParam, (double) t);
        panel.setBounds (40, 30, 200 + t, 120); // a new size: the overlay builds its outline again
        ASSERT_EQ (panel.outline.getBounds(), panel.getBounds());

        const auto picture = paintedWithMargin (panel.outline, 10);
        const auto inside = panel.outline.getLocalBounds().toFloat();
        EXPECT_EQ (picture.inkBounds (inside.expanded (10.0f), [] (juce::Colour p) { return p.getAlpha() > 0; }), inside);
        EXPECT_GT (picture.at (inside.getCentreX(), (float) t - 0.5f).getAlpha(), 0) << "as thick as asked";
        EXPECT_EQ (picture.at (inside.getCentreX(), (float) t + 0.5f).getAlpha(), 0);
    }
}

TEST (EditorPanel, AnEmptyOrFlatShapeGetsNoOutline)
{
    juce::Component parent, followed;
    parent.setBounds (0, 0, 100, 100);
    juce::Path shape;
    VN2_OutlineComponent overlay (followed, [&shape] { return shape; });
    parent.addAndMakeVisible (followed);
    parent.addAndMakeVisible (overlay);

    for (auto line : { juce::Line<float> (0, 10, 50, 10), juce::Line<float> (10, 0, 10, 50) })
    {
        shape.clear();
        shape.startNewSubPath (line.getStart());
        shape.lineTo (line.getEnd());
        followed.setBounds (0, 0, 60 + (int) line.getEndX(), 60);
        EXPECT_TRUE (overlay.outlinePath.isEmpty());
    }

    shape.clear();
    followed.setBounds (0, 0, 40, 40);
    EXPECT_TRUE (overlay.outlinePath.isEmpty());

    shape.addRectangle (0, 0, 40, 40);
    followed.setBounds (0, 0, 41, 40);
    EXPECT_FALSE (overlay.outlinePath.isEmpty());
    EXPECT_TRUE (overlay.outlinePath.getBounds().isFinite());
}

TEST (EditorPanel, OutlineColourFollowsEnablementAndVisibilityFollowsThePanel)
{
    juce::Component parent;
    parent.setBounds (0, 0, 400, 300);
    VN2_Component panel ("panel");
    parent.addAndMakeVisible (panel);
    panel.setBounds (50, 40, 200, 120);

    auto colourOfTopEdge = [&panel] { return paintedWithMargin (panel.outline, 0).at (100.0f, 0.5f); };
    EXPECT_TRUE (colourNear (colourOfTopEdge(), VN2_Colours::DarkOutlineColour, 3)) << "never enabled";
    panel.outline.setEnabled (true);
    EXPECT_TRUE (colourNear (colourOfTopEdge(), VN2_Colours::LightOutlineColour, 3));
    parent.setEnabled (false);
    EXPECT_TRUE (colourNear (colourOfTopEdge(), VN2_Colours::DarkOutlineColour, 3)) << "a disabled ancestor";

    EXPECT_EQ (panel.outline.getParentComponent(), &parent);
    EXPECT_GT (parent.getIndexOfChildComponent (&panel.outline), parent.getIndexOfChildComponent (&panel));
    bool self = true, children = true;
    panel.outline.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);

    EXPECT_TRUE (panel.outline.isVisible() && panel.outerNeu->isVisible());
    panel.setVisible (false);
    EXPECT_FALSE (panel.outline.isVisible() || panel.outerNeu->isVisible());
    panel.setVisible (true);
    EXPECT_TRUE (panel.outline.isVisible() && panel.outerNeu->isVisible());
}

TEST (CanvasButton, OffShowsTheRaisedShadingOnAddsThePressedOneAndLightsTheOutline)
{
    EditorRig rig;
    VN2_CanvasButton button ("section");
    rig.hold (button, { 100, 100, 240, 160 });
    const auto area = button.getBounds().toFloat();

    auto render = [&rig, &area]
    {
        // Drawing the editor is what selects the shading: the button chooses it as it paints.
        return qf_test::Rendering { rig.editor->createComponentSnapshot (area.expanded (30.0f).toNearestInt()), 1.0f,
                                    area.expanded (30.0f).toNearestInt().getPosition() };
    };
    auto outlineColour = [&button] { return paintedWithMargin (button.outline, 0).at (120.0f, 0.5f); };

    const auto off = render();
    EXPECT_TRUE (button.outerNeu->isVisible());
    EXPECT_FALSE (button.innerNeu->isVisible());
    EXPECT_TRUE (colourNear (outlineColour(), VN2_Colours::DarkOutlineColour, 3));

    MouseDriver mouse (button);
    mouse.click (mouse.centre());
    ASSERT_TRUE (button.getToggleState());
    const auto on = render();
    EXPECT_TRUE (button.outerNeu->isVisible());
    EXPECT_TRUE (button.innerNeu->isVisible());
    EXPECT_TRUE (colourNear (outlineColour(), VN2_Colours::LightOutlineColour, 3));

    // The pressed rim darkens the inside along the top; off, the inside shows the editor unchanged.
    const juce::Point<float> rim (area.getCentreX(), area.getY() + 4.0f);
    EXPECT_LT (on.at (rim).getBrightness(), off.at (rim).getBrightness());

    mouse.click (mouse.centre());
    render();
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (button.innerNeu->isVisible());
    EXPECT_TRUE (colourNear (outlineColour(), VN2_Colours::DarkOutlineColour, 3));

    mouse.click (mouse.centre());
    ASSERT_TRUE (button.getToggleState());
    rig.editor->setEnabled (false);
    render();
    EXPECT_TRUE (colourNear (outlineColour(), VN2_Colours::DarkOutlineColour, 3)) << "on, under a disabled editor";
    rig.editor->setEnabled (true);
}

TEST (CanvasButton, HoverWritesTheHintAndAClickWritesNothingElse)
{
    EditorRig rig;
    VN2_CanvasButton button ("section");
    rig.hold (button, { 100, 100, 240, 160 });
    button.setHintParamId (rig.registry, 52, 45);

    RecordingListener log;
    for (int id = 0; id < 109; ++id)
        rig.registry.addNonAutomatableParamListener (&log, id, QfParamsManager::noInitialCallback);

    MouseDriver mouse (button);
    mouse.enter (mouse.centre());
    mouse.click (mouse.centre());
    mouse.exit (mouse.centre());

    // The editor's hint bar answers each id with a text in NA 50: that is the bar's doing, not the button's.
    std::vector<std::pair<int, juce::var>> written;
    for (const auto& setting : log.settings)
        if (setting.first != ParamData::hintDescription)
            written.push_back (setting);

    ASSERT_EQ (written.size(), 2u);
    EXPECT_EQ (written[0], (std::pair<int, juce::var> (52, 45)));
    EXPECT_EQ (written[1], (std::pair<int, juce::var> (52, -1)));
    EXPECT_TRUE (button.getToggleState());

    for (int id = 0; id < 109; ++id)
        rig.registry.removeNonAutomatableParamListener (&log, id);
}

TEST (EditorPanel, PanelHoverWritesItsHint)
{
    EditorRig rig;
    VN2_Component panel ("panel");
    rig.hold (panel, { 40, 30, 200, 120 });
    panel.setHintParamId (rig.registry, 51, 27);

    MouseDriver mouse (panel);
    mouse.enter (mouse.centre());
    EXPECT_EQ ((int) rig.registry.getNonAutomatableParamValue (51), 27);
    mouse.exit (mouse.centre());
    EXPECT_EQ ((int) rig.registry.getNonAutomatableParamValue (51), -1);
}
