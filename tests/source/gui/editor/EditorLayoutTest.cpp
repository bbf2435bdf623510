#include <EditorFixture.h>
#include <GuiTestKit.h>

#include <gui/widgets/EditorLayout.h>

using namespace ParamData;

namespace
{
// A child that records what its own layout reads.
struct LayoutProbe : juce::Component
{
    void resized() override { seen.push_back (EditorLayout::of (*this)); }
    std::vector<EditorLayout> seen;
};
} // namespace

TEST (EditorLayout, TheEditorAddsItsFiveParamsAndNamesTheScale)
{
    EditorRig rig;
    auto& editor = *rig.editor;

    ASSERT_EQ (editor.getNumEditorParams(), 5);
    EXPECT_EQ (editor.scaleParamIndex, 1);
    EXPECT_TRUE (editor.getEditorParamValue (0).isBool());
    EXPECT_FALSE ((bool) editor.getEditorParamValue (0));
    EXPECT_TRUE (editor.getEditorParamValue (1).isDouble());
    EXPECT_TRUE (editor.getEditorParamValue (4).isInt());

    // The editor draws with its own look; the font policy is the default while it is open.
    EXPECT_NE (dynamic_cast<QfLookAndFeel*> (&editor.getLookAndFeel()), nullptr);
    EXPECT_NE (dynamic_cast<QfLookAndFeel*> (&editor.menuBar.getLookAndFeel()), nullptr);
    EXPECT_NE (QfFontPolicy::getInstalled(), nullptr);
}

TEST (EditorLayout, ChildrenReadTheNewSizeWhenTheyAreLaidOut)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    auto& probe = rig.make<LayoutProbe> ({ 10, 10, 50, 20 });

    // What the editor's writes find when they arrive: the menu bar, a child, not yet laid out anew.
    struct WriteWatcher : QfParamsManager::NonAutomatableParamListener
    {
        Varnel2AudioProcessorEditor& editor;
        LayoutProbe& probe;
        explicit WriteWatcher (Varnel2AudioProcessorEditor& e, LayoutProbe& p) : editor (e), probe (p) {}
        void nonAutomatableParamValueChanged (int, juce::var value) override
        {
            scaleWritten = (double) value;
            menuBarWidthThen = editor.menuBar.getWidth();
            layoutThen = EditorLayout::of (probe);
        }
        double scaleWritten = 0.0;
        int menuBarWidthThen = -1;
        EditorLayout layoutThen;
    } watcher (editor, probe);
    rig.registry.addNonAutomatableParamListener (&watcher, editorSize, QfParamsManager::noInitialCallback);

    editor.setSize (1970, 1090);

    EXPECT_DOUBLE_EQ (watcher.scaleWritten, 2.0);
    EXPECT_EQ (watcher.menuBarWidthThen, 985);
    EXPECT_FLOAT_EQ (watcher.layoutThen.uiScale, 2.0f);
    EXPECT_FLOAT_EQ (watcher.layoutThen.cornerRadius, 20.0f);
    EXPECT_FLOAT_EQ (watcher.layoutThen.outlineThickness, 2.0f);
    EXPECT_EQ (editor.menuBar.getWidth(), 1970);

    probe.setBounds (rig.scaled ({ 10, 10, 50, 20 }).withWidth (101));
    ASSERT_FALSE (probe.seen.empty());
    EXPECT_FLOAT_EQ (probe.seen.back().uiScale, 2.0f);
    EXPECT_FLOAT_EQ (probe.seen.back().cornerRadius, 20.0f);
    EXPECT_FLOAT_EQ (probe.seen.back().outlineThickness, 2.0f);
    EXPECT_DOUBLE_EQ ((double) rig.registry.getNonAutomatableParamValue (editorSize), 2.0);

    rig.registry.removeNonAutomatableParamListener (&watcher, editorSize);
}

TEST (EditorLayout, OutsideAnEditorTheDefaultsHold)
{
    juce::Component parent;
    LayoutProbe probe;
    parent.addAndMakeVisible (probe);

    EXPECT_EQ (EditorLayout::findEditor (probe), nullptr);
    const auto layout = EditorLayout::of (probe);
    EXPECT_FLOAT_EQ (layout.uiScale, 1.0f);
    EXPECT_FLOAT_EQ (layout.cornerRadius, 10.0f);
    EXPECT_FLOAT_EQ (layout.outlineThickness, 1.0f);
}

TEST (EditorLayout, AWidgetFindsTheNearestEditorThroughAnyDepth)
{
    EditorRig rig (1.5f);
    juce::Component panel, inner;
    LayoutProbe probe;
    panel.addAndMakeVisible (inner);
    inner.addAndMakeVisible (probe);
    rig.hold (panel, { 0, 0, 100, 100 });

    // The width is a whole number of pixels: the scale is what that width gives.
    const auto scale = (float) rig.editor->getWidth() / 985.0f;
    EXPECT_EQ (EditorLayout::findEditor (probe), rig.editor);
    EXPECT_FLOAT_EQ (EditorLayout::of (probe).uiScale, scale);
    EXPECT_NEAR (EditorLayout::of (probe).cornerRadius, 10.0f * scale, 1.0e-5f);

    // The editor itself is not its own ancestor.
    EXPECT_EQ (EditorLayout::findEditor (*rig.editor), nullptr);
}
