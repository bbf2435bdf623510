#include <GuiTestKit.h>

#include <qf_gui/include_qf_gui.h>

#include <optional>

namespace
{
constexpr int hintId = 2; // the registry's text value

// An editor with the plug-in's first two editor params: resizing in progress, then the UI scale.
struct ScaledEditor : QfPluginEditor
{
    ScaledEditor (juce::AudioProcessor& processor, double uiScale, int scaleIndex) : QfPluginEditor (processor)
    {
        addEditorParam (false);
        addEditorParam (uiScale);
        scaleParamIndex = scaleIndex;
        setSize (985, 600);
    }
};
} // namespace

TEST (HintBar, FontFollowsTheEditorsUiScale)
{
    struct Case
    {
        const char* name;
        double scale;
        int scaleIndex;
        float expected;
    };

    const Case cases[] = {
        { "scale 1.5", 1.5, 1, 21.0f },
        { "scale 0.5", 0.5, 1, 7.0f },
        { "index not published yet", 2.0, -1, 14.0f },
        { "index beyond the table", 2.0, 5, 0.1f },
    };

    TestRegistryInstance instance;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScaledEditor editor (instance, c.scale, c.scaleIndex);
        juce::Component page; // the bar finds the editor above its parent too
        editor.addAndMakeVisible (page);
        qf_hint_bar bar (instance.registry(), hintId);
        page.addAndMakeVisible (bar);
        bar.setBounds (0, 0, 900, 30);

        EXPECT_FLOAT_EQ (bar.getTextArea().baseFont.getHeight(), c.expected);
        EXPECT_FLOAT_EQ (bar.getTextArea().fonts[1].getHeight(), c.expected) << "the pair fonts are rebuilt";
    }

    qf_hint_bar alone (instance.registry(), hintId);
    alone.setBounds (0, 0, 900, 30);
    EXPECT_FLOAT_EQ (alone.getTextArea().baseFont.getHeight(), 14.0f);
}

TEST (HintBar, ShowsTheWatchedValueAtOnceWithItsMarkup)
{
    TestRegistryInstance instance;
    auto& registry = instance.registry();
    qf_hint_bar bar (registry, hintId);
    bar.setBounds (0, 0, 900, 30);
    auto& text = bar.getTextArea();

    EXPECT_EQ (text.editor.getText(), "text") << "the current value at construction";

    registry.setNonAutomatableParamValue (nullptr, hintId, "<b>Input gain</b> sets the level");
    EXPECT_EQ (text.editor.getText(), "<b>Input gain</b> sets the level");
    const auto titleWidth = text.editor.getTextBounds ({ 3, 13 }).getBounds().getWidth();
    EXPECT_NEAR ((float) titleWidth, text.fonts[1].getStringWidthFloat ("Input gain"), 2.0f);
    EXPECT_GT (text.fonts[1].getStringWidthFloat ("Input gain"), text.fonts[0].getStringWidthFloat ("Input gain"));

    registry.setNonAutomatableParamValue (nullptr, hintId, 42);
    EXPECT_EQ (text.editor.getText(), "42");

    registry.setNonAutomatableParamValue (nullptr, hintId, juce::String());
    EXPECT_EQ (text.editor.getText(), "");

    // Other ids are not the bar's.
    bar.nonAutomatableParamValueChanged (hintId + 1, "other");
    EXPECT_EQ (text.editor.getText(), "");
}

TEST (HintBar, WhiteTextOnBlack)
{
    TestRegistryInstance instance;
    instance.registry().setNonAutomatableParamValue (nullptr, hintId, "IIIIIIII");
    qf_hint_bar bar (instance.registry(), hintId);
    bar.setBounds (0, 0, 300, 30);

    const auto picture = qf_test::render (bar, 2.0f);
    EXPECT_EQ (picture.at (290, 15), juce::Colours::black);
    const auto ink = picture.inkBounds ({ 0, 0, 300, 30 }, juce::Colours::black, 100);
    EXPECT_FALSE (ink.isEmpty());
    EXPECT_LT (ink.getX(), 10.0f) << "left-justified";
    EXPECT_NEAR (ink.getCentreY(), 15.0f, 3.0f) << "vertically centred";
}

TEST (HintBar, NeverTakesAClick)
{
    TestRegistryInstance instance;
    juce::Component parent;
    parent.setSize (400, 100);
    parent.setVisible (true);
    qf_hint_bar bar (instance.registry(), hintId);
    parent.addAndMakeVisible (bar);
    bar.setBounds (0, 60, 400, 40);

    EXPECT_EQ (parent.getComponentAt (200, 80), &parent);
    EXPECT_EQ (parent.getComponentAt (5, 62), &parent);
}

TEST (HintBar, DestructionTakesTheBarOffItsValueAndLeavesTheRestAsItWas)
{
    TestRegistryInstance instance;
    auto& registry = instance.registry();
    RecordingListener neighbour; // another reader of the same value, registered before the bar
    registry.addNonAutomatableParamListener (&neighbour, hintId, QfParamsManager::noInitialCallback);

    // Built in storage that outlives it, so the registry can be asked about that address afterwards.
    std::optional<qf_hint_bar> bar;
    bar.emplace (registry, hintId);
    const QfParamsManager::NonAutomatableParamListener* const asListener = &*bar;
    ASSERT_TRUE (registry.isNonAutomatableParamListener (asListener, hintId));
    registry.setNonAutomatableParamValue (nullptr, hintId, "shown at the end");

    bar.reset();

    EXPECT_FALSE (registry.isNonAutomatableParamListener (asListener, hintId));
    EXPECT_TRUE (registry.isNonAutomatableParamListener (&neighbour, hintId));
    EXPECT_EQ (registry.getNonAutomatableParamValue (hintId).toString(), "shown at the end")
        << "going away writes nothing";

    neighbour.settings.clear();
    registry.setNonAutomatableParamValue (nullptr, hintId, "after the bar");
    ASSERT_EQ (neighbour.settings.size(), 1u);
    EXPECT_EQ (neighbour.settings[0].second.toString(), "after the bar");
    registry.removeNonAutomatableParamListener (&neighbour, hintId);
}
